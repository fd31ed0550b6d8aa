// The preview picture: an SVG document in which every triangle is filled in its colour and
// outlined with a hairline, so both the drawing and its triangulation can be seen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/ldraw_palette.h"
#include "preview/ldraw_reading.h"

namespace korvane {

// What the picture shows, in drawing units.
struct PreviewFrame {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// Codes that are not direct colours (LDraw's palette, such as 16) have no colour of their own
// here unless a palette gives them one, so they share one grey.
constexpr char kNeutralGrey[] = "#A0A0A0";

// "#RRGGBB" for a direct colour 0x2RRGGBB or a code the palette defines, the neutral grey for
// any other code.
std::string FillOf(std::int64_t colour, const LDrawPalette& palette = {});

// The bounding box of the triangles with a margin on every side. A box without width or
// height still gets a margin, so a picture of a single point or line has a size. The
// triangles must not be empty.
PreviewFrame FrameTriangles(const std::vector<PreviewTriangle>& triangles);

// True when the frame and the picture size derived from it are finite numbers.
bool IsDrawable(const PreviewFrame& frame);

// The whole SVG document, triangles in file order so later ones lie on top as in the drawing.
std::string DrawPreview(const std::vector<PreviewTriangle>& triangles,
                        const LDrawPalette& palette = {});

}  // namespace korvane
