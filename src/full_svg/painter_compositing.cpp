#include "full_svg/painter_compositing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "drawing/svg_loader.h"
#include "full_svg/area_operations.h"
#include "geometry/appendable_box_grid.h"
#include "geometry/area_relation.h"
#include "geometry/box_reduction.h"
#include "geometry/fixed_box.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/parallel_chunks.h"
#include "geometry/visible_area.h"

namespace korvane {

namespace {

// Past the bound, more translucent areas drawn opaque than this send every piece through the
// drawing's hidden-area removal (see CutAwayHiddenParts).
constexpr std::size_t kDrawnOpaqueForRemoval = 256;
// A piece cut by the k opaque pieces above it that meet its box costs about k squared: their
// outlines, all over its box, cross each other there. Past this sum over the pieces, the
// removal's unions, made once per cell, cost less. Translucent strips across each other, 234
// of 300 drawn opaque past the bound: 235 million, 74 s of cutting against 2.3 s through the
// removal; a Tango disc icon with 64 drawn opaque: 4.5 million, 1.7 s against 6.4 s.
constexpr double kOpaqueCutsForRemoval = 16e6;

// Over nothing, a piece at least this opaque is drawn in its own colour, a fainter one not.
constexpr double kShownAlpha = 0.5;

// Telling without a cut whether two outlines share area walks both, far faster than the
// library cuts them: this many points walked count as one point cut.
constexpr std::size_t kPointsWalkedPerPointCut = 64;
// The library's sweep walks the edges a line crosses at each of its stops, so a cut of many
// points costs more per point: about as many more as the square root of the points over this.
constexpr double kPointsCutAtPlainCost = 4096;

// What a cut of so many points costs, in points cut at the plain cost.
std::size_t CutCost(std::size_t points) {
  const double count = static_cast<double>(points);
  return static_cast<std::size_t>(count * (1 + std::sqrt(count / kPointsCutAtPlainCost)));
}

struct Piece {
  FixedOutline area;
  StraightColour colour;
  bool approximatedColour = false;
  // An opaque area: it may lie over pieces below it and hide them there.
  bool coversBelow = false;
  // Cut away whole by later pieces: it shows nowhere.
  bool hidden = false;
  // The pieces one translucent layer was cut into, when none of its cuts was refused, share no
  // area: one nonzero number a layer.
  std::uint32_t run = 0;
  // An opaque piece as it was added, before translucent layers over it took their parts away;
  // empty while it is uncut.
  FixedOutline drawn = {};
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

std::size_t CutBudget(const std::vector<PaintedArea>& areas, const CuttingBound& bound) {
  std::size_t points = 0;
  for (const PaintedArea& painted : areas) points += PointCount(painted.area);
  return bound.basePoints + bound.pointsPerPoint * points;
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

// Outlines reduced to the box of the area they cut, for one cut at a time: what lies outside
// that box cannot change the cut. Kept between cuts, so that their room is reused.
class ReducedClips {
 public:
  const std::vector<const FixedOutline*>& Of(const std::vector<const FixedOutline*>& clips,
                                             const FixedBox& box) {
    if (reduced_.size() < clips.size()) reduced_.resize(clips.size());
    refs_.clear();
    for (std::size_t k = 0; k < clips.size(); ++k) {
      ReduceToBox(*clips[k], box, reduced_[k]);
      if (!reduced_[k].empty()) refs_.push_back(&reduced_[k]);
    }
    return refs_;
  }

 private:
  std::vector<FixedOutline> reduced_;
  std::vector<const FixedOutline*> refs_;
};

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
      : bounds_(BoundsOf(areas)), grid_(bounds_, 2 * areas.size()), cutPointsLeft_(cutPoints) {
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
      cost = TestCost(layer);
      if (cost <= cutPointsLeft_) cost += PlanCuts(layer);
    }
    if (cutPointsLeft_ == 0 || cost > cutPointsLeft_) {
      cutPointsLeft_ = 0;
      drawnOpaque_ += layer.size();
      for (LayerArea& area : layer) {
        ++approximations["translucent areas drawn opaque (too many pieces to composite)"];
        area.source.alpha = 1;
        Add(Piece{std::move(area.area), area.source, area.approximatedColour, true});
      }
      return;
    }
    cutPointsLeft_ -= cost;
    if (PaintTranslucent(layer, below)) return;
    ++approximations["translucent areas the clipping library could not composite"];
    cutEverything_ = false;
  }

