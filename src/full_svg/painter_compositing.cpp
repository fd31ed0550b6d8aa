#include "full_svg/painter_compositing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "full_svg/area_operations.h"
#include "geometry/appendable_box_grid.h"
#include "geometry/fixed_box.h"
#include "geometry/visible_area.h"

namespace korvane {

namespace {

// Over nothing, a piece at least this opaque is drawn in its own colour, a fainter one not.
constexpr double kShownAlpha = 0.5;
// A piece cut from one below that keeps all but this share of its area hides it whole: the
// library's output differs from the input by rounding only.
constexpr double kWholeShare = 1e-12;

struct Piece {
  FixedOutline area;
  StraightColour colour;
  bool approximatedColour = false;
  double size = 0;
  // Covered whole by a later piece: it shows nowhere and cuts nothing.
  bool hidden = false;
};

double AreaOf(const FixedOutline& outline) {
  double sum = 0;
  for (const FixedContour& contour : outline) sum += ClipperLib::Area(contour);
  return std::fabs(sum);
}

FixedBox BoundsOf(const std::vector<PaintedArea>& areas) {
  FixedBox bounds;
  for (const PaintedArea& painted : areas) bounds = Union(bounds, BoundingBox(painted.area));
  return bounds;
}

bool AnyTranslucent(const std::vector<PaintedArea>& areas) {
  return std::any_of(areas.begin(), areas.end(),
                     [](const PaintedArea& painted) { return painted.alpha < 1; });
}

// The picture so far: pieces in painter's order and the grid that finds those under an area.
class Canvas {
 public:
  explicit Canvas(const std::vector<PaintedArea>& areas)
      : grid_(BoundsOf(areas), 2 * areas.size()) {
    pieces_.reserve(2 * areas.size());
  }

  void Paint(PaintedArea painted, const StraightColour& below,
             std::map<std::string, int>& approximations) {
    if (!(painted.alpha > 0)) return;
    const StraightColour source = WithAlpha(painted.colour, painted.alpha);
    if (painted.alpha >= 1)
      return Add(Piece{std::move(painted.area), source, painted.approximatedColour});
    if (!PaintTranslucent(std::move(painted.area), source, painted.approximatedColour, below))
      ++approximations["translucent areas the clipping library could not composite"];
  }

  std::vector<Piece>& Pieces() { return pieces_; }
  const AppendableBoxGrid& Grid() const { return grid_; }

 private:
  void Add(Piece piece) {
    piece.size = AreaOf(piece.area);
    grid_.Add(BoundingBox(piece.area));
    pieces_.push_back(std::move(piece));
  }

  // The pieces below are met from the top down, so each point of the area takes the colour
  // of the piece that shows there; what is left at the bottom lies over nothing. The new
  // pieces share no area, so their order among themselves does not matter. Should the
  // library refuse a cut, the rest of the area counts as lying over nothing and false comes
  // back: the area is still covered once.
  bool PaintTranslucent(FixedOutline remaining, const StraightColour& source, bool approximated,
                        const StraightColour& below) {
    FixedBox box = BoundingBox(remaining);
    grid_.FindOverlapping(box, candidates_);
    std::vector<Piece> added;
    std::vector<std::size_t> covered;
    bool cutAll = true;
    FixedOutline part, rest;
    for (std::size_t index : candidates_) {
      const Piece& under = pieces_[index];
      if (under.hidden || !Overlap(grid_.BoxAt(index), box)) continue;
      if (!IntersectAreas(remaining, under.area, part) ||
          !SubtractAreas(remaining, under.area, rest)) {
        cutAll = false;
        break;
      }
      if (part.empty()) continue;
      if (AreaOf(part) >= under.size * (1 - kWholeShare)) covered.push_back(index);
      added.push_back(Piece{std::move(part), CompositeOver(source, under.colour),
                            approximated || under.approximatedColour});
      remaining.swap(rest);
      if (remaining.empty()) break;
      box = BoundingBox(remaining);
    }
    if (!remaining.empty())
      added.push_back(Piece{std::move(remaining), CompositeOver(source, below), approximated});
    for (std::size_t index : covered) pieces_[index].hidden = true;
    for (Piece& piece : added) Add(std::move(piece));
    return cutAll;
  }

  AppendableBoxGrid grid_;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> candidates_;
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
  Canvas canvas(areas);
  for (PaintedArea& painted : areas) canvas.Paint(std::move(painted), below, approximations);
  std::vector<PaintedArea> picture;
  for (Piece& piece : canvas.Pieces())
    if (!piece.hidden) picture.push_back(Painted(piece));
  return picture;
}

// The layer's pieces overlap where a later opaque area hides an earlier one; each piece loses
// what later pieces cover, so that the layer's alpha can apply to every piece alike.
std::vector<PaintedArea> FlattenAsLayer(std::vector<PaintedArea> areas,
                                        std::map<std::string, int>& approximations) {
  if (areas.size() <= 1) return areas;
  Canvas canvas(areas);
  for (PaintedArea& painted : areas) canvas.Paint(std::move(painted), kNothing, approximations);
  std::vector<Piece>& pieces = canvas.Pieces();
  std::vector<PaintedArea> layer;
  std::vector<std::size_t> overlapping;
  std::vector<const FixedOutline*> later;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    if (pieces[index].hidden) continue;
    canvas.Grid().FindOverlapping(canvas.Grid().BoxAt(index), overlapping);
    later.clear();
    for (std::size_t other : overlapping)
      if (other > index && !pieces[other].hidden) later.push_back(&pieces[other].area);
    if (!later.empty()) {
      FixedOutline visible;
      if (CutAwayCoveredArea(pieces[index].area, later, visible))
        pieces[index].area.swap(visible);
      else
        ++approximations["translucent groups the clipping library could not flatten"];
    }
    if (!pieces[index].area.empty()) layer.push_back(Painted(pieces[index]));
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
