/*
 * Runs the preview from the command line to the finished picture, returning a failure status at
 * the first step that fails. The input and picture paths are compared, a named palette is loaded,
 * and the pending file is created before the drawing is read. The text then becomes triangles, the
 * triangles become one SVG string, and that string is written to the pending file, which is
 * committed last. Helpers that fail leave their explanation in a shared reason string, which the
 * run prints beside the path concerned.
 */
#include "preview/preview_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/conversion_run.h"
#include "app/document_text.h"
#include "app/output_path.h"
#include "output/diagnostic_text.h"
#include "output/file_replacement.h"
#include "output/ldraw_palette.h"
#include "preview/ldraw_reading.h"
#include "preview/preview_picture.h"

namespace korvane {

namespace {

constexpr std::size_t kReadBlockSize = 1 << 16;
constexpr char kPreviewProgram[] = "KorvanePreview";

void Diagnose(std::FILE* diagnostics, const std::string& path, const std::string& reason) {
  PrintDiagnostic(diagnostics, kPreviewProgram, path, reason);
}

// Uses the current errno, so call it before anything else that may change errno.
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
  // Opening a directory read-only succeeds, so it has to be caught here. If fstat itself fails,
  // the read below decides.
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(descriptor);
    reason = "cannot read the file: it is a directory";
    return false;
  }
  // Each block is read at the end of the text, not on the stack, and checked as it arrives,
  // so /dev/zero or a binary file is refused at once rather than read to the end.
  for (;;) {
    const std::size_t start = text.size();
    text.resize(start + kReadBlockSize);
    const ssize_t count = read(descriptor, &text[start], kReadBlockSize);
    // Saved at once, because the resize that follows may allocate and change errno.
    const int readError = errno;
    // Cuts the text back to what arrived: 100 bytes after a first full block give 65536, then
    // 131072, then 65636. An error cuts it back to `start`, so a retry after EINTR begins from the
    // same place.
    text.resize(start + static_cast<std::size_t>(count > 0 ? count : 0));
    if (count == 0) break;
    if (count < 0 && readError == EINTR) continue;
    if (count < 0) {
      errno = readError;
      // The reason is built before close, which may set errno itself.
      reason = SystemReason("cannot read the file");
      close(descriptor);
      return false;
    }
    if (!CheckDocumentText(text, reason, start)) {
      close(descriptor);
      return false;
    }
  }
  close(descriptor);
  return true;
}

// A single write may take fewer bytes than asked, so the loop continues from where it stopped. On
// false, errno still belongs to the failed write.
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
    // Taken before the discard, whose own system calls could replace errno.
    reason = SystemReason("cannot write the output file");
    DiscardPendingFile(pending);
    return false;
  }
  return CommitPendingFile(pending, reason);
}

// Compares device and inode, so another spelling of the path, a symbolic link or a hard link still
// counts as the same file. False when either cannot be examined, as with a picture that does not
// exist yet.
bool NamesSameFile(const std::string& first, const std::string& second) {
  struct stat firstStatus, secondStatus;
  return stat(first.c_str(), &firstStatus) == 0 && stat(second.c_str(), &secondStatus) == 0 &&
         firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

}  // namespace

std::string DerivePreviewPath(const std::string& ldrawPath) {
  return ReplaceExtension(ldrawPath, ".preview.svg");
}

namespace {

struct PreviewCommandLine {
  bool valid = false;
  bool showHelp = false;
  std::string paletteFile;
  std::vector<std::string> files;  // the LDraw file, then the picture if given
};

PreviewCommandLine ParsePreviewCommandLine(int argumentCount, const char* const* arguments) {
  PreviewCommandLine line;
  for (int index = 1; index < argumentCount; ++index) {
    const std::string argument = arguments[index];
    if (argument == "--help" || argument == "-h") {
      // Help counts only as the sole argument: with "--help drawing.ldr" the count is 3, both
      // flags stay false, and the run prints the usage but fails.
      line.showHelp = argumentCount == 2;
      return line;
    }
    if (argument == "--colours" && index + 1 < argumentCount) {
      line.paletteFile = arguments[++index];
    } else if (argument.rfind("--colours=", 0) == 0 &&
               argument.size() > std::strlen("--colours=")) {
      line.paletteFile = argument.substr(std::strlen("--colours="));
    } else if (argument.size() > 1 && argument[0] == '-') {
      // Also reached by "--colours" as the last argument and by "--colours=" with no value, which
      // leaves the line invalid. A lone "-" is taken as a file name.
      return line;
    } else {
      line.files.push_back(argument);
    }
  }
  line.valid = line.files.size() == 1 || line.files.size() == 2;
  return line;
}

}  // namespace

int RunPreview(int argumentCount, const char* const* arguments, std::FILE* output,
               std::FILE* diagnostics) {
  const PreviewCommandLine line = ParsePreviewCommandLine(argumentCount, arguments);
  if (line.showHelp) {
    std::fputs(kPreviewUsageText, output);
    return kExitSuccess;
  }
  if (!line.valid) {
    std::fputs(kPreviewUsageText, output);
    return kExitFailure;
  }
  const std::string& inputPath = line.files[0];
  const std::string picturePath =
      line.files.size() == 2 ? line.files[1] : DerivePreviewPath(inputPath);
  // Must come before the commit, which would replace the drawing with its own picture.
  if (NamesSameFile(inputPath, picturePath)) {
    Diagnose(diagnostics, inputPath, "the picture " + picturePath + " is the input file itself");
    return kExitFailure;
  }
  std::string text, reason;
  LDrawPalette palette;
  if (!line.paletteFile.empty()) {
    if (!LoadPaletteFile(line.paletteFile, palette, reason)) {
      Diagnose(diagnostics, line.paletteFile, reason);
      return kExitFailure;
    }
    // Unreadable palette lines are only reported; the run goes on with the colours that were read.
    ReportUnreadableLines(diagnostics, kPreviewProgram, line.paletteFile, palette.unreadableLines);
  }
  // The picture is claimed before the work, so one that cannot be written fails at once.
  PendingFile picture;
  if (!CreatePendingFile(picturePath, picture, reason)) {
    Diagnose(diagnostics, picturePath, reason);
    return kExitFailure;
  }
  if (!ReadWholeFile(inputPath, text, reason)) {
    Diagnose(diagnostics, inputPath, reason);
    return kExitFailure;
  }
  const LDrawTriangles read = ReadLDrawTriangles(text);
  ReportUnreadableLines(diagnostics, kPreviewProgram, inputPath, read.unreadableLines);
  if (read.triangles.empty()) {
    Diagnose(diagnostics, inputPath, "no triangle found");
    return kExitFailure;
  }
  // Needs the empty check above, since FrameTriangles starts from the first triangle's corner.
  if (!IsDrawable(FrameTriangles(read.triangles))) {
    Diagnose(diagnostics, inputPath, "the triangles span more than a picture can hold");
    return kExitFailure;
  }
  if (!WritePicture(picture, DrawPreview(read.triangles, palette), reason)) {
    Diagnose(diagnostics, picturePath, reason);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace korvane
