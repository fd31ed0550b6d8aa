// Which numbered colour of the user's palette stands in for each of the drawing's colours.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "output/colour_difference.h"
#include "output/ldraw_palette.h"

namespace korvane {

class SvgLoader;

class NearestPaletteColour {
 public:
  // The palette must hold at least one candidate (IsCandidate).
  explicit NearestPaletteColour(const LDrawPalette& palette);

  // The code of the candidate nearest by CIEDE2000 to a shape's colour code; on equal
  // differences the smaller code. A code that is no direct colour 0x2RRGGBB (a fill the
  // reading could not take a colour from) counts as black, as the reading draws it.
  std::int32_t NearestCode(std::int32_t shapeColour) const;

 private:
  struct Candidate {
    std::int32_t code;
    LabColour lab;
  };
  std::vector<Candidate> candidates_;  // by code, so the first of equal differences wins
  // The candidates' places in candidates_, by lightness: the search goes out from a colour's
  // own lightness and stops where lightness alone puts every further candidate beyond the
  // nearest found, so a palette of 300,000 colours costs a sliver of it per fill.
  std::vector<std::size_t> byLightness_;
};

// The nearest code for each distinct colour of the drawing's shapes, each chosen once. A traced
// photograph may hold a hundred thousand colours against a palette of a hundred, so they are
// chosen on all cores (threadCount 0) or on the number given; the choice is the same for any.
std::unordered_map<std::int32_t, std::int32_t> ChoosePaletteCodes(const SvgLoader& drawing,
                                                                  const LDrawPalette& palette,
                                                                  unsigned threadCount = 0);

// True when the palette has a colour the drawing's fills may become.
bool HasCandidate(const LDrawPalette& palette);

}  // namespace korvane
