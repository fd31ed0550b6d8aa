#include "output/palette_choice.h"

#include <algorithm>

#include "drawing/shape.h"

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

std::int32_t NearestPaletteColour::CodeFor(std::int32_t shapeColour) {
  const auto known = chosen_.find(shapeColour);
  if (known != chosen_.end()) return known->second;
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
  const std::int32_t code = nearest != nullptr ? nearest->code : kDefaultShapeColour;
  chosen_.emplace(shapeColour, code);
  return code;
}

bool HasCandidate(const LDrawPalette& palette) {
  return std::any_of(palette.colours.begin(), palette.colours.end(), IsCandidate);
}

}  // namespace korvane
