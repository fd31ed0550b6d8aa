#include "app/conversion_run.h"

#include <sys/stat.h>

#include <string>

#include "app/output_path.h"
#include "drawing/svg_loader.h"
#include "output/triangle_writer.h"

namespace korvane {

namespace {

void Diagnose(std::FILE* diagnostics, const std::string& path, const std::string& reason) {
  std::fprintf(diagnostics, "Korvane: %s: %s\n", path.c_str(), reason.c_str());
}

// The same file under any spelling or hard link: the output would overwrite the input.
bool NamesSameFile(const std::string& first, const std::string& second) {
  struct stat firstStatus, secondStatus;
  if (stat(first.c_str(), &firstStatus) != 0 || stat(second.c_str(), &secondStatus) != 0)
    return false;
  return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

}  // namespace

int RunConversion(int argumentCount, const char* const* arguments, std::FILE* output,
                  std::FILE* diagnostics) {
  if (argumentCount <= 1) {
    std::fputs(kUsageText, output);
    return kExitFailure;
  }
  const std::string inputPath = arguments[1];
  const std::string outputPath = DeriveOutputPath(inputPath);
  if (NamesSameFile(inputPath, outputPath)) {
    Diagnose(diagnostics, inputPath, "the output file " + outputPath + " is the input file itself");
    return kExitFailure;
  }
  SvgLoader drawing;
  if (!drawing.Load(inputPath)) {
    Diagnose(diagnostics, inputPath, drawing.failureReason);
    return kExitFailure;
  }
  std::string reason;
  if (!WriteTriangles(outputPath, drawing, reason)) {
    Diagnose(diagnostics, outputPath, reason);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace korvane
