/*
 * Turns the text of a colour file into a list of colours plus a list of the lines that could not
 * be read. LoadPaletteFile reads the file into memory and hands it to ReadPalette, which walks it
 * line by line and passes the fields of a colour line to ReadColourWords. A bad line is recorded
 * and skipped, so it does not cost the readable ones. IsCandidate then filters single colours by
 * the flag that ReadColourWords cleared.
 */
#include "output/ldraw_palette.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>

#include "output/ldraw_text.h"

namespace korvane {

namespace {

constexpr std::int32_t kMainColourCode = 16;
constexpr std::int32_t kEdgeColourCode = 24;
// Also the upper bound for LUMINANCE, which shares the range check with ALPHA.
constexpr int kOpaqueAlpha = 255;
// LDConfig.ldr is a few dozen kilobytes; anything past this is not a colour file.
constexpr std::size_t kMaxPaletteBytes = std::size_t{16} << 20;
constexpr std::size_t kReadBlockSize = 1 << 16;
// Words that give a colour a finish; MATERIAL's own parameters follow it to the line's end.
constexpr std::string_view kFinishes[] = {"CHROME", "PEARLESCENT", "RUBBER", "MATTE_METALLIC",
                                          "METAL"};
constexpr std::string_view kMaterial = "MATERIAL";

// "#RRGGBB" or "0xRRGGBB", as colour files write them.
bool ParseHexColour(std::string_view text, RgbColour& colour) {
  // The exact lengths leave six digits after the prefix, so the number fits 24 bits; "#FFF" is
  // refused.
  if (text.size() == 7 && text[0] == '#')
    text.remove_prefix(1);
  else if (text.size() == 8 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  else
    return false;
  std::uint32_t value = 0;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c) != 0; }) ||
      !ParseWhole(text, value, 16))
    return false;
  // Each cast keeps the low eight bits: for "#1B2A34", value >> 8 is 0x1B2A and becomes 0x2A.
  colour = RgbColour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                     static_cast<std::uint8_t>(value)};
  return true;
}

bool IsFinish(std::string_view word) {
  return std::find(std::begin(kFinishes), std::end(kFinishes), word) != std::end(kFinishes);
}

// The words after the name, in any order. Returns an empty string or why the line is unreadable.
std::string ReadColourWords(const std::vector<std::string_view>& fields, PaletteColour& colour) {
  bool hasCode = false, hasValue = false;
  // Fields 0 to 2 are "0", "!COLOUR" and the name.
  for (std::size_t index = 3; index < fields.size(); ++index) {
    const std::string_view word = fields[index];
    if (word == kMaterial) {
      colour.isOpaqueSolid = false;
      // Stopping here keeps a VALUE among the material's parameters from overwriting the colour's
      // own.
      break;
    }
    if (IsFinish(word)) {
      colour.isOpaqueSolid = false;
      continue;
    }
    if (word != "CODE" && word != "VALUE" && word != "EDGE" && word != "ALPHA" &&
        word != "LUMINANCE") {
      // A word this reader does not know may change how the colour looks: not a candidate.
      colour.isOpaqueSolid = false;
      continue;
    }
    if (index + 1 == fields.size()) return std::string(word) + " without a value";
    // Stepping over the value keeps it from being taken for a keyword on the next pass. EDGE's
    // value is skipped this way without being checked.
    const std::string_view value = fields[++index];
    int level = 0;
    if (word == "CODE") {
      if (!ParseWhole(value, colour.code) || colour.code < 0)
        return "unreadable CODE " + QuotedField(value);
      hasCode = true;
    } else if (word == "VALUE") {
      if (!ParseHexColour(value, colour.value)) return "unreadable VALUE " + QuotedField(value);
      hasValue = true;
    } else if (word == "ALPHA" || word == "LUMINANCE") {
      if (!ParseWhole(value, level) || level < 0 || level > kOpaqueAlpha)
        return "unreadable " + std::string(word) + " " + QuotedField(value);
      // ALPHA 255 leaves the colour solid, while LUMINANCE clears the flag at any level, even 0.
      if (word == "LUMINANCE" || level < kOpaqueAlpha) colour.isOpaqueSolid = false;
    }
  }
  if (!hasCode || !hasValue) return "a !COLOUR line needs a CODE and a VALUE";
  return "";
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    reason = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  std::vector<char> block(kReadBlockSize);
  for (;;) {
    const ssize_t count = read(descriptor, block.data(), block.size());
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // The reason is built before close, which may change errno.
      reason = std::string("cannot read: ") + std::strerror(errno);
      close(descriptor);
      return false;
    }
    text.append(block.data(), static_cast<std::size_t>(count));
    // Checked after each block, so the text outgrows the limit by at most one block before it is
    // refused.
    if (text.size() > kMaxPaletteBytes) {
      reason = "larger than " + std::to_string(kMaxPaletteBytes >> 20) +
               " MiB: not an LDraw colour file";
      close(descriptor);
      return false;
    }
  }
  close(descriptor);
  return true;
}

}  // namespace

LDrawPalette ReadPalette(std::string_view text) {
  text = WithoutByteOrderMark(text);
  LDrawPalette palette;
  std::map<std::int32_t, std::size_t> lineOfCode;
  // Every line counts, blank and foreign ones too, so the numbers match those an editor shows.
  for (std::size_t lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::size_t end = text.find('\n');
    const std::vector<std::string_view> fields = SplitFields(text.substr(0, end));
    // A last line without a line feed uses up all the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (fields.size() < 2 || fields[0] != "0" || fields[1] != "!COLOUR") continue;
    if (fields.size() < 3) {
      palette.unreadableLines.push_back({lineNumber, "a !COLOUR line without a name"});
      continue;
    }
    PaletteColour colour;
    // Copied, because the fields are views into text that LoadPaletteFile frees on return.
    colour.name = std::string(fields[2]);
    std::string problem = ReadColourWords(fields, colour);
    const auto earlier = lineOfCode.find(colour.code);
    // A line without CODE still holds the default 0 and may find code 0 here; testing problem
    // first keeps its real reason.
    if (problem.empty() && earlier != lineOfCode.end())
      problem = "code " + std::to_string(colour.code) + " is defined on line " +
                std::to_string(earlier->second) + " already";
    if (!problem.empty()) {
      palette.unreadableLines.push_back({lineNumber, problem});
      continue;
    }
    // Only an accepted line claims its code, so a broken line does not block a later good one with
    // the same code.
    lineOfCode[colour.code] = lineNumber;
    palette.colours.push_back(colour);
  }
  return palette;
}

bool LoadPaletteFile(const std::string& path, LDrawPalette& palette, std::string& reason) {
  std::string text;
  if (!ReadWholeFile(path, text, reason)) return false;
  // The palette is replaced even if the call then fails for want of colours, so its unreadable
  // lines remain available to the caller.
  palette = ReadPalette(text);
  if (palette.colours.empty()) {
    reason = "no colour defined (no readable 0 !COLOUR line)";
    return false;
  }
  return true;
}

bool IsCandidate(const PaletteColour& colour) {
  return colour.isOpaqueSolid && colour.code != kMainColourCode && colour.code != kEdgeColourCode;
}

}  // namespace korvane