  // Cuts from each piece what later pieces cover, so that no two share any area. A piece cut
  // from a translucent area shares none with any other, so only opaque pieces may lie over
  // others: each other piece under one loses what the opaque pieces above it cover, unless
  // one covers it whole, and then the opaque pieces go through the drawing's hidden-area
  // removal among themselves (piles of shapes and long outlines included). Their visible
  // parts would cover the same, but for slivers where the removal rounded. After a cut the
  // library refused, every piece goes through the removal, as it does where most pieces are
  // opaque: its removal of all costs about what that of the opaque ones would. Then, when
  // `removalFollows`, nothing is cut here and false returned.
  bool CutAwayHiddenParts(bool removalFollows) {
    std::vector<std::size_t> opaque, shown;
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
      if (pieces_[index].hidden) continue;
      shown.push_back(index);
      if (pieces_[index].coversBelow) opaque.push_back(index);
    }
    // Hundreds of translucent areas drawn opaque past the bound lie over many pieces, many of
    // them over each: the removal's unions, made once per cell, then cost less than cutting
    // each piece by those above it.
    // What lies under the opaque pieces is found only where the counts leave it open.
    bool mostlyOpaque = 2 * opaque.size() > shown.size() || drawnOpaque_ > kDrawnOpaqueForRemoval;
    std::optional<UnderOpaque> underOpaque;
    if (!mostlyOpaque) {
      underOpaque = FindUnderOpaque(opaque);
      mostlyOpaque = underOpaque->cutCost > kOpaqueCutsForRemoval;
    }
    if (removalFollows && mostlyOpaque) return false;
    if (mostlyOpaque || !cutEverything_ || !CutUnderOpaque(opaque, *underOpaque)) {
      RemoveHiddenParts(shown);
      return true;
    }
    RemoveHiddenParts(opaque);
    return true;
  }

  // The pieces other than opaque ones that lie under an opaque piece, the grid of the opaque
  // pieces' boxes that finds those above each, and what cutting them all would cost.
  struct UnderOpaque {
    AppendableBoxGrid opaqueBoxes;
    std::vector<std::size_t> under;
    double cutCost = 0;
  };

  UnderOpaque FindUnderOpaque(const std::vector<std::size_t>& opaque) const {
    UnderOpaque found{AppendableBoxGrid(bounds_, opaque.size()), {}, 0};
    for (std::size_t index : opaque) found.opaqueBoxes.Add(BoundingBox(pieces_[index].area));
    if (opaque.empty()) return found;
    std::vector<std::size_t> meeting;
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
      if (pieces_[index].hidden || pieces_[index].coversBelow) continue;
      found.opaqueBoxes.FindOverlapping(grid_.BoxAt(index), meeting);
      // In descending order: those above the piece come first.
      const auto below = std::find_if(meeting.begin(), meeting.end(),
                                      [&](std::size_t k) { return opaque[k] < index; });
      const double above = static_cast<double>(below - meeting.begin());
      if (above == 0) continue;
      found.under.push_back(index);
      found.cutCost += above * above;
    }
    return found;
  }

