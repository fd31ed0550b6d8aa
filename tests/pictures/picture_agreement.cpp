#include "pictures/picture_agreement.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvane {

namespace {

constexpr std::array<unsigned char, 4> kMagenta = {0xFF, 0x00, 0xFF, 0xFF};
// How far along its row and column a pixel looks for the drawing's picture to change before it
// counts as a flat colour: a gentle gradient keeps one colour over runs of many pixels, yet its
// bands stray from it as far as a steep gradient's do. A change is found within this reach
// wherever the gradient changes by a 255th within 8 % of the picture's width.
constexpr int kShadingReach = 32;

int LargestChannelDifference(std::uint32_t first, std::uint32_t second) {
  const auto a = Bytes(Normalised(first)), b = Bytes(Normalised(second));
  int largest = 0;
  for (int channel = 0; channel < 4; ++channel)
    largest = std::max(largest, std::abs(int{a[channel]} - int{b[channel]}));
  return largest;
}

// True when, walking from the pixel along its row or column without crossing an edge (a step
// of more than the flat tolerance), the picture changes colour within the reach: the pixel
// lies in smooth shading even where its own neighbourhood is one colour.
bool ChangesNearby(const Picture& picture, int x, int y) {
  constexpr int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const std::uint32_t centre = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
  for (const auto& direction : kDirections) {
    std::uint32_t previous = centre;
    for (int distance = 1; distance <= kShadingReach; ++distance) {
      const int nearX = x + direction[0] * distance, nearY = y + direction[1] * distance;
      if (nearX < 0 || nearY < 0 || nearX >= picture.width || nearY >= picture.height) break;
      const std::uint32_t pixel =
          picture.pixels[static_cast<std::size_t>(nearY) * picture.width + nearX];
      if (LargestChannelDifference(pixel, previous) > kFlatTolerance) break;
      if (LargestChannelDifference(pixel, centre) > 0) return true;
      previous = pixel;
    }
  }
  return false;
}

bool IsShadedAround(const Picture& picture, int x, int y) {
  return !IsFlatAround(picture, x, y, kEdgeRadius) || ChangesNearby(picture, x, y);
}

}  // namespace

int ShadingTolerance(int colourStep) {
  return std::max(kFlatTolerance, colourStep / 2 + 1);
}

bool ColoursAgree(std::uint32_t first, std::uint32_t second, int tolerance) {
  return LargestChannelDifference(first, second) <= tolerance;
}

double Agreement::Share() const {
  return compared == 0 ? 1.0 : static_cast<double>(agreeing) / compared;
}

Agreement ScoreAgreement(const Picture& mesh, const Picture& drawing, int colourStep,
                         Picture* difference) {
  const int shading = ShadingTolerance(colourStep);
  Agreement agreement;
  for (int y = kEdgeRadius; y < drawing.height - kEdgeRadius; ++y)
    for (int x = kEdgeRadius; x < drawing.width - kEdgeRadius; ++x) {
      if (!IsSmoothAround(drawing, x, y, kEdgeRadius, kFlatTolerance)) continue;
      ++agreement.compared;
      const std::size_t index = static_cast<std::size_t>(y) * drawing.width + x;
      // Whether the pixel is shading is asked only where the flat tolerance is not enough.
      const int apart = LargestChannelDifference(mesh.pixels[index], drawing.pixels[index]);
      if (apart <= kFlatTolerance || (apart <= shading && IsShadedAround(drawing, x, y)))
        ++agreement.agreeing;
      else if (difference != nullptr)
        difference->pixels[index] = Pixel(kMagenta);
    }
  return agreement;
}

}  // namespace korvane
