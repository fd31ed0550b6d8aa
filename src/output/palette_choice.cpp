#include "output/palette_choice.h"

#include <algorithm>

#include "drawing/shape.h"
#include "drawing/svg_loader.h"
#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

constexpr std::int32_t kLastDirectColour = kDirectColourBase + 0xFFFFFF;

RgbColour RgbOf(std::int32_t shapeColour) {
  if (shapeColour < kDirectColourBase || shapeColour > kLastDirectColour) return RgbColour{};
  const std::int32_t value = shapeColour - kDirectColourBase;
  return RgbColour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                   static_cast<std::uint8_t>(value)};
}

}  // namespace

NearestPaletteColour::NearestPaletteColour(const LDrawPalette& palette) {
  for (const PaletteColour& colour : palette.colours)
    if (IsCandidate(colour)) candidates_.push_back({colour.code, LabFromSrgb(colour.value)});
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& one, const Candidate& other) { return one.code < other.code; });
}

std::int32_t NearestPaletteColour::NearestCode(std::int32_t shapeColour) const {
  const LabColour lab = LabFromSrgb(RgbOf(shapeColour));
  const Candidate* nearest = nullptr;
  double nearestDifference = 0.0;
  for (const Candidate& candidate : candidates_) {
    const double difference = Ciede2000(lab, candidate.lab);
    if (nearest == nullptr || difference < nearestDifference) {
      nearest = &candidate;
      nearestDifference = difference;
    }
  }
  return nearest != nullptr ? nearest->code : kDefaultShapeColour;
}

std::unordered_map<std::int32_t, std::int32_t> ChoosePaletteCodes(const SvgLoader& drawing,
                                                                  const LDrawPalette& palette,
                                                                  unsigned threadCount) {
  std::vector<std::int32_t> colours;
  for (const Shape& shape : drawing.shapes) colours.push_back(shape.colour);
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  const NearestPaletteColour nearest(palette);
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
  return std::any_of(palette.colours.begin(), palette.colours.end(), IsCandidate);
}

}  // namespace korvane
