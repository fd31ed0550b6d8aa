/*
 * Builds output names by replacing a path's extension, or appending one where there is none.
 */
#include "app/output_path.h"

namespace korvane {

std::string DeriveOutputPath(const std::string& inputPath) {
  return ReplaceExtension(inputPath, ".ldr");
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("/\\");
  // In "a.b/c" the dot precedes the separator, giving "a.b/c.ldr".
  const bool dotStartsExtension =
      dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (dotStartsExtension ? path.substr(0, dot) : path) + extension;
}

}  // namespace korvane
