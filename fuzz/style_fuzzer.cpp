// The style resolver on one text used as a style sheet and as property values.
#include "fuzz_target.h"
#include "support/style_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return korvane::fuzz::RunCheck(korvane::test::CheckStyleResolution, data, size);
}