  // False when the library refused a cut: the pieces are then as they were.
  bool CutUnderOpaque(const std::vector<std::size_t>& opaque, const UnderOpaque& underOpaque) {
    const AppendableBoxGrid& opaqueBoxes = underOpaque.opaqueBoxes;
    const std::vector<std::size_t>& under = underOpaque.under;
    std::vector<FixedOutline> visible(under.size());
    std::vector<char> refused(under.size(), 0);
    ForEachChunk(under.size(), MachineThreadCount(), [&](std::size_t begin, std::size_t end) {
      ReducedClips reduced;
      std::vector<std::size_t> above;
      std::vector<const FixedOutline*> hiding;
      for (std::size_t k = begin; k < end; ++k) {
        const Piece& piece = pieces_[under[k]];
        const FixedBox& box = grid_.BoxAt(under[k]);
        opaqueBoxes.FindOverlapping(box, above);
        hiding.clear();
        bool coveredWhole = false;
        for (std::size_t a = 0; a < above.size() && !coveredWhole; ++a) {
          const std::size_t over = opaque[above[a]];
          if (over < under[k]) break;
          const AreaRelation relation =
              RelateAreas(piece.area, box, pieces_[over].area, opaqueBoxes.BoxAt(above[a]));
          coveredWhole = relation == AreaRelation::kFirstInside;
          if (relation != AreaRelation::kApart) hiding.push_back(&pieces_[over].area);
        }
        if (coveredWhole)
          visible[k].clear();
        else if (hiding.empty())
          visible[k] = piece.area;
        else
          refused[k] = !CutAwayCoveredArea(piece.area, reduced.Of(hiding, box), visible[k]);
      }
    });
    if (std::find(refused.begin(), refused.end(), 1) != refused.end()) return false;
    for (std::size_t k = 0; k < under.size(); ++k) {
      Piece& piece = pieces_[under[k]];
      piece.area.swap(visible[k]);
      piece.hidden = piece.area.empty();
    }
    return true;
  }

  // The drawing's own hidden-area removal on the pieces, which must be all that may overlap
  // each other.
  void RemoveHiddenParts(const std::vector<std::size_t>& indices) {
    if (indices.size() < 2) return;
    SvgLoader removal;
    for (std::size_t index : indices) removal.AddShape(pieces_[index].area, kDirectColourBase);
    RemoveHiddenAreas(removal);
    for (std::size_t k = 0; k < indices.size(); ++k) {
      Piece& piece = pieces_[indices[k]];
      piece.area.clear();
      OutlineToFixed(removal.shapes[k].outline, piece.area);
      piece.hidden = piece.area.empty();
    }
  }

  std::vector<Piece>& Pieces() { return pieces_; }

 private:
  // A piece under the layer and one of the layer's areas that meets it.
  struct Cut {
    std::size_t piece, area;
    AreaRelation relation;
  };

  void Add(Piece piece) {
    grid_.Add(BoundingBox(piece.area));
    pieces_.push_back(std::move(piece));
  }

  // What telling how the layer's areas and the pieces under them lie costs, in points cut:
  // each pair whose boxes meet has both outlines walked.
  std::size_t TestCost(const std::vector<LayerArea>& layer) const {
    std::size_t walked = 0;
    for (std::size_t index : candidates_) {
      if (pieces_[index].hidden) continue;
      const std::size_t piecePoints = PointCount(pieces_[index].area);
      for (const LayerArea& area : layer)
        if (Overlap(area.box, grid_.BoxAt(index))) walked += piecePoints + area.points;
    }
    return walked / kPointsWalkedPerPointCut;
  }

  // Which of the layer's areas meet each piece under it, and how, in the candidates' order;
  // returns the points PaintTranslucent hands the library: for each pair that only a cut can
  // tell, both outlines reduced to their common box, and for each area not covered whole,
  // its outline and those of the pieces under it reduced to its box. Cutting what the layer
  // covers from the pieces under it costs far less: most are covered whole, or by one area.
  std::size_t PlanCuts(const std::vector<LayerArea>& layer) {
    cuts_.clear();
    std::size_t cost = 0;
    std::vector<std::size_t> underPoints(layer.size(), 0);
    std::vector<bool> areaWhole(layer.size(), false);
    for (std::size_t index : candidates_) {
      if (pieces_[index].hidden) continue;
      const FixedOutline& piece = pieces_[index].area;
      const FixedBox& pieceBox = grid_.BoxAt(index);
      for (std::size_t k = 0; k < layer.size(); ++k) {
        const AreaRelation relation = RelateAreas(piece, pieceBox, layer[k].area, layer[k].box);
        if (relation == AreaRelation::kApart) continue;
        cuts_.push_back(Cut{index, k, relation});
        areaWhole[k] = areaWhole[k] || relation == AreaRelation::kSecondInside;
        underPoints[k] += ReducedPointCount(piece, layer[k].box);
        if (relation != AreaRelation::kUnknown) continue;
        const FixedBox common = Intersection(pieceBox, layer[k].box);
        cost +=
            CutCost(ReducedPointCount(piece, common) + ReducedPointCount(layer[k].area, common));
      }
    }
    for (std::size_t k = 0; k < layer.size(); ++k)
      if (underPoints[k] > 0 && !areaWhole[k]) cost += CutCost(layer[k].points + underPoints[k]);
    return cost;
  }

