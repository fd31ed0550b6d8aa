// The numbered colours of an LDraw colour definition file, such as the LDConfig.ldr at the root
// of every LDraw parts library: its `0 !COLOUR <name> CODE <n> VALUE <#RRGGBB> ...` lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/colour_difference.h"
#include "output/diagnostic_text.h"

namespace korvane {

struct PaletteColour {
  std::int32_t code = 0;
  std::string name;
  RgbColour value;
  // No ALPHA below 255, no LUMINANCE, no finish or MATERIAL: the colour a brick of it shows.
  bool isOpaqueSolid = true;
};

struct LDrawPalette {
  std::vector<PaletteColour> colours;  // in file order; every code once
  std::vector<UnreadableLine> unreadableLines;
};

// The colour lines of the text (LF or CR LF, a UTF-8 byte order mark allowed); every other line
// is passed over, and a colour line that cannot be read is listed with its reason.
LDrawPalette ReadPalette(std::string_view text);

// Reads the file; false with a reason when it cannot be read or defines no colour at all.
bool LoadPaletteFile(const std::string& path, LDrawPalette& palette, std::string& reason);

// The colour a drawing's fill may become: opaque, solid, and not one of LDraw's two codes
// that stand for another colour (16, the main colour, and 24, the edge colour).
bool IsCandidate(const PaletteColour& colour);

}  // namespace korvane
