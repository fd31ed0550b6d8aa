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
constexpr std::size_t kBaseCutPoints = 3000000;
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

// One translucent area of a layer being painted, with the pieces found under it.
struct LayerArea {
  FixedOutline area;
  StraightColour source;
  bool approximatedColour = false;
  FixedBox box;
  std::size_t points = 0;
  std::vector<const FixedOutline*> under;
  // The area's size, and how much of it the parts over pieces below fill (they share no area).
  double size = 0;
  double shownSize = 0;
};

// The picture so far: pieces in painter's order and the grid that finds those under an area.
// Pieces cut from translucent areas share no area with any other piece; only an opaque area
// (and one drawn opaque for want of budget) may lie over pieces below it, which it hides.
class Canvas {
 public:
  Canvas(const std::vector<PaintedArea>& areas, std::size_t cutPoints)
      : grid_(BoundsOf(areas), 2 * areas.size()), cutPointsLeft_(cutPoints) {
    pieces_.reserve(2 * areas.size());
  }

  // Paints the areas of one layer: an opaque area alone, or translucent areas that share no
  // area with each other (the bands of one gradient, the pieces of a flattened group), which
  // cut each piece below them at once.
  void Paint(std::vector<PaintedArea>::iterator first, std::vector<PaintedArea>::iterator last,
             const StraightColour& below, std::map<std::string, int>& approximations) {
    if (first->alpha >= 1)
      return Add(Piece{std::move(first->area), WithAlpha(first->colour, 1),
                       first->approximatedColour, true});
    std::vector<LayerArea> layer;
    FixedBox box;
    for (auto painted = first; painted != last; ++painted) {
      if (!(painted->alpha > 0)) continue;
      LayerArea& added = layer.emplace_back();
      added.area = std::move(painted->area);
      added.source = WithAlpha(painted->colour, painted->alpha);
      added.approximatedColour = painted->approximatedColour;
      added.box = BoundingBox(added.area);
      added.points = PointCount(added.area);
      added.size = AreaOf(added.area);
      box = Union(box, added.box);
    }
    if (layer.empty()) return;
    std::size_t cost = 0;
    if (cutPointsLeft_ > 0) {
      grid_.FindOverlapping(box, candidates_);
      cost = CutCost(layer);
    }
    if (cutPointsLeft_ == 0 || cost > cutPointsLeft_) {
      cutPointsLeft_ = 0;
      for (LayerArea& area : layer) {
        ++approximations["translucent areas drawn opaque (too many pieces to composite)"];
        area.source.alpha = 1;
        Add(Piece{std::move(area.area), area.source, area.approximatedColour, true});
      }
      return;
    }
    cutPointsLeft_ -= cost;
    if (!PaintTranslucent(layer, below))
      ++approximations["translucent areas the clipping library could not composite"];
  }

  std::vector<Piece>& Pieces() { return pieces_; }
  const AppendableBoxGrid& Grid() const { return grid_; }

 private:
  void Add(Piece piece) {
    grid_.Add(BoundingBox(piece.area));
    pieces_.push_back(std::move(piece));
  }

  // The points the library is handed to cut the layer's areas against the pieces under them.
  std::size_t CutCost(const std::vector<LayerArea>& layer) const {
    std::size_t cost = 0;
    for (std::size_t index : candidates_) {
      if (pieces_[index].hidden) continue;
      const std::size_t piecePoints = PointCount(pieces_[index].area);
      for (const LayerArea& area : layer)
        if (Overlap(area.box, grid_.BoxAt(index))) cost += piecePoints + area.points;
    }
    return cost;
  }

  // Each piece under the layer (the candidates, from the top down) gives the part of it each
  // area covers, less what opaque pieces above it hide there, in the colour the area
  // composites to over it; what the pieces leave of an area lies over nothing. The piece
  // keeps what lies outside the layer, so that pieces under translucency stay as many as the
  // regions of the picture there, not as many as were ever cut. False when the library
  // refused a cut: the piece is then left as it was (the new pieces lie above it), and a
  // part the library would not cut is drawn whole.
  bool PaintTranslucent(std::vector<LayerArea>& layer, const StraightColour& below) {
    std::vector<Piece> added;
    std::vector<std::size_t> opaqueAbove;
    std::vector<const FixedOutline*> hiding, covering;
    std::vector<std::pair<std::size_t, FixedOutline>> kept;
    bool cutAll = true;
    FixedOutline inside, shown;
    for (std::size_t index : candidates_) {
      const Piece& piece = pieces_[index];
      if (piece.hidden) continue;
      covering.clear();
      double coveredSize = 0;
      for (LayerArea& area : layer) {
        if (!Overlap(area.box, grid_.BoxAt(index))) continue;
        if (!IntersectAreas(piece.area, area.area, inside)) {
          cutAll = false;
          continue;
        }
        if (inside.empty()) continue;
        coveredSize += AreaOf(inside);
        // The piece whole, not the part covered, says what lies under the area: parts meet
        // only up to the library's rounding, and slivers between them would lie over nothing.
        area.under.push_back(&piece.area);
        covering.push_back(&area.area);
        const FixedBox partBox = BoundingBox(inside);
        hiding.clear();
        for (std::size_t above : opaqueAbove)
          if (Overlap(grid_.BoxAt(above), partBox)) hiding.push_back(&pieces_[above].area);
        if (hiding.empty() || !CutAwayCoveredArea(inside, hiding, shown)) {
          cutAll = cutAll && hiding.empty();
          shown.swap(inside);
        }
        if (shown.empty()) continue;
        area.shownSize += AreaOf(shown);
        added.push_back(Piece{std::move(shown), CompositeOver(area.source, piece.colour),
                              area.approximatedColour || piece.approximatedColour, false});
      }
      if (covering.empty()) continue;
      if (piece.coversBelow) opaqueAbove.push_back(index);
      FixedOutline rest;
      // A piece the layer covers whole needs no cut to say so.
      if (coveredSize < AreaOf(piece.area) * (1 - kWholeShare) &&
          !CutAwayCoveredArea(piece.area, covering, rest)) {
        cutAll = false;
        continue;
      }
      kept.emplace_back(index, std::move(rest));
    }
    for (LayerArea& area : layer) {
      // An area its parts fill whole lies over nothing nowhere, and needs no cut to say so.
      if (area.shownSize >= area.size * (1 - kWholeShare)) continue;
      FixedOutline bare;
      if (area.under.empty())
        bare = std::move(area.area);
      else if (!CutAwayCoveredArea(area.area, area.under, bare))
        cutAll = false;
      if (!bare.empty())
        added.push_back(
            Piece{std::move(bare), CompositeOver(area.source, below), area.approximatedColour});
    }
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

// Paints the areas layer by layer: a run of translucent areas of one nonzero layer at once.
void PaintAll(std::vector<PaintedArea>& areas, Canvas& canvas, const StraightColour& below,
              std::map<std::string, int>& approximations) {
  for (auto first = areas.begin(); first != areas.end();) {
    auto last = first + 1;
    if (first->alpha < 1 && first->layer != 0)
      while (last != areas.end() && last->layer == first->layer && last->alpha < 1) ++last;
    if (first->alpha > 0) canvas.Paint(first, last, below, approximations);
    first = last;
  }
}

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
  PaintAll(areas, canvas, below, approximations);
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
  PaintAll(areas, canvas, kNothing, approximations);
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
