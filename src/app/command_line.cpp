/*
 * Turns the program's arguments into one CommandLine: what to do, the settings and the input
 * files. ParseCommandLine goes through the arguments once from left to right; an option that takes
 * a value gets its text from TakeValue, which may use up the next argument too, and a reader then
 * checks the text and fills the setting. The first fault ends the pass and comes back as a
 * kUsageError result for the caller to print. Rules that tie options to one another or to the
 * number of inputs wait until the pass is over, so options and files may come in any order.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>

#include "app/option_values.h"
#include "full_svg/style.h"
#include "output/part_header.h"

namespace korvane {

namespace {

// Starts from a fresh CommandLine, so the options and inputs gathered before the fault are not in
// the result.
CommandLine UsageError(const std::string& argument, const std::string& fault) {
  CommandLine line;
  line.action = CommandLineAction::kUsageError;
  line.faultyArgument = argument;
  line.fault = fault;
  return line;
}

bool ReadTolerance(const std::string& text, double& tolerance) {
  return ReadPositiveNumber(text, tolerance);
}

// A whole number of 255ths from 1 to 255: a step of 0 would ask for endless bands.
bool ReadColourStep(const std::string& text, int& step) {
  // The length and digit tests come before atoi, which reports no errors: at most 999 reaches it,
  // and a sign, a space or a fraction is refused here. Leading zeros pass, so "007" is 7.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int value = std::atoi(text.c_str());
  if (value < 1 || value > 255) return false;
  step = value;
  return true;
}

// A whole number from 1: a bound of the full reading. Up to 15 digits, which a double holds
// exactly.
bool ReadBound(const std::string& text, double& bound) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const double value = std::strtod(text.c_str(), nullptr);
  // Refuses "0" and "000". For maxCrossings a zero means that no bound was given, so a zero let
  // through would be taken for the converter's own bound.
  if (!(value >= 1)) return false;
  bound = value;
  return true;
}

// Any colour SVG writes, with its alpha; currentColor and paint references name no colour here.
bool ReadBackground(const std::string& text, ReadingOptions& reading) {
  Rgb colour;
  double alpha = 1;
  if (!ParseColour(text, colour, alpha)) return false;
  // Packed as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000. Red and green are widened to 32
  // bits before the shift.
  reading.backgroundColour =
      std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
  reading.backgroundAlpha = alpha;
  return true;
}

// "--name=value" and "--name value" both give the value; false when there is none.
bool TakeValue(const std::string& argument, const std::string& name, int& index, int argumentCount,
               const char* const* arguments, std::string& value) {
  // Relies on NamesOption having matched, so the argument is either the bare name or has '=' right
  // after it. "--size=" counts as having a value, the empty text, which is left for the caller to
  // refuse.
  if (argument.size() > name.size() && argument[name.size()] == '=') {
    value = argument.substr(name.size() + 1);
    return true;
  }
  if (index + 1 >= argumentCount) return false;
  // Moves the caller's loop index on, so the value is not read again as an option or an input. The
  // next argument is taken whatever it looks like: "--title --part" gives the title "--part" and
  // does not ask for a part.
  value = arguments[++index];
  return true;
}

// The '=' is part of the prefix compared, so "--sizes=3" is not taken for "--size". rfind from
// position 0 can match only at the start of the argument.
bool NamesOption(const std::string& argument, const std::string& name) {
  return argument == name || argument.rfind(name + "=", 0) == 0;
}

}  // namespace

CommandLine ParseCommandLine(int argumentCount, const char* const* arguments) {
  CommandLine line;
  // A count of 1 is the program's name alone. This is kept apart from --help because the run ends
  // with a failure status here and with success there.
  if (argumentCount <= 1) {
    line.action = CommandLineAction::kShowUsage;
    return line;
  }
  // The given flags are needed because a value equal to its default looks the same as an option
  // never used; the checks after the loop must tell the two apart.
  bool optionsEnded = false;
  bool toleranceGiven = false;
  bool colourStepGiven = false;
  std::string boundGiven;
  bool backgroundGiven = false;
  for (int index = 1; index < argumentCount; ++index) {
    const std::string argument = arguments[index];
    // An empty argument and a lone "-" count as inputs, and so does everything after "--", which
    // lets a file name begin with a dash.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      line.inputs.push_back(argument);
      continue;
    }
    std::string value;
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Returns at once, so later arguments are not looked at, while an earlier fault has already
      // won: "--help --bad" shows the help, "--bad --help" is a usage error.
      line.action = CommandLineAction::kShowHelp;
      return line;
    } else if (argument == "--version") {
      line.action = CommandLineAction::kShowVersion;
      return line;
    } else if (argument == "--full-svg") {
      line.options.reading.fullSvg = true;
    } else if (argument == "--bfc") {
      line.options.certifyWinding = true;
    } else if (argument == "--quads") {
      line.options.quads = true;
    } else if (NamesOption(argument, "--tolerance")) {
      if (!TakeValue(argument, "--tolerance", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadTolerance(value, line.options.reading.tolerance))
        return UsageError(argument,
                          "needs a positive number of drawing units, not '" + value + "'");
      toleranceGiven = true;
    } else if (NamesOption(argument, "--colour-step")) {
      if (!TakeValue(argument, "--colour-step", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadColourStep(value, line.options.reading.colourStep))
        return UsageError(argument, "needs a whole number from 1 to 255, not '" + value + "'");
      colourStepGiven = true;
    } else if (NamesOption(argument, "--max-edges") ||
               NamesOption(argument, "--max-use-elements")) {
      // Without an '=' find gives npos and substr keeps the whole argument, so both spellings
      // yield the bare name.
      const std::string name = argument.substr(0, argument.find('='));
      if (!TakeValue(argument, name, index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      ReadingOptions& reading = line.options.reading;
      // Both branches are fields of the same type, so the conditional yields the field itself and
      // ReadBound writes straight into it.
      if (!ReadBound(value, name == "--max-edges" ? reading.maxDrawnEdges : reading.maxUseElements))
        return UsageError(argument, "needs a whole number from 1, not '" + value + "'");
      // Keeps the first bound's name for the message after the loop. --max-crossings leaves no
      // such mark, since it applies to either reading.
      if (boundGiven.empty()) boundGiven = name;
    } else if (NamesOption(argument, "--max-crossings")) {
      if (!TakeValue(argument, "--max-crossings", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadBound(value, line.options.maxCrossings))
        return UsageError(argument, "needs a whole number from 1, not '" + value + "'");
    } else if (NamesOption(argument, "--background")) {
      if (!TakeValue(argument, "--background", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a colour");
      if (!ReadBackground(value, line.options.reading))
        return UsageError(argument, "needs a colour as SVG writes it, not '" + value + "'");
      backgroundGiven = true;
    } else if (argument == "--centre") {
      line.options.placement.centre = true;
    } else if (NamesOption(argument, "--size")) {
      MeshPlacement& placement = line.options.placement;
      if (!TakeValue(argument, "--size", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadPlacementSize(value, placement.width, placement.height))
        return UsageError(
            argument,
            "needs a width or WxH in LDraw units above 0 (20, 20x40), not '" + value + "'");
    } else if (NamesOption(argument, "--plane")) {
      if (!TakeValue(argument, "--plane", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadMeshPlane(value, line.options.placement.plane))
        return UsageError(argument,
                          "needs xy (the front plane) or xz (a top face), not '" + value + "'");
    } else if (NamesOption(argument, "--at")) {
      MeshPlacement& placement = line.options.placement;
      if (!TakeValue(argument, "--at", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadPosition(value, placement.atX, placement.atY, placement.atZ))
        return UsageError(argument,
                          "needs three numbers X,Y,Z in LDraw units, not '" + value + "'");
    } else if (NamesOption(argument, "--frame-colour")) {
      MeshPlacement& placement = line.options.placement;
      if (!TakeValue(argument, "--frame-colour", index, argumentCount, arguments, value))
        return UsageError(argument, "needs a value");
      if (!ReadColourCode(value, placement.frameColour))
        return UsageError(
            argument, "needs an LDraw colour code (a whole number from 0), not '" + value + "'");
      // A flag of its own, because colour code 0 is valid and the code alone could not say whether
      // a frame was asked for.
      placement.fillsFrame = true;
    } else if (argument == "--part") {
      line.options.part = true;
      line.options.certifyWinding = true;
    } else if (NamesOption(argument, "--title") || NamesOption(argument, "--author") ||
               NamesOption(argument, "--licence")) {
      const std::string name = argument.substr(0, argument.find('='));
      std::string reason;
      // An empty text is refused because the check after the loop takes an empty field to mean
      // that the option was not given.
      if (!TakeValue(argument, name, index, argumentCount, arguments, value) || value.empty())
        return UsageError(argument, "needs a text");
      if (!CheckHeaderText(value, reason)) return UsageError(name, reason);
      std::string& field = name == "--title"    ? line.options.partTitle
                           : name == "--author" ? line.options.partAuthor
                                                : line.options.partLicence;
      field = value;
    } else if (NamesOption(argument, "--colours")) {
      // An empty path would read as no palette at all, and the option would be dropped without a
      // word.
      if (!TakeValue(argument, "--colours", index, argumentCount, arguments, value) ||
          value.empty())
        return UsageError(argument, "needs the path of an LDConfig.ldr file");
      line.options.paletteFile = value;
    } else if (argument == "-o") {
      // Only the separate form is known: "-oout.ldr" ends as an unknown option. An empty path is
      // refused since it would mean deriving the output path from the input, while "-" is accepted
      // and selects standard output.
      if (index + 1 >= argumentCount || arguments[index + 1][0] == '\0')
        return UsageError(argument, "needs the path of the output file");
      line.options.outputPath = arguments[++index];
    } else {
      // Switches are compared whole, so one with a value, such as "--part=yes", ends here as well.
      return UsageError(argument, "unknown option");
    }
  }
  if (line.inputs.empty()) return UsageError("", "no SVG file given");
  // Applies to "-o -" too. Without -o each input gets a path of its own, so their number does not
  // matter.
  if (!line.options.outputPath.empty() && line.inputs.size() > 1)
    return UsageError("-o", "writes one output, but " + std::to_string(line.inputs.size()) +
                                " SVG files were given");
  const ConversionOptions& given = line.options;
  // With several header texts given, the one named is the first in the order title, author,
  // licence, not the first typed.
  if (!given.part &&
      !(given.partTitle.empty() && given.partAuthor.empty() && given.partLicence.empty()))
    return UsageError(!given.partTitle.empty()    ? "--title"
                      : !given.partAuthor.empty() ? "--author"
                                                  : "--licence",
                      "only a part (--part) has a header");
  // Checked only now because --full-svg may come after the option that depends on it. If several
  // of these checks would fail, only the first is reported.
  if (toleranceGiven && !line.options.reading.fullSvg)
    return UsageError("--tolerance", "only the full reading (--full-svg) flattens curves");
  if (colourStepGiven && !line.options.reading.fullSvg)
    return UsageError("--colour-step", "only the full reading (--full-svg) draws gradients");
  if (!boundGiven.empty() && !line.options.reading.fullSvg)
    return UsageError(boundGiven, "only the full reading (--full-svg) has this bound");
  if (backgroundGiven && !line.options.reading.fullSvg)
    return UsageError("--background",
                      "only the full reading (--full-svg) composites translucent paint");
  // The action is still kConvert, its default: every other outcome has returned earlier.
  return line;
}

}  // namespace korvane
