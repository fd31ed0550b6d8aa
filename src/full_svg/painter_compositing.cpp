#include "full_svg/painter_compositing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "drawing/svg_loader.h"
#include "full_svg/area_operations.h"
#include "geometry/appendable_box_grid.h"
#include "geometry/fixed_box.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/visible_area.h"

namespace korvane {

namespace {

// Over nothing, a piece at least this opaque is drawn in its own colour, a fainter one not.
constexpr double kShownAlpha = 0.5;

// The points one layer's cuts may hand the clipping library: a few seconds of cutting, and
// more for a drawing with more points of its own. A pile of translucent shapes has about as
// many pieces as pairs of shapes, and each new shape cuts every piece below it; past the
// budget the remaining translucent areas are drawn opaque, counted.
constexpr std::size_t kBaseCutPoints = 2000000;
constexpr std::size_t kCutPointsPerPoint = 50;

struct Piece {
  FixedOutline area;
  StraightColour colour;
  bool approximatedColour = false;
  // An opaque area: it may lie over pieces below it and hide them there.
  bool coversBelow = false;
  // Cut away whole by later pieces: it shows nowhere.
  bool hidden = false;
};

std::size_t PointCount(const FixedOutline& outline) {
  std::size_t count = 0;
  for (const FixedContour& contour : outline) count += contour.size();
  return count;
}

FixedBox BoundsOf(const std::vector<PaintedArea>& areas) {
  FixedBox bounds;
  for (const PaintedArea& painted : areas) bounds = Union(bounds, BoundingBox(painted.area));
  return bounds;
}

std::size_t CutBudget(const std::vector<PaintedArea>& areas) {
  std::size_t points = 0;
  for (const PaintedArea& painted : areas) points += PointCount(painted.area);
  return kBaseCutPoints + kCutPointsPerPoint * points;
}

bool AnyTranslucent(const std::vector<PaintedArea>& areas) {
  return std::any_of(areas.begin(), areas.end(),
                     [](const PaintedArea& painted) { return painted.alpha < 1; });
}

double AreaOf(const FixedOutline& outline) {
  double sum = 0;
  for (const FixedContour& contour : outline) sum += ClipperLib::Area(contour);
  return std::fabs(sum);
}

// A part cut from a subject that keeps all but this share of its area is the subject whole:
// the library's output differs from its input by rounding only.
constexpr double kWholeShare = 1e-12;

// The parts of the subject inside and outside the cutter (both normalised); the part outside
// only where some of it is inside. Most subjects whose bounds meet the cutter's lie wholly
// outside or inside it, and then one operation tells. False when the library refuses a
// coordinate.
bool SplitByArea(const FixedOutline& subject, const FixedOutline& cutter, FixedOutline& inside,
                 FixedOutline& outside) {
  outside.clear();
  if (!IntersectAreas(subject, cutter, inside)) return false;
  if (inside.empty() || AreaOf(inside) >= AreaOf(subject) * (1 - kWholeShare)) return true;
  return SubtractAreas(subject, cutter, outside);
}

// The picture so far: pieces in painter's order and the grid that finds those under an area.
// Pieces cut from translucent areas share no area with any other piece; only an opaque area
// (and one drawn opaque for want of budget) may lie over pieces below it, which it hides.
class Canvas {
 public:
  Canvas(const std::vector<PaintedArea>& areas, std::size_t cutPoints)
      : grid_(BoundsOf(areas), 2 * areas.size()), cutPointsLeft_(cutPoints) {
    pieces_.reserve(2 * areas.size());
  }

  void Paint(PaintedArea painted, const StraightColour& below,
             std::map<std::string, int>& approximations) {
    if (!(painted.alpha > 0)) return;
    const bool approximated = painted.approximatedColour;
    if (painted.alpha >= 1)
      return Add(Piece{std::move(painted.area), WithAlpha(painted.colour, 1), approximated, true});
    const StraightColour source = WithAlpha(painted.colour, painted.alpha);
    std::size_t cost = 0;
    if (cutPointsLeft_ > 0) {
      grid_.FindOverlapping(BoundingBox(painted.area), candidates_);
      cost = CutCost(painted.area);
    }
    if (cutPointsLeft_ == 0 || cost > cutPointsLeft_) {
      cutPointsLeft_ = 0;
      ++approximations["translucent areas drawn opaque (too many pieces to composite)"];
      return Add(Piece{std::move(painted.area), WithAlpha(painted.colour, 1), approximated, true});
    }
    cutPointsLeft_ -= cost;
    if (!PaintTranslucent(std::move(painted.area), source, approximated, below))
      ++approximations["translucent areas the clipping library could not composite"];
  }

  std::vector<Piece>& Pieces() { return pieces_; }
  const AppendableBoxGrid& Grid() const { return grid_; }

 private:
  void Add(Piece piece) {
    grid_.Add(BoundingBox(piece.area));
    pieces_.push_back(std::move(piece));
  }

  // The points the library is handed to cut the area against the pieces under it.
  std::size_t CutCost(const FixedOutline& area) const {
    const std::size_t areaPoints = PointCount(area);
    std::size_t cost = 0;
    for (std::size_t index : candidates_)
      if (!pieces_[index].hidden) cost += areaPoints + PointCount(pieces_[index].area);
    return cost;
  }

