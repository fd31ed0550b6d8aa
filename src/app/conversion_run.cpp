#include "app/conversion_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/out_of_memory_exit.h"
#include "app/output_path.h"
#include "app/placement_stages.h"
#include "app/usage_text.h"
#include "drawing/svg_loader.h"
#include "geometry/clipping.h"
#include "geometry/frame_placement.h"
#include "geometry/worker_pool.h"
#include "output/diagnostic_text.h"
#include "output/file_replacement.h"
#include "output/ldraw_palette.h"
#include "output/palette_choice.h"
#include "output/part_header.h"
#include "output/quad_pairs.h"
#include "output/triangle_writer.h"

#ifndef KORVANE_VERSION
#define KORVANE_VERSION "unknown"
#endif

namespace korvane {

namespace {

void Diagnose(std::FILE* diagnostics, const std::string& path, const std::string& reason) {
  PrintDiagnostic(diagnostics, "Korvane", path, reason);
}

// The same file under any spelling or hard link: the output would overwrite the input.
bool NamesSameFile(const std::string& first, const std::string& second) {
  struct stat firstStatus, secondStatus;
  if (stat(first.c_str(), &firstStatus) != 0 || stat(second.c_str(), &secondStatus) != 0)
    return false;
  return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

// Frees a drawing's shapes on a thread of the pool and waits for it when destroyed: a large
// mesh takes a while to free, and so does the disk to take the file it was written to.
class ShapeRelease {
 public:
  explicit ShapeRelease(std::vector<Shape>&& shapes) : shapes_(std::move(shapes)) {
    try {
      freeing_.emplace([this] { std::vector<Shape>().swap(shapes_); });
    } catch (const std::exception&) {
      // No memory to hand the task over: freed here and now.
      std::vector<Shape>().swap(shapes_);
    }
  }
  ShapeRelease(const ShapeRelease&) = delete;
  ShapeRelease& operator=(const ShapeRelease&) = delete;

 private:
  std::vector<Shape> shapes_;
  // Last: done before the shapes' list itself goes.
  std::optional<BesideTask> freeing_;
};

// The drawing's shapes are gone afterwards.
bool WriteMesh(const std::string& outputPath, PendingFile& pending, SvgLoader& drawing,
               const LDrawWriting& writing, std::string& reason) {
  if (outputPath == kStandardOutputName) {
    if (WriteTriangleLines(STDOUT_FILENO, drawing, writing)) return true;
    reason = "cannot write to standard output";
    return false;
  }
  if (!WritePendingLines(pending, drawing, reason, writing)) return false;
  const ShapeRelease release(std::move(drawing.shapes));
  return CommitPendingFile(pending, reason);
}

// The nearest numbered colour, each chosen once: a gradient's bands ask for the same colours
// again and again, and each choice measures every colour of the palette.
class PaletteCodeMemo {
 public:
  explicit PaletteCodeMemo(const LDrawPalette& palette) : nearest_(palette) {}
  std::int32_t Code(std::int32_t colour) {
    const auto known = codes_.find(colour);
    if (known != codes_.end()) return known->second;
    return codes_[colour] = nearest_.NearestCode(colour);
  }

 private:
  NearestPaletteColour nearest_;
  std::unordered_map<std::int32_t, std::int32_t> codes_;
};

// The user's palette, read once before any drawing; false after its one diagnostic line.
bool LoadPalette(const std::string& path, LDrawPalette& palette, std::FILE* diagnostics) {
  std::string reason;
  if (!LoadPaletteFile(path, palette, reason)) {
    Diagnose(diagnostics, path, reason);
    return false;
  }
  if (!HasCandidate(palette)) {
    Diagnose(diagnostics, path,
             "no opaque solid colour to choose from (every colour has ALPHA, LUMINANCE or a "
             "material, or is code 16 or 24)");
    return false;
  }
  ReportUnreadableLines(diagnostics, "Korvane", path, palette.unreadableLines);
  return true;
}

std::string BaseName(const std::string& path) {
  const std::size_t separator = path.find_last_of('/');
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

PartHeader PartHeaderFor(const std::string& inputPath, const std::string& outputPath,
                         const ConversionOptions& options, const SvgLoader& drawing) {
  PartHeader header;
  header.description = !options.partTitle.empty() ? options.partTitle
                       : !drawing.title.empty()   ? drawing.title
                                                  : BaseName(inputPath);
  // Standard output has no name of its own; the one the file would have had stands for it.
  const std::string named =
      outputPath == kStandardOutputName ? ReplaceExtension(inputPath, ".dat") : outputPath;
  header.fileName = BaseName(named);
  header.author = options.partAuthor;
  header.licence = options.partLicence;
  return header;
}

// One input from its file to its mesh; false after its one diagnostic line.
bool ConvertFile(const std::string& inputPath, const ConversionOptions& options,
                 const LDrawWriting& writing, std::FILE* diagnostics) {
  const std::string outputPath = !options.outputPath.empty() ? options.outputPath
                                 : options.part              ? ReplaceExtension(inputPath, ".dat")
                                                             : DeriveOutputPath(inputPath);
  if (outputPath != kStandardOutputName && NamesSameFile(inputPath, outputPath)) {
    Diagnose(diagnostics, inputPath, "the output file " + outputPath + " is the input file itself");
    return false;
  }
  // The output is claimed before the work, so one that cannot be written fails at once.
  PendingFile pending;
  std::string reason;
  if (outputPath != kStandardOutputName && !CreatePendingFile(outputPath, pending, reason)) {
    Diagnose(diagnostics, outputPath, reason);
    return false;
  }
  SvgLoader drawing;
  drawing.readingOptions = options.reading;
  drawing.placement = options.placement;
  if (!drawing.Load(inputPath)) {
    DiscardPendingFile(pending);
    Diagnose(diagnostics, inputPath, drawing.failureReason);
    return false;
  }
  if (writing.quads) PairTrianglesIntoQuads(drawing.shapes);
  LDrawWriting fileWriting = writing;
  if (options.part)
    fileWriting.header = FormatPartHeader(PartHeaderFor(inputPath, outputPath, options, drawing));
  if (!WriteMesh(outputPath, pending, drawing, fileWriting, reason)) {
    Diagnose(diagnostics, outputPath, reason);
    return false;
  }
  // A drawing that lost shapes still converts, but never in silence.
  for (const std::string& warning : drawing.warnings) Diagnose(diagnostics, inputPath, warning);
  return true;
}

// Memory that runs out ends this file's conversion as a failure, whichever thread met it; the
// pending output goes with the unwinding, so the old file stays as it was.
bool ConvertFileGuarded(const std::string& inputPath, const ConversionOptions& options,
                        const LDrawWriting& writing, std::FILE* diagnostics) {
  NoteInputBeingConverted(inputPath);
  bool converted = false;
  try {
    converted = ConvertFile(inputPath, options, writing, diagnostics);
  } catch (const std::bad_alloc&) {
    std::fputs(OutOfMemoryLine().c_str(), diagnostics);
  } catch (const ClippingFailure& failure) {
    Diagnose(diagnostics, inputPath, failure.what());
  }
  NoteInputBeingConverted("");
  return converted;
}

}  // namespace

int RunConversion(int argumentCount, const char* const* arguments, std::FILE* output,
                  std::FILE* diagnostics) {
  const CommandLine line = ParseCommandLine(argumentCount, arguments);
  switch (line.action) {
    case CommandLineAction::kShowUsage:
      std::fputs(kUsageText, output);
      return kExitFailure;
    case CommandLineAction::kShowHelp:
      std::fputs(kHelpText, output);
      return kExitSuccess;
    case CommandLineAction::kShowVersion:
      std::fputs("Korvane " KORVANE_VERSION "\n", output);
      return kExitSuccess;
    case CommandLineAction::kUsageError:
      Diagnose(diagnostics, line.faultyArgument, line.fault);
      std::fputs(kShortUsageText, diagnostics);
      return kExitFailure;
    case CommandLineAction::kConvert:
      break;
  }
  if (line.options.maxCrossings > 0)
    BoundCrossingsInClipping(static_cast<std::uint64_t>(line.options.maxCrossings));
  LDrawPalette palette;
  LDrawWriting writing;
  writing.certifyWinding = line.options.certifyWinding;
  writing.plane = line.options.placement.plane;
  writing.planeOffset = PlaneOffset(line.options.placement);
  writing.shapesInOwnColour = FrameShapeCount(line.options.placement);
  writing.quads = line.options.quads;
  ConversionOptions options = line.options;
  std::unique_ptr<PaletteCodeMemo> nearest;
  if (!line.options.paletteFile.empty()) {
    if (!LoadPalette(line.options.paletteFile, palette, diagnostics)) return kExitFailure;
    writing.palette = &palette;
    // The reading knows the numbered colours too: gradient bands that become one merge.
    nearest = std::make_unique<PaletteCodeMemo>(palette);
    options.reading.numberedColour = [&nearest](std::int32_t colour) {
      return nearest->Code(colour);
    };
  }
  // Each file is converted on its own: one that fails does not stop the ones after it.
  bool allConverted = true;
  for (const std::string& input : line.inputs)
    allConverted = ConvertFileGuarded(input, options, writing, diagnostics) && allConverted;
  return allConverted ? kExitSuccess : kExitFailure;
}

}  // namespace korvane
