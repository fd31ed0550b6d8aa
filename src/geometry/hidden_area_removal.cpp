#include "geometry/hidden_area_removal.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/box_grid.h"
#include "geometry/clipping.h"
#include "geometry/convex_area.h"
#include "geometry/covered_layers.h"
#include "geometry/fixed_box.h"
#include "geometry/nonzero_area.h"
#include "geometry/outline_pieces.h"
#include "geometry/parallel_chunks.h"
#include "geometry/removal_cells.h"
#include "geometry/visible_area.h"

namespace korvane {

namespace {

// Shapes in runs that share no area: a run covers what lies below it as one shape, and none
// of its shapes is cut by another of it. Without runs every shape is a group of its own.
struct ShapeGroups {
  // Group g holds shapes starts[g] .. starts[g + 1] - 1; the last entry is the shape count.
  std::vector<std::size_t> starts;
  std::vector<std::size_t> groupOf;  // for each shape

  std::size_t Count() const { return starts.size() - 1; }
  std::size_t Size(std::size_t group) const { return starts[group + 1] - starts[group]; }
};

ShapeGroups GroupShapes(const std::vector<Shape>& shapes) {
  ShapeGroups groups;
  groups.groupOf.resize(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const bool joins =
        i > 0 && shapes[i].disjointRun != 0 && shapes[i].disjointRun == shapes[i - 1].disjointRun;
    if (!joins) groups.starts.push_back(i);
    groups.groupOf[i] = groups.starts.size() - 1;
  }
  groups.starts.push_back(shapes.size());
  return groups;
}

// Each group's nonzero area in normalised form with its bounds, made once and shared by
// every shape below it. No area where the library refused the group.
struct CoveringShapes {
  ShapeGroups groups;
  // Each shape's outline on the fixed-point grid, which its own cut starts from again.
  std::vector<FixedOutline> outlines;
  // Each shape's own nonzero area, for the shapes of groups of more than one; a group's area
  // is their union. Absent where the library refused the shape.
  std::vector<std::optional<FixedOutline>> memberAreas;
  // The rest by group.
  std::vector<std::optional<FixedOutline>> areas;
  // Moved into the grid once it is built; read there after that, from the one copy.
  std::vector<FixedBox> boxes;
  // Areas that are one convex contour, so that containment in them is a vertex test.
  std::vector<char> convex;
  // For each group, the latest other group that dominates it (its area holds this one's, and
  // is larger or, for equal areas, later); 0 for none, since the first group covers nothing.
  // A subject below the dominating group loses this one's area to it anyway.
  std::vector<std::size_t> dominatedBy;
  // Every shape below a refused group counts as a failed cut, as it would if the raw outline
  // had been handed to the library as a clip: groups 0 .. refusedBelow - 1.
  std::size_t refusedBelow = 0;
};

// The union of the group's shapes' areas; absent when the library refused one of them.
std::optional<FixedOutline> UniteMembers(const CoveringShapes& covering, std::size_t group) {
  std::vector<const FixedOutline*> members;
  for (std::size_t i = covering.groups.starts[group]; i < covering.groups.starts[group + 1]; ++i) {
    if (!covering.memberAreas[i]) return std::nullopt;
    members.push_back(&*covering.memberAreas[i]);
  }
  FixedOutline united;
  if (!Clip(ClipOperation{ClipperLib::ctUnion}, members, {}, united)) return std::nullopt;
  return united;
}

// The first group covers nothing, so it gets neither area nor bounds. Every shape below the
// last group is cut from its fixed-point outline and gets its outline back from the cut, so
// its own is freed as soon as it is copied: a large drawing would otherwise hold both.
CoveringShapes NormaliseCoveringShapes(std::vector<Shape>& shapes, unsigned threads) {
  CoveringShapes covering;
  covering.groups = GroupShapes(shapes);
  const ShapeGroups& groups = covering.groups;
  const std::size_t count = groups.Count();
  covering.areas.resize(count);
  covering.boxes.resize(count);
  covering.convex.resize(count, 0);
  covering.outlines.resize(shapes.size());
  covering.memberAreas.resize(shapes.size());
  const std::size_t firstUncut = groups.starts[count - 1];
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      OutlineToFixed(shapes[i].outline, covering.outlines[i]);
      if (i < firstUncut) Outline().swap(shapes[i].outline);
      if (groups.Size(groups.groupOf[i]) == 1) continue;
      FixedOutline normalised;
      if (NormaliseNonZero(covering.outlines[i], normalised))
        covering.memberAreas[i] = std::move(normalised);
    }
  });
  ForEachChunk(count - 1, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t g = begin + 1; g <= end; ++g) {
      std::optional<FixedOutline> area;
      if (groups.Size(g) > 1) {
        area = UniteMembers(covering, g);
      } else {
        FixedOutline normalised;
        if (NormaliseNonZero(covering.outlines[groups.starts[g]], normalised))
          area = std::move(normalised);
      }
      if (!area) continue;
      covering.boxes[g] = BoundingBox(*area);
      covering.convex[g] = IsConvexArea(*area);
      covering.areas[g] = std::move(area);
    }
  });
  for (std::size_t g = count; g-- > 1;)
    if (!covering.areas[g]) {
      covering.refusedBelow = g;
      break;
    }
  return covering;
}

