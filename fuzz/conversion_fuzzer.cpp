// The whole conversion, from the bytes of an SVG file to the bytes of its .ldr.
#include "fuzz_target.h"
#include "support/invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return korvane::fuzz::RunCheck(korvane::test::CheckConversion, data, size);
}
