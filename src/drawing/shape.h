// One filled region of the drawing with its colour and, once triangulated, its triangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// LDraw's direct colours are 0x2RRGGBB; a fill that cannot be read gets the base itself.
constexpr std::int32_t kDirectColourBase = 0x2000000;
// LDraw's "main colour"; never survives AddShape, which always sets a colour.
constexpr std::int32_t kDefaultShapeColour = 16;

struct Shape {
  Outline outline;
  std::int32_t colour = kDefaultShapeColour;
  // Three consecutive points per triangle.
  std::vector<PointD> triangles;
  // Where hidden-area removal cut the shape into cells: the first contour of each part. The
  // parts share no area and are triangulated one by one; empty for a shape in one part.
  std::vector<std::size_t> pieceStarts = {};
  // Consecutive shapes with one nonzero run share no area (the bands of one gradient), so
  // hidden-area removal cuts none of them by another: it cuts them by what lies above the run.
  std::uint32_t disjointRun = 0;
};

}  // namespace korvane
