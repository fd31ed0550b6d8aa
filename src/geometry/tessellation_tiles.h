// Outlines with very many contours go to the tessellator tile by tile. GLU walks the whole
// boundary of a face each time its sweep splits one off, so its time grows with the square of
// the number of holes in one face: a background under 40,000 small shapes, which hidden-area
// removal turns into a rectangle with 40,000 holes, took it over 5 s, and 100,000 holes would
// take most of a minute. Tiles of a bounded number of contours take time in proportion.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

class Tessellator;

// Outlines with more contours than this are cut into tiles; all others, which is nearly every
// shape of a real drawing, go to the tessellator whole and exactly as they are.
constexpr std::size_t kMaxContoursPerTile = 256;

// The odd-rule area of the outline cut by a grid of tiles on the fixed-point grid into pieces
// of about kMaxContoursPerTile contours each. Vertices on the fixed-point grid, as every cut
// outline's are, keep their exact coordinates; new ones lie on tile borders. False, with no
// tiles, when the clipping library fails.
bool CutIntoTiles(const Outline& outline, std::vector<Outline>& tiles);

// Appends the outline's triangles: the outline whole when it has few contours, otherwise
// tile by tile (or whole after all, should cutting fail). False as TessellateShape.
bool TessellateInTiles(Tessellator& tessellator, const Outline& outline,
                       std::vector<PointD>& triangles);

}  // namespace korvane
