#pragma once

#include <string>

namespace korvane {

// The input path with its extension replaced by ".ldr". A '.' counts as the start of an
// extension only after the last '/' and the last '\', on every platform.
std::string DeriveOutputPath(const std::string& inputPath);

// The same rule with any new extension (".ldr", ".preview.svg").
std::string ReplaceExtension(const std::string& path, const std::string& extension);

}  // namespace korvane
