// The number, number-list and point-list scanners on one NUL-terminated text.
#include "fuzz_target.h"
#include "support/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return korvane::fuzz::RunCheck(korvane::test::CheckNumberScanners, data, size);
}
