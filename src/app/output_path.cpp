#include "app/output_path.h"

namespace korvane {

std::string DeriveOutputPath(const std::string& inputPath) {
  const std::size_t dot = inputPath.rfind('.');
  const std::size_t separator = inputPath.find_last_of("/\\");
  const bool dotStartsExtension =
      dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (dotStartsExtension ? inputPath.substr(0, dot) : inputPath) + ".ldr";
}

}  // namespace korvane
