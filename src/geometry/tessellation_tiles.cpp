/*
 * Cuts an outline of many contours into a square grid of tiles and triangulates each tile on its
 * own, so that one run of the tessellator meets only the contours near its tile. The points are
 * rounded to the fixed-point grid, each contour is listed under the tiles its bounds meet, and the
 * clipping library intersects each list with its tile's rectangle. An outline of few contours, or
 * one whose cutting fails, goes to the tessellator whole.
 */
#include "geometry/tessellation_tiles.h"

#include <algorithm>
#include <cmath>

#include "geometry/fixed_box.h"
#include "geometry/tessellator.h"

namespace korvane {

namespace {

// Tiles are numbered row by row from the corner of least x and y. Column and Row expect
// coordinates no smaller than that corner: a negative difference would turn into a huge unsigned
// number and land in the last tile.
struct TileGrid {
  ClipperLib::cInt left = 0, top = 0;
  ClipperLib::cInt width = 1, height = 1;
  std::size_t columns = 1, rows = 1;

  std::size_t Column(ClipperLib::cInt x) const {
    return std::min(columns - 1, static_cast<std::size_t>((x - left) / width));
  }
  std::size_t Row(ClipperLib::cInt y) const {
    return std::min(rows - 1, static_cast<std::size_t>((y - top) / height));
  }
};

// Rounds rather than truncates: a coordinate that came from the fixed-point grid (every cut
// outline's) comes back to the very unit it came from, so its vertex does not move.
FixedPoint RoundToFixed(PointD point) {
  return FixedPoint(std::llround(point.x * kFixedScale), std::llround(point.y * kFixedScale));
}

// Square-ish tiles over the outline's bounds, about one per kMaxContoursPerTile contours.
TileGrid MakeTileGrid(const FixedBox& all, std::size_t contourCount) {
  // Rounded up twice, so the grid may have more tiles than asked: 600 contours need 3 tiles, the
  // side becomes 2 and the grid 4. The count must not be zero, since span divides by the side.
  const std::size_t tileCount = (contourCount + kMaxContoursPerTile - 1) / kMaxContoursPerTile;
  const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(tileCount))));
  TileGrid grid;
  grid.left = all.minX;
  grid.top = all.minY;
  grid.columns = grid.rows = std::max<std::size_t>(1, side);
  const auto span = [&](ClipperLib::cInt extent) {
    // The added unit makes the tiles reach past the far edge: an extent of 100 on 3 columns gives
    // width 34, and 3 * 34 = 102 covers it.
    return std::max<ClipperLib::cInt>(1, extent / static_cast<ClipperLib::cInt>(side) + 1);
  };
  grid.width = span(all.maxX - all.minX);
  grid.height = span(all.maxY - all.minY);
  return grid;
}

FixedContour TileRectangle(const TileGrid& grid, std::size_t column, std::size_t row) {
  const ClipperLib::cInt x0 = grid.left + static_cast<ClipperLib::cInt>(column) * grid.width;
  const ClipperLib::cInt y0 = grid.top + static_cast<ClipperLib::cInt>(row) * grid.height;
  return {FixedPoint(x0, y0), FixedPoint(x0 + grid.width, y0),
          FixedPoint(x0 + grid.width, y0 + grid.height), FixedPoint(x0, y0 + grid.height)};
}

}  // namespace

bool CutIntoTiles(const Outline& outline, std::vector<Outline>& tiles) {
  tiles.clear();
  FixedOutline fixed;
  std::vector<FixedBox> bounds;
  for (const Contour& contour : outline) {
    if (contour.empty()) continue;
    FixedContour& converted = fixed.emplace_back();
    converted.reserve(contour.size());
    for (const PointD& point : contour) converted.push_back(RoundToFixed(point));
    bounds.push_back(BoundingBox(converted));
  }
  // Nothing to cut is a success without tiles, unlike a failure, which returns false.
  if (fixed.empty()) return true;
  FixedBox all;
  for (const FixedBox& box : bounds) all = Union(all, box);
  const TileGrid grid = MakeTileGrid(all, fixed.size());

  // A contour takes part in every tile its bounds meet; the tile cuts away the rest of it.
  std::vector<std::vector<std::size_t>> members(grid.columns * grid.rows);
  // A large contour around many holes is thus listed in each tile it spans; left out of one, it
  // would turn the holes there into filled areas under the odd rule.
  for (std::size_t k = 0; k < fixed.size(); ++k)
    for (std::size_t row = grid.Row(bounds[k].minY); row <= grid.Row(bounds[k].maxY); ++row)
      for (std::size_t column = grid.Column(bounds[k].minX); column <= grid.Column(bounds[k].maxX);
           ++column)
        members[row * grid.columns + column].push_back(k);

  try {
    for (std::size_t tile = 0; tile < members.size(); ++tile) {
      if (members[tile].empty()) continue;
      ClipperLib::Clipper clipper;
      for (std::size_t k : members[tile]) clipper.AddPath(fixed[k], ClipperLib::ptSubject, true);
      clipper.AddPath(TileRectangle(grid, tile % grid.columns, tile / grid.columns),
                      ClipperLib::ptClip, true);
      FixedOutline piece;
      // The tessellator fills by the odd rule, so the tiles keep exactly the odd-rule area.
      if (!clipper.Execute(ClipperLib::ctIntersection, piece, ClipperLib::pftEvenOdd,
                           ClipperLib::pftNonZero)) {
        tiles.clear();
        return false;
      }
      if (!piece.empty()) OutlineFromFixed(tiles.emplace_back(), piece);
    }
  } catch (const ClipperLib::clipperException&) {
    tiles.clear();
    return false;
  }
  return true;
}

bool TessellateInTiles(Tessellator& tessellator, const Outline& outline,
                       std::vector<PointD>& triangles) {
  std::vector<Outline> tiles;
  if (outline.size() <= kMaxContoursPerTile || !CutIntoTiles(outline, tiles))
    return tessellator.TessellateShape(outline, triangles);
  std::vector<PointD> tileTriangles;
  for (const Outline& tile : tiles) {
    // TessellateShape appends, so the previous tile's triangles must go first.
    tileTriangles.clear();
    if (!tessellator.TessellateShape(tile, tileTriangles)) return false;
    triangles.insert(triangles.end(), tileTriangles.begin(), tileTriangles.end());
  }
  return true;
}

}  // namespace korvane