// A large drawing's areas and outlines are many small blocks, which take one thread a while
// to free; each thread frees those of its own range.
void ReleaseCoveringShapes(CoveringShapes& covering, unsigned threads) {
  ForEachChunk(covering.areas.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t g = begin; g < end; ++g) covering.areas[g].reset();
  });
  ForEachChunk(covering.outlines.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      covering.memberAreas[i].reset();
      FixedOutline().swap(covering.outlines[i]);
    }
  });
}

bool Holds(const FixedBox& outer, const FixedBox& inner) {
  return outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY &&
         inner.maxY <= outer.maxY;
}

// True when shape k's area is convex and holds the outline whole.
bool ConvexAreaHolds(const CoveringShapes& covering, const BoxGrid& grid, std::size_t k,
                     const FixedOutline& outline, const FixedBox& box) {
  return covering.convex[k] && Holds(grid.BoxAt(k), box) &&
         HoldsAllVertices((*covering.areas[k])[0], outline);
}

// A shape that dominates another lies near it in the lists of the cells they share; looking
// that far and no further keeps the search short in a pile-up, and a dominating shape missed
// only leaves one more clip.
constexpr std::ptrdiff_t kDominanceWindow = 64;

// Only a convex area whose box holds the box can dominate it, and the flags, unlike the boxes,
// mostly stay in the cache: the others are passed over before their boxes are read.
void FindNearbyHolding(const CoveringShapes& covering, const BoxGrid& grid, const FixedBox& box,
                       std::size_t index, std::vector<BoxGrid::Bucket>& buckets,
                       std::vector<std::size_t>& found) {
  found.clear();
  grid.BucketsMeeting(box, buckets);
  for (const BoxGrid::Bucket& bucket : buckets) {
    const std::size_t* middle = std::lower_bound(bucket.begin, bucket.end, index);
    const std::size_t* first = middle - std::min(kDominanceWindow, middle - bucket.begin);
    const std::size_t* last = middle + std::min(kDominanceWindow, bucket.end - middle);
    for (const std::size_t* entry = first; entry != last; ++entry)
      if (covering.convex[*entry] && Holds(grid.BoxAt(*entry), box)) found.push_back(*entry);
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

// Piled-up shapes would each be cut by hundreds of overlapping later ones; most of those lie
// inside a larger convex shape that is a clip of the same subjects, and leaving them out
// leaves the union of the clips, and so every cut area, exactly as it was.
void FindDominatingShapes(CoveringShapes& covering, const BoxGrid& grid, unsigned threads) {
  const std::size_t count = covering.areas.size();
  covering.dominatedBy.assign(count, 0);
  ForEachChunk(count - 1, threads, [&](std::size_t begin, std::size_t end) {
    std::vector<std::size_t> holding;
    std::vector<BoxGrid::Bucket> buckets;
    for (std::size_t j = begin + 1; j <= end; ++j) {
      if (!covering.areas[j]) continue;
      const FixedOutline& area = *covering.areas[j];
      const FixedBox& box = grid.BoxAt(j);
      FindNearbyHolding(covering, grid, box, j, buckets, holding);
      for (auto k = holding.rbegin(); k != holding.rend(); ++k) {
        if (*k == j || !ConvexAreaHolds(covering, grid, *k, area, box)) continue;
        // Equal areas hold each other; only the later one may stand for both.
        if (*k < j && ConvexAreaHolds(covering, grid, j, *covering.areas[*k], grid.BoxAt(*k)))
          continue;
        covering.dominatedBy[j] = *k;
        break;
      }
    }
  });
}

// The clips that decide the subject's cut: the one later convex area that hides it whole,
// if there is one (then true), else every candidate that no other later shape dominates.
bool ChooseClips(const CoveringShapes& covering, const BoxGrid& grid, std::size_t index,
                 const FixedOutline& subject, const FixedBox& box,
                 const std::vector<std::size_t>& candidates,
                 std::vector<const FixedOutline*>& clips) {
  clips.clear();
  for (std::size_t j : candidates)
    if (ConvexAreaHolds(covering, grid, j, subject, box)) {
      clips.push_back(&*covering.areas[j]);
      return true;
    }
  for (std::size_t j : candidates)
    if (covering.dominatedBy[j] <= index) clips.push_back(&*covering.areas[j]);
  return false;
}

// Where a cell holds many later shapes, the ones beyond the next few come as the union of
// their areas within the cell; those unions go to the clips as well.
struct CutWork {
  std::vector<BoxGrid::Bucket> buckets;
  std::vector<std::size_t> candidates;
  std::vector<const FixedOutline*> unions;
  std::vector<const FixedOutline*> clips;
};

void FindCandidates(const BoxGrid& grid, const CoveredLayers& layers, const FixedBox& box,
                    std::size_t index, CutWork& work) {
  work.candidates.clear();
  work.unions.clear();
  grid.BucketsMeeting(box, work.buckets);
  for (const BoxGrid::Bucket& bucket : work.buckets) {
    const std::size_t* first = std::upper_bound(bucket.begin, bucket.end, index);
    const CoveredLayers::Split split = layers.SplitAt(bucket, first);
    for (const std::size_t* entry = first; entry != split.individualEnd; ++entry)
      if (Overlap(grid.BoxAt(*entry), box)) work.candidates.push_back(*entry);
    if (split.rest != nullptr) work.unions.push_back(split.rest);
  }
  std::sort(work.candidates.begin(), work.candidates.end());
  work.candidates.erase(std::unique(work.candidates.begin(), work.candidates.end()),
                        work.candidates.end());
}

// Replaces the subject's outline by what the later groups leave of it. Only later groups
// whose bounds meet the subject's can take anything away, and the union of the others'
// areas is disjoint from the subject, so leaving them out leaves the area as it is. Every
// outline comes from the library, with no clip as its own normalised area, so every cut
// outline lies on the fixed-point grid alike.
void CutSubject(Shape& subject, std::size_t index, CoveringShapes& covering, const BoxGrid& grid,
                const CoveredLayers& layers, CutWork& work) {
  const FixedOutline& fixed = covering.outlines[index];
  const std::size_t group = covering.groups.groupOf[index];
  const std::optional<FixedOutline>& ownArea =
      covering.groups.Size(group) == 1 ? covering.areas[group] : covering.memberAreas[index];
  FixedOutline visible;
  const FixedOutline* result = &visible;
  if (group >= covering.refusedBelow) {
    const FixedBox box = BoundingBox(fixed);
    FindCandidates(grid, layers, box, group, work);
    // One convex area hiding the subject whole is enough; otherwise the unions cut too.
    if (!ChooseClips(covering, grid, group, fixed, box, work.candidates, work.clips))
      work.clips.insert(work.clips.end(), work.unions.begin(), work.unions.end());
    // With nothing to cut, the library's difference is its nonzero union of the subject alone,
    // which the subject's area as a clip already is.
    if (work.clips.empty() && ownArea)
      result = &*ownArea;
    else
      CutAwayCoveredArea(fixed, work.clips, visible);
  }
  OutlineFromFixed(subject.outline, *result);
  // Nothing reads a subject's fixed-point outline after its own cut.
  FixedOutline().swap(covering.outlines[index]);
}

// The last shape is filled by the odd rule but cuts the shapes below it by the nonzero rule;
// where the two differ, the area it cut would show neither it nor what lay below, so it is
// filled by its nonzero area, exactly what it cut.
void FillLastShapeByItsCut(Shape& last, const FixedOutline& cut) {
  FixedOutline fixed;
  OutlineToFixed(last.outline, fixed);
  if (NonZeroAreaExceedsOddArea(fixed)) OutlineFromFixed(last.outline, cut);
}

// A shape alone in the drawing cuts nothing, but is filled by the same rule as the last
// shape of a larger drawing, so a path looks the same whatever stands below it.
void FillLoneShapeByItsNonZeroArea(Shape& lone) {
  FixedOutline fixed, area;
  OutlineToFixed(lone.outline, fixed);
  if (NonZeroAreaExceedsOddArea(fixed) && NormaliseNonZero(fixed, area))
    OutlineFromFixed(lone.outline, area);
}

// How the last shape is filled: by its nonzero area where that differs from its odd area and
// by its own outline elsewhere (so that a drawing's last shape keeps its bytes), or by its
// nonzero area always, which is the same area with one clipping fewer.
enum class LastShapeFill { kOutlineWhereRulesAgree, kNonZeroArea };

// Two or more shapes, each cut by the groups after its own.
void CutEveryShape(std::vector<Shape>& shapes, unsigned threads,
                   LastShapeFill lastFill = LastShapeFill::kOutlineWhereRulesAgree) {
  CoveringShapes covering = NormaliseCoveringShapes(shapes, threads);
  const BoxGrid grid(std::move(covering.boxes));
  FindDominatingShapes(covering, grid, threads);
  const CoveredLayers layers(grid, covering.areas, threads);

  // Each subject depends only on its own outline and the uncut areas of later groups, so
  // subjects are cut in any order, each written only by the thread that cuts it.
  const ShapeGroups& groups = covering.groups;
  const std::size_t lastGroup = groups.Count() - 1;
  ForEachChunk(groups.starts[lastGroup], threads, [&](std::size_t begin, std::size_t end) {
    CutWork work;
    for (std::size_t i = begin; i < end; ++i)
      CutSubject(shapes[i], i, covering, grid, layers, work);
  });
  if (groups.Size(lastGroup) > 1) {
    // Nothing lies over the last run: each of its shapes is its own area.
    for (std::size_t i = groups.starts[lastGroup]; i < shapes.size(); ++i)
      if (covering.memberAreas[i]) OutlineFromFixed(shapes[i].outline, *covering.memberAreas[i]);
  } else if (covering.areas.back()) {
    if (lastFill == LastShapeFill::kNonZeroArea)
      OutlineFromFixed(shapes.back().outline, *covering.areas.back());
    else
      FillLastShapeByItsCut(shapes.back(), *covering.areas.back());
  }
  ReleaseCoveringShapes(covering, threads);
}

// The library's time on a piece grows with its points times the edges on one line across it,
// so the pieces it checks are kept smaller than the tessellator's.
constexpr std::size_t kLonePieceVertices = 128;

// A part alone in its cell is filled by its nonzero area, as a lone shape is; a long one is
// cut into pieces first, each keeping every point's winding, so that the library sees a
// few points at a time.
void FillLonePart(const FixedOutline& part, std::vector<Outline>& visible, unsigned threads) {
  std::vector<FixedOutline> pieces;
  if (IsLongOutline(part)) {
    // Each piece is within the bound on crossings where the whole may be far beyond it.
    RefuseCrossingsBeyondBound({&part}, {});
    CutIntoPieces(part, pieces, PieceRule::kKeepWindings, kLonePieceVertices);
  } else
    pieces.push_back(part);
  std::vector<Outline> filled(pieces.size());
  ForEachChunk(pieces.size(), threads, [&](std::size_t begin, std::size_t end) {
    FixedOutline area;
    for (std::size_t k = begin; k < end; ++k)
      OutlineFromFixed(filled[k], NormaliseNonZero(pieces[k], area) ? area : pieces[k]);
  });
  for (Outline& piece : filled)
    if (!piece.empty()) visible.push_back(std::move(piece));
}

// A cell's parts are cut against each other as a drawing of their own: parts in other cells
// share no area with them. The last part of a cell has nothing over it, like the last shape.
// Each part's visible area comes in one or more pieces; parts keep their shapes' runs.
void CutCell(const RemovalCell& cell, const std::vector<std::uint32_t>& runs,
             std::vector<std::vector<Outline>>& visible, unsigned threads) {
  visible.assign(cell.parts.size(), {});
  if (cell.parts.size() == 1) return FillLonePart(cell.parts.front(), visible.front(), threads);
  std::vector<Shape> shapes(cell.parts.size());
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    OutlineFromFixed(shapes[k].outline, cell.parts[k]);
    shapes[k].disjointRun = runs[cell.owners[k]];
  }
  CutEveryShape(shapes, threads, LastShapeFill::kNonZeroArea);
  for (std::size_t k = 0; k < shapes.size(); ++k)
    if (!shapes[k].outline.empty()) visible[k].push_back(std::move(shapes[k].outline));
}

// Cells with more parts than this, or a long part alone, are cut one after another on all
// threads; the others share the threads, one cell to a thread.
constexpr std::size_t kPartsForAllThreads = 4096;

bool NeedsAllThreads(const RemovalCell& cell) {
  return cell.parts.size() > kPartsForAllThreads ||
         (cell.parts.size() == 1 && IsLongOutline(cell.parts.front()));
}

// Each shape's visible pieces, cell after cell, become its outline; a shape of more than one
// piece says where each begins.
void GatherVisiblePieces(const std::vector<RemovalCell>& cells,
                         std::vector<std::vector<std::vector<Outline>>>& visible,
                         std::vector<Shape>& shapes) {
  for (Shape& shape : shapes) {
    shape.outline.clear();
    shape.pieceStarts.clear();
  }
  for (std::size_t c = 0; c < cells.size(); ++c)
    for (std::size_t k = 0; k < cells[c].parts.size(); ++k) {
      Shape& shape = shapes[cells[c].owners[k]];
      for (Outline& piece : visible[c][k]) {
        shape.pieceStarts.push_back(shape.outline.size());
        for (Contour& contour : piece) shape.outline.push_back(std::move(contour));
      }
    }
  for (Shape& shape : shapes)
    if (shape.pieceStarts.size() == 1) shape.pieceStarts.clear();
}

// Every shape is cut into its parts in the cells, each cell is cut as a drawing of its own,
// and each shape gets its visible pieces back, to be triangulated one by one.
void CutEveryShapeByCells(std::vector<Shape>& shapes, unsigned threads) {
  std::vector<FixedOutline> fixed(shapes.size());
  std::vector<std::uint32_t> runs(shapes.size());
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      OutlineToFixed(shapes[i].outline, fixed[i]);
      runs[i] = shapes[i].disjointRun;
    }
  });
  const std::vector<RemovalCell> cells = CutIntoRemovalCells(std::move(fixed), threads);
  std::vector<std::vector<std::vector<Outline>>> visible(cells.size());
  ForEachChunk(cells.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t c = begin; c < end; ++c)
      if (!NeedsAllThreads(cells[c])) CutCell(cells[c], runs, visible[c], 1);
  });
  for (std::size_t c = 0; c < cells.size(); ++c)
    if (NeedsAllThreads(cells[c])) CutCell(cells[c], runs, visible[c], threads);
  GatherVisiblePieces(cells, visible, shapes);
}

}  // namespace

void RemoveHiddenAreas(SvgLoader& drawing, unsigned threadCount) {
  std::vector<Shape>& shapes = drawing.shapes;
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  for (const Shape& shape : shapes)
    if (IsLongOutline(shape.outline)) return CutEveryShapeByCells(shapes, threads);
  if (shapes.size() == 1) FillLoneShapeByItsNonZeroArea(shapes.front());
  if (shapes.size() >= 2) CutEveryShape(shapes, threads);
}

}  // namespace korvane
