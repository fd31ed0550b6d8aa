// Patterns: the tile's content drawn once, cut to the tile, repeated over every tile that meets
// the painted area and cut to the area, each piece of the content in its own colour.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/painter_compositing.h"
#include "full_svg/pattern_tile.h"
#include "full_svg/viewport.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// More tiles than this (a pattern far finer than the area it fills) are drawn as one colour.
constexpr double kMaxPatternTiles = 100000;
// And so are tiles whose copies would hold more points than this: a pattern of patterns
// multiplies its tiles by its content's.
constexpr double kMaxPatternPoints = 10000000;

// The tiles, by index, whose rectangles meet the box of the area (in pattern space).
struct TileRange {
  double firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
  double Count() const { return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
};

TileRange TilesMeeting(const FixedOutline& area, const Affine& rootToPattern,
                       const ViewportRect& tile) {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (const FixedContour& contour : area) {
    for (const FixedPoint& point : contour) {
      const PointD mapped = rootToPattern.Apply(ToPointD(point));
      minX = std::min(minX, mapped.x);
      minY = std::min(minY, mapped.y);
      maxX = std::max(maxX, mapped.x);
      maxY = std::max(maxY, mapped.y);
    }
  }
  return TileRange{
      std::floor((minX - tile.x) / tile.width), std::floor((maxX - tile.x) / tile.width),
      std::floor((minY - tile.y) / tile.height), std::floor((maxY - tile.y) / tile.height)};
}

std::size_t PointCount(const FixedOutline& outline) {
  std::size_t count = 0;
  for (const FixedContour& contour : outline) count += contour.size();
  return count;
}

// The piece moved by each offset: copies cut to tiles that do not overlap, so together they
// are the union without the clipping library's help.
FixedOutline Repeated(const FixedOutline& piece, const std::vector<FixedPoint>& offsets) {
  FixedOutline copies;
  copies.reserve(piece.size() * offsets.size());
  for (const FixedPoint& offset : offsets) {
    for (const FixedContour& contour : piece) {
      FixedContour moved;
      moved.reserve(contour.size());
      for (const FixedPoint& point : contour)
        moved.push_back(FixedPoint{point.X + offset.X, point.Y + offset.Y});
      copies.push_back(std::move(moved));
    }
  }
  return copies;
}

}  // namespace

// Where the pattern cannot be tiled it stands as one colour, as it did before patterns were
// tiled, and says so.
void FullSvgWalk::DrawPatternInOneColour(FixedOutline area, const Paint& paint, double opacity,
                                         const char* why) {
  ++approximations[why];
  Paint oneColour = paint;
  oneColour.pattern = nullptr;
  AddArea(std::move(area), oneColour, opacity);
  areas.back().approximatedColour = true;
}

void FullSvgWalk::DrawPatternArea(FixedOutline area, const Paint& paint, double opacity,
                                  const SubpathList& subpaths, const Placement& placement) {
  const PatternAttributes& attributes = ReadPattern(*paint.pattern);
  PatternGeometry geometry;
  if (attributes.content == nullptr ||
      !PlacePattern(attributes, GeometryBox(subpaths), placement.viewport, geometry))
    return;
  const Affine patternToRoot = geometry.patternToUser.Then(placement.toRoot);
  Affine rootToPattern;
  if (!InvertAffine(patternToRoot, rootToPattern)) return;
  const ViewportRect& tile = geometry.tile;
  const TileRange range = TilesMeeting(area, rootToPattern, tile);
  if (!(range.Count() <= kMaxPatternTiles))
    return DrawPatternInOneColour(std::move(area), paint, opacity,
                                  "patterns of more than 100000 tiles drawn in one colour");
  if (!EnterReference(*paint.pattern)) {
    ++approximations["patterns inside their own content left off"];
    return;
  }
  // The first tile of the range is drawn; the others are its copies.
  const Affine toFirstTile =
      Translation(range.firstColumn * tile.width, range.firstRow * tile.height);
  Placement content = placement;
  content.toRoot = geometry.contentToPattern.Then(toFirstTile).Then(patternToRoot);
  content.viewport = geometry.contentViewport;
  content.depth = placement.depth + 1;
  std::vector<PaintedArea> outer;
  outer.swap(areas);
  {
    const ContextPaintScope noContext(*this);
    DrawChildren(*attributes.content, ContentStyle(*attributes.content), content);
  }
  outer.swap(areas);
  LeaveReference();
  std::vector<PaintedArea> pieces = std::move(outer);
  bool inRange;
  const FixedOutline firstTile = RectangleArea(tile.x, tile.y, tile.width, tile.height,
                                               toFirstTile.Then(patternToRoot), inRange);
  if (!inRange)
    return DrawPatternInOneColour(std::move(area), paint, opacity,
                                  "patterns whose tile lies out of range drawn in one colour");
  bool translucent = false;
  for (PaintedArea& piece : pieces) {
    piece.area = Combined(IntersectAreas, piece.area, firstTile);
    translucent = translucent || piece.alpha < 1;
  }
  // The tile is a picture of its own before the pattern paints with it: translucent content
  // is flattened as a group's is, so that its pieces no longer overlap.
  if (translucent) pieces = FlattenAsLayer(std::move(pieces), approximations);
  std::size_t points = 0;
  for (const PaintedArea& piece : pieces) points += PointCount(piece.area);
  if (!(points * range.Count() <= kMaxPatternPoints))
    return DrawPatternInOneColour(std::move(area), paint, opacity,
                                  "patterns whose tiles would hold more than 10000000 points "
                                  "drawn in one colour");
  const PointD column{patternToRoot.a * tile.width, patternToRoot.b * tile.width};
  const PointD row{patternToRoot.c * tile.height, patternToRoot.d * tile.height};
  std::vector<FixedPoint> offsets;
  for (double j = 0; j <= range.lastRow - range.firstRow; ++j) {
    for (double i = 0; i <= range.lastColumn - range.firstColumn; ++i) {
      const PointD offset{i * column.x + j * row.x, i * column.y + j * row.y};
      offsets.push_back(
          FixedPoint{std::llround(offset.x * kFixedScale), std::llround(offset.y * kFixedScale)});
    }
  }
  for (PaintedArea& piece : pieces) {
    if (piece.area.empty()) continue;
    FixedOutline painted = Combined(IntersectAreas, Repeated(piece.area, offsets), area);
    if (painted.empty()) continue;
    Paint own;
    own.painted = true;
    own.colour = piece.colour;
    AddArea(std::move(painted), own, piece.alpha * opacity);
    areas.back().approximatedColour = piece.approximatedColour;
  }
}

const PatternAttributes& FullSvgWalk::ReadPattern(const TiXmlElement& pattern) {
  const auto known = patterns_.find(&pattern);
  if (known != patterns_.end()) return known->second;
  return patterns_[&pattern] = ReadPatternAttributes(pattern, index_);
}

}  // namespace korvane
