// The command line: options, input files and what the run is asked to do.
#pragma once

#include <string>
#include <vector>

#include "drawing/mesh_placement.h"
#include "drawing/reading_options.h"

namespace korvane {

// `-o -` writes the mesh to standard output instead of a file.
constexpr char kStandardOutputName[] = "-";

struct ConversionOptions {
  ReadingOptions reading;
  // Empty: each input's output path is derived from it.
  std::string outputPath;
  // An LDConfig.ldr file whose numbered colours replace the direct colours. Empty: none.
  std::string paletteFile;
  // Certified winding: the file says "0 BFC CERTIFY CCW" and every triangle turns that way.
  bool certifyWinding = false;
  // An LDraw part: the parts library's header before the triangles, certified winding, and a
  // .dat file unless -o names one.
  bool part = false;
  // Empty title: the drawing's own title, else its file name. Empty author or licence: no line.
  std::string partTitle;
  std::string partAuthor;
  std::string partLicence;
  // Size, plane, position and frame colour in the model; as drawn by default.
  MeshPlacement placement;
  // Two triangles of one colour that make a convex quadrilateral written as one type-4 line.
  bool quads = false;
  // The most crossings of edges one cut of shapes may hand the clipping library, in either
  // reading; beyond them the drawing is refused at once. Zero: the converter's own bound.
  double maxCrossings = 0;
};

enum class CommandLineAction { kConvert, kShowUsage, kShowHelp, kShowVersion, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kConvert;
  ConversionOptions options;
  std::vector<std::string> inputs;
  // For kUsageError: the argument at fault and why, for "Korvane: <argument>: <reason>".
  std::string faultyArgument;
  std::string fault;
};

CommandLine ParseCommandLine(int argumentCount, const char* const* arguments);

}  // namespace korvane
