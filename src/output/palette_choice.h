// Which numbered colour of the user's palette stands in for each of the drawing's colours.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "output/colour_difference.h"
#include "output/ldraw_palette.h"

namespace korvane {

class NearestPaletteColour {
 public:
  // The palette must hold at least one candidate (IsCandidate).
  explicit NearestPaletteColour(const LDrawPalette& palette);

  // The code of the candidate nearest by CIEDE2000 to a shape's colour code; on equal
  // differences the smaller code. A code that is no direct colour 0x2RRGGBB (a fill the
  // reading could not take a colour from) counts as black, as the reading draws it. Each
  // distinct colour is chosen once.
  std::int32_t CodeFor(std::int32_t shapeColour);

 private:
  struct Candidate {
    std::int32_t code;
    LabColour lab;
  };
  std::vector<Candidate> candidates_;  // by code, so the first of equal differences wins
  std::unordered_map<std::int32_t, std::int32_t> chosen_;
};

// True when the palette has a colour the drawing's fills may become.
bool HasCandidate(const LDrawPalette& palette);

}  // namespace korvane