  // Each piece under the area (the candidates, from the top down) gives the part of it the
  // area covers, less what opaque pieces above it hide there, in the colour the area
  // composites to over it; what the pieces leave of the area lies over nothing. The piece
  // keeps what lies outside the area, so that pieces under translucency stay as many as the
  // regions of the picture there, not as many as were ever cut. False when the library
  // refused a cut: that piece is then left as it was and its part counts as over nothing.
  bool PaintTranslucent(FixedOutline area, const StraightColour& source, bool approximated,
                        const StraightColour& below) {
    std::vector<Piece> added;
    std::vector<std::size_t> opaqueAbove;
    // The pieces under the area; what they leave of it lies over nothing. The pieces whole,
    // not their parts the area covers: those meet only up to the library's rounding, and the
    // slivers between them would count as lying over nothing.
    std::vector<const FixedOutline*> under, hiding;
    std::vector<std::pair<std::size_t, FixedOutline>> kept;
    bool cutAll = true;
    FixedOutline inside, outside, shown;
    for (std::size_t index : candidates_) {
      const Piece& piece = pieces_[index];
      if (piece.hidden) continue;
      if (!SplitByArea(piece.area, area, inside, outside)) {
        cutAll = false;
        continue;
      }
      if (inside.empty()) continue;
      const FixedBox box = BoundingBox(inside);
      hiding.clear();
      for (std::size_t above : opaqueAbove)
        if (Overlap(grid_.BoxAt(above), box)) hiding.push_back(&pieces_[above].area);
      // Should the library refuse, the part is drawn whole: the opaque pieces above still
      // hide what they cover of it.
      if (hiding.empty() || !CutAwayCoveredArea(inside, hiding, shown)) {
        cutAll = cutAll && hiding.empty();
        shown.swap(inside);
      }
      if (!shown.empty())
        added.push_back(Piece{std::move(shown), CompositeOver(source, piece.colour),
                              approximated || piece.approximatedColour, false});
      under.push_back(&piece.area);
      if (piece.coversBelow) opaqueAbove.push_back(index);
      kept.emplace_back(index, std::move(outside));
    }
    FixedOutline bare;
    if (under.empty())
      bare = std::move(area);
    else if (!CutAwayCoveredArea(area, under, bare))
      cutAll = false;
    if (!bare.empty())
      added.push_back(Piece{std::move(bare), CompositeOver(source, below), approximated, false});
    for (auto& [index, rest] : kept) {
      pieces_[index].area.swap(rest);
      if (pieces_[index].area.empty()) pieces_[index].hidden = true;
    }
    for (Piece& piece : added) Add(std::move(piece));
    return cutAll;
  }

  AppendableBoxGrid grid_;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> candidates_;
  std::size_t cutPointsLeft_;
};

PaintedArea Painted(Piece& piece) {
  return PaintedArea{std::move(piece.area), RoundedColour(piece.colour), piece.colour.alpha,
                     piece.approximatedColour};
}

}  // namespace

std::vector<PaintedArea> CompositeInPaintersOrder(std::vector<PaintedArea> areas,
                                                  const StraightColour& below,
                                                  std::map<std::string, int>& approximations) {
  if (!AnyTranslucent(areas)) return areas;
  Canvas canvas(areas, CutBudget(areas));
  for (PaintedArea& painted : areas) canvas.Paint(std::move(painted), below, approximations);
  std::vector<PaintedArea> picture;
  for (Piece& piece : canvas.Pieces())
    if (!piece.hidden) picture.push_back(Painted(piece));
  return picture;
}

// The layer's pieces overlap where a later opaque area hides an earlier one; each piece loses
// what later pieces cover, so that the layer's alpha can apply to every piece alike. That is
// the drawing's own hidden-area removal, piles of shapes and long outlines included.
std::vector<PaintedArea> FlattenAsLayer(std::vector<PaintedArea> areas,
                                        std::map<std::string, int>& approximations) {
  if (areas.size() <= 1) return areas;
  Canvas canvas(areas, CutBudget(areas));
  for (PaintedArea& painted : areas) canvas.Paint(std::move(painted), kNothing, approximations);
  std::vector<Piece>& pieces = canvas.Pieces();
  std::vector<std::size_t> shown;
  bool overlapping = false;
  std::vector<std::size_t> found;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    if (pieces[index].hidden) continue;
    shown.push_back(index);
    if (overlapping) continue;
    canvas.Grid().FindOverlapping(canvas.Grid().BoxAt(index), found);
    overlapping = std::any_of(found.begin(), found.end(), [&](std::size_t other) {
      return other != index && !pieces[other].hidden;
    });
  }
  std::vector<PaintedArea> layer;
  if (!overlapping) {
    for (std::size_t index : shown) layer.push_back(Painted(pieces[index]));
    return layer;
  }
  SvgLoader removal;
  for (std::size_t index : shown) removal.AddShape(pieces[index].area, kDirectColourBase);
  RemoveHiddenAreas(removal);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    Piece& piece = pieces[shown[k]];
    piece.area.clear();
    OutlineToFixed(removal.shapes[k].outline, piece.area);
    if (!piece.area.empty()) layer.push_back(Painted(piece));
  }
  return layer;
}

void DecideOverNothing(std::vector<PaintedArea>& areas,
                       std::map<std::string, int>& approximations) {
  int shown = 0, leftOut = 0;
  auto kept = std::remove_if(areas.begin(), areas.end(), [&](PaintedArea& painted) {
    if (painted.alpha >= 1) return false;
    if (painted.alpha < kShownAlpha) return ++leftOut, true;
    ++shown;
    painted.alpha = 1;
    return false;
  });
  areas.erase(kept, areas.end());
  if (shown > 0) approximations["translucent areas over nothing drawn opaque"] += shown;
  if (leftOut > 0) approximations["translucent areas over nothing left out"] += leftOut;
}

}  // namespace korvane
