#pragma once

#include <cstdio>

namespace korvane {

// The usage text keeps its own CR, as stored console logs of the tool show it.
constexpr char kUsageText[] = "Usage: Korvane <SVG Filename>\r\n";

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// The whole run of `Korvane [options] <SVG file>...`: the usage or help text on standard
// output, diagnostics on standard error as one line each, and the exit status.
int RunConversion(int argumentCount, const char* const* arguments, std::FILE* output,
                  std::FILE* diagnostics);

}  // namespace korvane
