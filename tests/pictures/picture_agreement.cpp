#include "pictures/picture_agreement.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvane {

namespace {

constexpr std::array<unsigned char, 4> kMagenta = {0xFF, 0x00, 0xFF, 0xFF};

}  // namespace

int ShadingTolerance(int colourStep) {
  return std::max(kFlatTolerance, colourStep / 2 + 1);
}

bool ColoursAgree(std::uint32_t first, std::uint32_t second, int tolerance) {
  const auto a = Bytes(Normalised(first)), b = Bytes(Normalised(second));
  for (int channel = 0; channel < 4; ++channel)
    if (std::abs(int{a[channel]} - int{b[channel]}) > tolerance) return false;
  return true;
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
      const int tolerance = IsFlatAround(drawing, x, y, kEdgeRadius) ? kFlatTolerance : shading;
      const std::size_t index = static_cast<std::size_t>(y) * drawing.width + x;
      if (ColoursAgree(mesh.pixels[index], drawing.pixels[index], tolerance))
        ++agreement.agreeing;
      else if (difference != nullptr)
        difference->pixels[index] = Pixel(kMagenta);
    }
  return agreement;
}

}  // namespace korvane
