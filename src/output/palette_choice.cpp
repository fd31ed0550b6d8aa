/*
 * Maps each distinct colour of a drawing to the code of the perceptually closest palette
 * candidate. The constructor converts the candidates to Lab once and indexes them by lightness;
 * each lookup then walks outward from its own lightness until a lower bound on the difference
 * rules out the rest. The batch function removes duplicate colours, shares one finished index
 * among the threads, which only read it, and gathers their results into a map afterwards.
 */
#include "output/palette_choice.h"

#include <algorithm>
#include <cmath>

#include "drawing/shape.h"
#include "drawing/svg_loader.h"
#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

constexpr std::int32_t kLastDirectColour = kDirectColourBase + 0xFFFFFF;

// CIEDE2000 is never below the difference in lightness over its lightness weight, which is
// largest (1.747) for colours of lightness near 0 or 100: its chroma and hue terms together
// are never negative, as their rotation term is at most twice the geometric mean of theirs.
// A little above that weight, rounding cannot make the bound pass the true difference.
constexpr double kLargestLightnessWeight = 1.75;

RgbColour RgbOf(std::int32_t shapeColour) {
  if (shapeColour < kDirectColourBase || shapeColour > kLastDirectColour) return RgbColour{};
  const std::int32_t value = shapeColour - kDirectColourBase;
  // The casts keep the low eight bits: for 0x2FF8000, value is 0xFF8000, and its shifts 0xFF,
  // 0xFF80 and 0xFF8000 become 0xFF, 0x80 and 0x00.
  return RgbColour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value)};
}

}  // namespace

NearestPaletteColour::NearestPaletteColour(const LDrawPalette& palette) {
  for (const PaletteColour& colour : palette.colours)
    if (IsCandidate(colour)) candidates_.push_back({colour.code, LabFromSrgb(colour.value)});
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& one, const Candidate& other) { return one.code < other.code; });
  byLightness_.resize(candidates_.size());
  for (std::size_t i = 0; i < byLightness_.size(); ++i) byLightness_[i] = i;
  std::stable_sort(byLightness_.begin(), byLightness_.end(),
                   [this](std::size_t one, std::size_t other) {
                     return candidates_[one].lab.lightness < candidates_[other].lab.lightness;
                   });
}

std::int32_t NearestPaletteColour::NearestCode(std::int32_t shapeColour) const {
  const LabColour lab = LabFromSrgb(RgbOf(shapeColour));
  const Candidate* nearest = nullptr;
  double nearestDifference = 0.0;
  const auto consider = [&](const Candidate& candidate) {
    const double difference = Ciede2000(lab, candidate.lab);
    if (nearest == nullptr || difference < nearestDifference ||
        (difference == nearestDifference && candidate.code < nearest->code)) {
      nearest = &candidate;
      nearestDifference = difference;
    }
  };
  // Beyond a lightness this far from the colour's, no candidate comes nearer than the nearest.
  const auto withinReach = [&](const Candidate& candidate) {
    // Until something is found, everything is in reach. A candidate 35 lighter differs by at least
    // 35 / 1.75 = 20, so with 19 already found it is skipped; an equal bound still passes, because
    // a tie may go to a smaller code.
    return nearest == nullptr ||
           std::fabs(candidate.lab.lightness - lab.lightness) / kLargestLightnessWeight <=
               nearestDifference;
  };
  const auto first = std::lower_bound(byLightness_.begin(), byLightness_.end(), lab.lightness,
                                      [this](std::size_t index, double lightness) {
                                        return candidates_[index].lab.lightness < lightness;
                                      });
  auto above = first;
  // below stands one past the next candidate on its side, so the entry at first is taken by above
  // alone.
  auto below = first;
  while (true) {
    const bool up = above != byLightness_.end() && withinReach(candidates_[*above]);
    const bool down = below != byLightness_.begin() && withinReach(candidates_[*(below - 1)]);
    // The lightness gap only grows outward and the nearest difference only shrinks, so a side out
    // of reach stays out.
    if (!up && !down) break;
    if (up) consider(candidates_[*above++]);
    if (down) consider(candidates_[*--below]);
  }
  return nearest != nullptr ? nearest->code : kDefaultShapeColour;
}

std::unordered_map<std::int32_t, std::int32_t> ChoosePaletteCodes(const SvgLoader& drawing,
                                                                  const LDrawPalette& palette,
                                                                  unsigned threadCount) {
  std::vector<std::int32_t> colours;
  // Shapes without triangles count too, so every shape's colour has an entry in the result.
  for (const Shape& shape : drawing.shapes) colours.push_back(shape.colour);
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  const NearestPaletteColour nearest(palette);
  // Sized beforehand, so each chunk writes its own elements and no lock is needed.
  std::vector<std::int32_t> codes(colours.size());
  ForEachChunk(colours.size(), threadCount == 0 ? MachineThreadCount() : threadCount,
               [&](std::size_t begin, std::size_t end) {
                 for (std::size_t index = begin; index < end; ++index)
                   codes[index] = nearest.NearestCode(colours[index]);
               });
  std::unordered_map<std::int32_t, std::int32_t> chosen;
  for (std::size_t index = 0; index < colours.size(); ++index)
    chosen.emplace(colours[index], codes[index]);
  return chosen;
}

bool HasCandidate(const LDrawPalette& palette) {
  // The same test fills the candidate list, so true here means NearestCode has a code to choose.
  return std::any_of(palette.colours.begin(), palette.colours.end(), IsCandidate);
}

}  // namespace korvane
