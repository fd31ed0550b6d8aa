// The body every fuzz target shares: run one invariant check on the input and stop the run,
// with the check's description, the moment something does not hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvane::fuzz {

using Check = std::string (*)(const std::string&);

inline int RunCheck(Check check, const std::uint8_t* data, std::size_t size) {
  const std::string problem = check(std::string(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "invariant broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace korvane::fuzz
