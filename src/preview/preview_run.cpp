#include "preview/preview_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/conversion_run.h"
#include "app/output_path.h"
#include "output/diagnostic_text.h"
#include "output/file_replacement.h"
#include "preview/ldraw_reading.h"
#include "preview/preview_picture.h"

namespace korvane {

namespace {

constexpr std::size_t kReadBlockSize = 1 << 16;

// One line whatever the path and the reason hold: their control characters are escaped.
void Diagnose(std::FILE* diagnostics, const std::string& path, const std::string& reason) {
  std::fprintf(diagnostics, "KorvanePreview: %s: %s\n", EscapeControlCharacters(path).c_str(),
               EscapeControlCharacters(reason).c_str());
}

std::string SystemReason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    reason = SystemReason("cannot open the file");
    return false;
  }
  struct stat status;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    reason = "cannot read the file: it is a directory";
    return false;
  }
  char block[kReadBlockSize];
  ssize_t count;
  while ((count = read(descriptor, block, sizeof block)) != 0) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      reason = SystemReason("cannot read the file");
      close(descriptor);
      return false;
    }
    text.append(block, static_cast<std::size_t>(count));
  }
  close(descriptor);
  return true;
}

bool WriteWhole(int descriptor, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(descriptor, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Written beside the target and renamed over it, so the picture is either the old one or
// the whole new one, never a half-written file.
bool WritePicture(PendingFile& pending, const std::string& svg, std::string& reason) {
  if (!WriteWhole(pending.fileDescriptor, svg)) {
    reason = SystemReason("cannot write the output file");
    DiscardPendingFile(pending);
    return false;
  }
  return CommitPendingFile(pending, reason);
}

bool NamesSameFile(const std::string& first, const std::string& second) {
  struct stat firstStatus, secondStatus;
  return stat(first.c_str(), &firstStatus) == 0 && stat(second.c_str(), &secondStatus) == 0 &&
         firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

void ReportUnreadableLines(std::FILE* diagnostics, const std::string& path,
                           const std::vector<UnreadableLine>& lines) {
  for (std::size_t index = 0; index < lines.size() && index < kMaxReportedLines; ++index)
    Diagnose(diagnostics, path + ":" + std::to_string(lines[index].lineNumber),
             lines[index].reason);
  if (lines.size() > kMaxReportedLines)
    Diagnose(diagnostics, path,
             "and " + std::to_string(lines.size() - kMaxReportedLines) + " more unreadable lines");
}

}  // namespace

std::string DerivePreviewPath(const std::string& ldrawPath) {
  return ReplaceExtension(ldrawPath, ".preview.svg");
}

int RunPreview(int argumentCount, const char* const* arguments, std::FILE* output,
               std::FILE* diagnostics) {
  if (argumentCount == 2 &&
      (std::strcmp(arguments[1], "--help") == 0 || std::strcmp(arguments[1], "-h") == 0)) {
    std::fputs(kPreviewUsageText, output);
    return kExitSuccess;
  }
  if (argumentCount < 2 || argumentCount > 3) {
    std::fputs(kPreviewUsageText, output);
    return kExitFailure;
  }
  const std::string inputPath = arguments[1];
  const std::string picturePath = argumentCount == 3 ? arguments[2] : DerivePreviewPath(inputPath);
  if (NamesSameFile(inputPath, picturePath)) {
    Diagnose(diagnostics, inputPath, "the picture " + picturePath + " is the input file itself");
    return kExitFailure;
  }
  // The picture is claimed before the work, so one that cannot be written fails at once.
  PendingFile picture;
  std::string text, reason;
  if (!CreatePendingFile(picturePath, picture, reason)) {
    Diagnose(diagnostics, picturePath, reason);
    return kExitFailure;
  }
  if (!ReadWholeFile(inputPath, text, reason)) {
    Diagnose(diagnostics, inputPath, reason);
    return kExitFailure;
  }
  const LDrawTriangles read = ReadLDrawTriangles(text);
  ReportUnreadableLines(diagnostics, inputPath, read.unreadableLines);
  if (read.triangles.empty()) {
    Diagnose(diagnostics, inputPath, "no triangle found");
    return kExitFailure;
  }
  if (!IsDrawable(FrameTriangles(read.triangles))) {
    Diagnose(diagnostics, inputPath, "the triangles span more than a picture can hold");
    return kExitFailure;
  }
  if (!WritePicture(picture, DrawPreview(read.triangles), reason)) {
    Diagnose(diagnostics, picturePath, reason);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace korvane
