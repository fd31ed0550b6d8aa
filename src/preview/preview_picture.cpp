#include "preview/preview_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "drawing/shape.h"

namespace korvane {

namespace {

constexpr std::int64_t kLastDirectColour = kDirectColourBase + 0xFFFFFF;
// Each side of the box grows by this part of its longer side.
constexpr double kMarginFraction = 0.02;
// The margin of a box that is a single point, in drawing units.
constexpr double kPointMargin = 1.0;
// A browser shows the picture this many pixels along its longer side.
constexpr double kPictureSize = 800.0;
// The hairline, as a part of the frame's longer side: about a pixel and a third at
// kPictureSize, so it still shows when the picture is shown at half its size.
constexpr double kEdgeWidthFraction = 1.0 / 600.0;

// The shortest text that reads back as the same double, whatever the locale.
std::string NumberText(double value) {
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string PointsText(const PreviewTriangle& triangle) {
  std::string text;
  for (const PointD& corner : triangle.corners) {
    if (!text.empty()) text += ' ';
    text += NumberText(corner.x) + ',' + NumberText(corner.y);
  }
  return text;
}

double LongerSide(const PreviewFrame& frame) {
  return std::max(frame.width, frame.height);
}

}  // namespace

std::string FillOf(std::int64_t colour, const LDrawPalette& palette) {
  char text[8];
  if (colour >= kDirectColourBase && colour <= kLastDirectColour) {
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour - kDirectColourBase));
    return text;
  }
  for (const PaletteColour& defined : palette.colours)
    if (defined.code == colour) {
      std::snprintf(text, sizeof text, "#%02X%02X%02X", defined.value.red, defined.value.green,
                    defined.value.blue);
      return text;
    }
  return kNeutralGrey;
}

PreviewFrame FrameTriangles(const std::vector<PreviewTriangle>& triangles) {
  PointD low = triangles.front().corners[0];
  PointD high = low;
  for (const PreviewTriangle& triangle : triangles)
    for (const PointD& corner : triangle.corners) {
      low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
      high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
  const double longer = std::max(high.x - low.x, high.y - low.y);
  const double margin = longer > 0.0 ? longer * kMarginFraction : kPointMargin;
  return {low.x - margin, low.y - margin, high.x - low.x + 2 * margin, high.y - low.y + 2 * margin};
}

bool IsDrawable(const PreviewFrame& frame) {
  return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
         std::isfinite(frame.height) && std::isfinite(kPictureSize / LongerSide(frame));
}

std::string DrawPreview(const std::vector<PreviewTriangle>& triangles,
                        const LDrawPalette& palette) {
  const PreviewFrame frame = FrameTriangles(triangles);
  // Multiplying first keeps the longer side at exactly kPictureSize.
  const auto pixels = [&frame](double length) { return kPictureSize * length / LongerSide(frame); };
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<!-- " + std::to_string(triangles.size()) +
         " triangles of an LDraw file, seen from the front -->\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + NumberText(pixels(frame.width)) +
         "\" height=\"" + NumberText(pixels(frame.height)) + "\" viewBox=\"" + NumberText(frame.x) +
         ' ' + NumberText(frame.y) + ' ' + NumberText(frame.width) + ' ' +
         NumberText(frame.height) + "\">\n";
  svg += "<g stroke=\"#000000\" stroke-opacity=\"0.6\" stroke-linejoin=\"round\" stroke-width=\"" +
         NumberText(LongerSide(frame) * kEdgeWidthFraction) + "\">\n";
  // Each code's fill once: a palette is searched, and a mesh repeats few colours many times.
  std::unordered_map<std::int64_t, std::string> fills;
  for (const PreviewTriangle& triangle : triangles) {
    auto fill = fills.find(triangle.colour);
    if (fill == fills.end())
      fill = fills.emplace(triangle.colour, FillOf(triangle.colour, palette)).first;
    svg += "<polygon fill=\"" + fill->second + "\" points=\"" + PointsText(triangle) + "\"/>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace korvane