  // The part of the piece the area covers.
  bool CoveredPart(const Cut& cut, const FixedOutline& piece, const FixedOutline& area,
                   const FixedBox& areaBox, FixedOutline& inside) {
    switch (cut.relation) {
      case AreaRelation::kFirstInside:
        inside = piece;
        return true;
      case AreaRelation::kSecondInside:
        inside = area;
        return true;
      case AreaRelation::kApart:
        inside.clear();
        return true;
      case AreaRelation::kUnknown:
        break;
    }
    const FixedBox common = Intersection(grid_.BoxAt(cut.piece), areaBox);
    ReduceToBox(piece, common, reducedPiece_);
    ReduceToBox(area, common, reducedArea_);
    return IntersectAreas(reducedPiece_, reducedArea_, inside);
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
    for (auto cut = cuts_.begin(); cut != cuts_.end();) {
      const std::size_t index = cut->piece;
      const Piece& piece = pieces_[index];
      covering.clear();
      double coveredSize = 0;
      for (; cut != cuts_.end() && cut->piece == index; ++cut) {
        LayerArea& area = layer[cut->area];
        if (!CoveredPart(*cut, piece.area, area.area, area.box, inside)) {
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
        if (hiding.empty() || !CutAwayCoveredArea(inside, reduced_.Of(hiding, partBox), shown)) {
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
          !CutAwayCoveredArea(piece.area, reduced_.Of(covering, grid_.BoxAt(index)), rest)) {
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
      else if (!CutAwayCoveredArea(area.area, reduced_.Of(area.under, area.box), bare))
        cutAll = false;
      if (!bare.empty())
        added.push_back(
            Piece{std::move(bare), CompositeOver(area.source, below), area.approximatedColour});
    }
    for (auto& [index, rest] : kept) {
      if (pieces_[index].coversBelow && pieces_[index].drawn.empty())
        pieces_[index].drawn.swap(pieces_[index].area);
      pieces_[index].area.swap(rest);
      if (pieces_[index].area.empty())
        pieces_[index].hidden = true;
      else
        grid_.Narrow(index, BoundingBox(pieces_[index].area));
    }
    ++runs_;
    for (Piece& piece : added) {
      if (cutAll) piece.run = runs_;
      Add(std::move(piece));
    }
    return cutAll;
  }

  FixedBox bounds_;
  AppendableBoxGrid grid_;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> candidates_;
  std::vector<Cut> cuts_;
  // No cut was refused: only opaque pieces lie over others.
  bool cutEverything_ = true;
  // Translucent areas drawn opaque past the bound.
  std::size_t drawnOpaque_ = 0;
  // Translucent layers painted.
  std::uint32_t runs_ = 0;
  FixedOutline reducedPiece_, reducedArea_;
  ReducedClips reduced_;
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

// The removal cuts each piece by every later one over it, and the pieces of translucent
// layers that split each other (rings of gradient bands across rings, tiled clones of one
// glow) lie under many of them once the cut bound is past: 3,936 areas handed over as 76,685
// pieces took 28 s of processor time there, 7,520 areas as 59,824 pieces 21 s, where 1,000
// crossing strips, 6,085 pieces, take 6 s. Past this many pieces (and a floor for small
// drawings), compositing is given up.
constexpr std::size_t kRemovalPiecesPerArea = 4;
constexpr std::size_t kRemovalPiecesAtLeast = 16384;

std::size_t RemovalPieceBound(std::size_t areas) {
  return kRemovalPiecesAtLeast + kRemovalPiecesPerArea * areas;
}

// Past the removal's piece bound, each translucent area is composited over the page alone, as if
// nothing lay below it, and the drawing goes to the removal as an opaque one does: what
// other translucent areas and opaque ones it lies over no longer show through it.
std::vector<PaintedArea> OverThePageAlone(std::vector<PaintedArea> areas,
                                          const StraightColour& below,
                                          std::map<std::string, int>& approximations) {
  int alone = 0;
  auto kept = std::remove_if(areas.begin(), areas.end(), [&](PaintedArea& painted) {
    if (painted.alpha >= 1) return false;
    if (!(painted.alpha > 0)) return true;
    ++alone;
    const StraightColour over = CompositeOver(WithAlpha(painted.colour, painted.alpha), below);
    painted.colour = RoundedColour(over);
    painted.alpha = over.alpha;
    return false;
  });
  areas.erase(kept, areas.end());
  if (alone > 0)
    approximations["translucent areas composited over the page alone (too many pieces)"] += alone;
  return areas;
}

PaintedArea Painted(Piece& piece) {
  return PaintedArea{std::move(piece.area), RoundedColour(piece.colour), piece.colour.alpha,
                     piece.approximatedColour};
}

std::vector<PaintedArea> ShownPieces(Canvas& canvas) {
  std::vector<PaintedArea> picture;
  for (Piece& piece : canvas.Pieces())
    if (!piece.hidden) picture.push_back(Painted(piece));
  return picture;
}

// For hidden-area removal of every piece: each opaque one as it was drawn, before translucent
// layers took their parts away, since the pieces those layers were cut into lie over those
// parts and cut them away again. The removal then sees the drawing's own outlines, as it does
// without translucency: a rectangle under a translucent emblem stays a convex area that
// hides whatever lies under it whole, where its rest, holed by the emblem, hides nothing
// whole and leaves every shape below to be cut by all those above. A piece cut from a
// translucent area keeps its rest: a pile of them would otherwise each overlap all the
// pieces later layers cut over it. The pieces of one layer come as a run, which the removal
// cuts below as one shape.
std::vector<PaintedArea> DrawnPieces(Canvas& canvas) {
  std::vector<PaintedArea> picture;
  for (Piece& piece : canvas.Pieces()) {
    if (!piece.drawn.empty()) {
      piece.area.swap(piece.drawn);
      piece.hidden = false;
    }
    if (piece.hidden) continue;
    picture.push_back(Painted(piece));
    picture.back().layer = piece.run;
  }
  return picture;
}

}  // namespace

CompositedPicture CompositeInPaintersOrder(std::vector<PaintedArea> areas,
                                           const StraightColour& below,
                                           std::map<std::string, int>& approximations,
                                           const CuttingBound& bound) {
  if (!AnyTranslucent(areas)) return CompositedPicture{std::move(areas), false};
  // Painting moves the areas into the canvas; past the removal's piece bound they are drawn
  // again as they came.
  std::vector<PaintedArea> drawn = areas;
  std::map<std::string, int> painted;
  Canvas canvas(areas, CutBudget(areas, bound));
  PaintAll(areas, canvas, below, painted);
  const bool shareNoArea = canvas.CutAwayHiddenParts(true);
  std::vector<PaintedArea> pieces = shareNoArea ? ShownPieces(canvas) : DrawnPieces(canvas);
  if (!shareNoArea && pieces.size() > RemovalPieceBound(drawn.size()))
    return CompositedPicture{OverThePageAlone(std::move(drawn), below, approximations), false};
  for (const auto& [why, count] : painted) approximations[why] += count;
  return CompositedPicture{std::move(pieces), shareNoArea};
}

std::vector<PaintedArea> FlattenAsLayer(std::vector<PaintedArea> areas,
                                        std::map<std::string, int>& approximations) {
  if (areas.size() <= 1) return areas;
  Canvas canvas(areas, CutBudget(areas, CuttingBound{}));
  PaintAll(areas, canvas, kNothing, approximations);
  canvas.CutAwayHiddenParts(false);
  return ShownPieces(canvas);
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
