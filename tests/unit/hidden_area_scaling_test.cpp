// The fast hidden-area removal (candidates from a grid of bounds, subjects on many threads)
// against a plain loop over all later shapes, and against itself on other thread counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/parallel_chunks.h"
#include "support/coverage_checker.h"
#include "support/outline_measures.h"
#include "support/random_drawing.h"

namespace korvane {
namespace {

using ClipperLib::Clipper;

FixedOutline ToFixedOutline(const Outline& outline) {
  FixedOutline fixed;
  OutlineToFixed(outline, fixed);
  return fixed;
}

FixedOutline NonZeroUnion(const FixedOutline& outline) {
  FixedOutline normalised;
  Clipper clipper;
  clipper.AddPaths(outline, ClipperLib::ptSubject, true);
  clipper.Execute(ClipperLib::ctUnion, normalised, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return normalised;
}

// The loop as the plain definition runs it: every shape but the last cut by every later
// shape's normalised area, all of them, overlapping or not; the last shape filled by its
// nonzero area where that differs from its odd area.
void RemoveHiddenAreasByReference(std::vector<Shape>& shapes) {
  if (shapes.size() < 2) return;
  std::vector<FixedOutline> normalised(shapes.size());
  for (std::size_t j = 1; j < shapes.size(); ++j)
    normalised[j] = NonZeroUnion(ToFixedOutline(shapes[j].outline));
  for (std::size_t i = 0; i + 1 < shapes.size(); ++i) {
    Clipper clipper;
    clipper.AddPaths(ToFixedOutline(shapes[i].outline), ClipperLib::ptSubject, true);
    for (std::size_t j = i + 1; j < shapes.size(); ++j)
      clipper.AddPaths(normalised[j], ClipperLib::ptClip, true);
    FixedOutline visible;
    if (!clipper.Execute(ClipperLib::ctDifference, visible, ClipperLib::pftNonZero,
                         ClipperLib::pftNonZero))
      visible.clear();
    OutlineFromFixed(shapes[i].outline, visible);
  }
  FixedOutline last = ToFixedOutline(shapes.back().outline), oddOnly;
  Clipper clipper;
  clipper.AddPaths(last, ClipperLib::ptSubject, true);
  clipper.AddPaths(last, ClipperLib::ptClip, true);
  clipper.Execute(ClipperLib::ctDifference, oddOnly, ClipperLib::pftNonZero,
                  ClipperLib::pftEvenOdd);
  if (!oddOnly.empty()) OutlineFromFixed(shapes.back().outline, normalised.back());
}

double Area(const FixedOutline& outline) {
  double area = 0;
  for (const FixedContour& contour : outline) area += ClipperLib::Area(contour);
  return area;
}

using test::Perimeter;

// The area that lies in one outline and not the other, in square fixed-point units; both are
// results of the library, so the odd rule fills them as the nonzero rule does.
double DifferingArea(const Outline& first, const Outline& second) {
  FixedOutline difference;
  Clipper clipper;
  clipper.AddPaths(ToFixedOutline(first), ClipperLib::ptSubject, true);
  clipper.AddPaths(ToFixedOutline(second), ClipperLib::ptClip, true);
  clipper.Execute(ClipperLib::ctXor, difference, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  return std::abs(Area(difference));
}

struct DrawingCase {
  const char* name;
  int clusters;  // per side: clusters of random shapes side by side
  int shapesPerCluster;
  double spacing;  // between clusters; each spans about -20 .. 120
  unsigned seed;
  // Two shapes in three moved to within a few units of the cluster's middle, the others long
  // thin bars across the whole heap: cells that hundreds of shapes meet, many shapes too
  // large for any cell, and thin shapes that stay partly visible however deep they lie.
  bool heaped = false;
  // A shape too long for the library to take whole, halfway up the painter's order, so that
  // the drawing is cut into cells: none, a wavy ring, the ring wound twice (winding 2 inside,
  // which the cells must keep) or a square with many small holes.
  // A closed walk on a coarse lattice crosses itself and runs along its own edges, and the
  // cells' lines run along them too. The library's sweep of the whole walk, its edges run
  // over many times, is itself not exact there (the coverage check fails on the plain loop's
  // result), so the fast result is held to the coverage check alone.
  enum class Long {
    kNone,
    kWavyRing,
    kRingWoundTwice,
    kHoles,
    kLatticeWalk
  } longOutline = Long::kNone;
};

const DrawingCase kDrawings[] = {
    {"one pile", 1, 250, 0.0, 11},
    {"clusters that overlap at their borders", 4, 25, 110.0, 12},
    {"clusters apart", 3, 30, 400.0, 13},
    {"a heap crossed by bars", 1, 240, 0.0, 14, true},
    {"a pile with a wavy ring", 1, 150, 0.0, 15, false, DrawingCase::Long::kWavyRing},
    {"clusters with a ring wound twice", 2, 40, 110.0, 16, false,
     DrawingCase::Long::kRingWoundTwice},
    {"a pile with a square of holes", 1, 150, 0.0, 17, false, DrawingCase::Long::kHoles},
    {"a pile with a walk on a lattice", 1, 150, 0.0, 18, false, DrawingCase::Long::kLatticeWalk},
};

constexpr int kWalkSteps = 5000;
constexpr double kLatticeStep = 2.5;

Contour LatticeWalk(unsigned seed) {
  std::mt19937 engine(seed);
  Contour walk;
  int x = 20, y = 20;
  for (int k = 0; k < kWalkSteps; ++k) {
    walk.push_back({x * kLatticeStep, y * kLatticeStep});
    const int step = static_cast<int>(engine() % 4);
    x = std::clamp(x + (step == 0) - (step == 1), 0, 40);
    y = std::clamp(y + (step == 2) - (step == 3), 0, 40);
  }
  return walk;
}

constexpr int kRingPoints = 6000;
constexpr int kHoleRows = 40;

// A ring of spokes around the middle of the first cluster: the radius alternates between
// two values at every point, so that edges run across it, close together, in every direction.
Contour WavyRing(int turns) {
  Contour ring;
  for (int k = 0; k < kRingPoints * turns; ++k) {
    const double angle = 2 * 3.14159265358979 * k / kRingPoints;
    const double radius = k % 2 == 0 ? 45 : 41;
    ring.push_back({50 + radius * std::cos(angle), 50 + radius * std::sin(angle)});
  }
  return ring;
}

Shape LongShape(DrawingCase::Long kind) {
  Shape shape;
  shape.colour = kDirectColourBase + 2;
  if (kind == DrawingCase::Long::kWavyRing) shape.outline = {WavyRing(1)};
  if (kind == DrawingCase::Long::kRingWoundTwice) shape.outline = {WavyRing(2)};
  if (kind == DrawingCase::Long::kLatticeWalk) shape.outline = {LatticeWalk(7)};
  if (kind == DrawingCase::Long::kHoles) {
    shape.outline = {{{-10, -10}, {110, -10}, {110, 110}, {-10, 110}}};
    for (int row = 0; row < kHoleRows; ++row)
      for (int column = 0; column < kHoleRows; ++column) {
        const double x = column * 2.5, y = row * 2.5;
        shape.outline.push_back({{x, y}, {x, y + 1.5}, {x + 1.5, y + 1.5}, {x + 1.5, y}});
      }
  }
  return shape;
}

constexpr double kHeapMiddle = 50, kHeapSpread = 4, kBarLength = 300, kBarWidth = 0.5;

void MoveNearMiddle(Shape& shape, std::mt19937& engine) {
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const Contour& contour : shape.outline)
    for (const PointD& point : contour) {
      minX = std::min(minX, point.x);
      maxX = std::max(maxX, point.x);
      minY = std::min(minY, point.y);
      maxY = std::max(maxY, point.y);
    }
  const double dx = kHeapMiddle + kHeapSpread * (engine() % 1000 / 500.0 - 1) - (minX + maxX) / 2;
  const double dy = kHeapMiddle + kHeapSpread * (engine() % 1000 / 500.0 - 1) - (minY + maxY) / 2;
  for (Contour& contour : shape.outline)
    for (PointD& point : contour) {
      point.x += dx;
      point.y += dy;
    }
}

Shape Bar(std::mt19937& engine) {
  const double angle = engine() % 3141 / 1000.0;
  const double ux = std::cos(angle) * kBarLength / 2, uy = std::sin(angle) * kBarLength / 2;
  const double vx = -std::sin(angle) * kBarWidth, vy = std::cos(angle) * kBarWidth;
  const double x = kHeapMiddle + engine() % 40 - 20.0, y = kHeapMiddle + engine() % 40 - 20.0;
  Shape bar;
  bar.outline = {{{x - ux - vx, y - uy - vy},
                  {x + ux - vx, y + uy - vy},
                  {x + ux + vx, y + uy + vy},
                  {x - ux + vx, y - uy + vy}}};
  bar.colour = kDirectColourBase + 1;
  return bar;
}

// A band around the whole drawing, as wide as a cluster: a shape whose bounds meet most of
// the others, halfway up the painter's order.
void AddFrame(SvgLoader& loader, const DrawingCase& drawing) {
  const double low = -20, high = 120 + (drawing.clusters - 1) * drawing.spacing;
  const double band = (high - low) / 4;
  Shape frame;
  frame.outline = {{{low, low}, {high, low}, {high, high}, {low, high}},
                   {{low + band, low + band},
                    {low + band, high - band},
                    {high - band, high - band},
                    {high - band, low + band}}};
  frame.colour = kDirectColourBase;
  loader.shapes.push_back(frame);
}

// The random shapes overlap heavily within the square of their drawing, whatever its size;
// clusters of them spread over a larger area give shapes with few or no candidates too.
SvgLoader RandomDrawing(const DrawingCase& drawing) {
  SvgLoader loader;
  for (int row = 0, k = 0; row < drawing.clusters; ++row)
    for (int column = 0; column < drawing.clusters; ++column, ++k) {
      SvgLoader cluster;
      test::AddRandomShapes(cluster, {drawing.shapesPerCluster, 100.0}, drawing.seed * 100 + k);
      std::mt19937 engine(drawing.seed * 100 + k);
      if (drawing.heaped)
        for (std::size_t i = 0; i < cluster.shapes.size(); ++i) {
          if (i % 3 == 2)
            cluster.shapes[i] = Bar(engine);
          else
            MoveNearMiddle(cluster.shapes[i], engine);
        }
      for (Shape& shape : cluster.shapes) {
        for (Contour& contour : shape.outline)
          for (PointD& point : contour) {
            point.x += column * drawing.spacing;
            point.y += row * drawing.spacing;
          }
        loader.shapes.push_back(std::move(shape));
      }
      if (k == drawing.clusters * drawing.clusters / 2) AddFrame(loader, drawing);
      if (k == 0 && drawing.longOutline != DrawingCase::Long::kNone) {
        const auto middle = loader.shapes.begin() + static_cast<long>(loader.shapes.size() / 2);
        loader.shapes.insert(middle, LongShape(drawing.longOutline));
      }
    }
  return loader;
}

// Each vertex may lie one grid unit off where other polygons took part in the same operation,
// so the outlines may differ by a strip one unit wide along the plain loop's edges. Where cells
// cut the drawing, the point where an edge crosses a slanting cut line moves to the line's
// nearest grid point, up to 12 units away. The subject's own edges move so, and so may the
// edges of a later shape lying over it, uncovering a sliver anywhere inside the subject; the
// allowance is a strip 12 units wide along the subject's edges and along the plain loop's.
double AllowedDifference(const DrawingCase& drawing, const Shape& original,
                         const Shape& reference) {
  const double visibleEdges = Perimeter(ToFixedOutline(reference.outline));
  if (drawing.longOutline == DrawingCase::Long::kNone) return visibleEdges + 1;
  constexpr double kMovedCrossing = 12;
  return kMovedCrossing * (visibleEdges + Perimeter(ToFixedOutline(original.outline))) + 1;
}

TEST(FastHiddenAreaRemoval, LeavesTheAreasThePlainLoopLeaves) {
  for (const DrawingCase& c : kDrawings) {
    SvgLoader fast = RandomDrawing(c);
    const std::vector<Shape> original = fast.shapes;
    std::vector<Shape> reference = original;
    RemoveHiddenAreas(fast);
    RemoveHiddenAreasByReference(reference);
    int nonEmpty = 0;
    const bool referenceExact = c.longOutline != DrawingCase::Long::kLatticeWalk;
    for (std::size_t i = 0; i < original.size() && referenceExact; ++i) {
      const double allowed = AllowedDifference(c, original[i], reference[i]);
      EXPECT_LE(DifferingArea(fast.shapes[i].outline, reference[i].outline), allowed)
          << c.name << ", shape " << i;
      if (!reference[i].outline.empty()) ++nonEmpty;
    }
    if (referenceExact) {
      EXPECT_GT(nonEmpty, static_cast<int>(original.size()) / 4) << c.name;
    }

    SvgLoader referenceMesh;
    referenceMesh.shapes = reference;
    ASSERT_TRUE(fast.TessellateAll());
    ASSERT_TRUE(referenceMesh.TessellateAll());
    EXPECT_TRUE(test::CoversVisibleAreas(original, fast.shapes, 10000, c.seed)) << c.name;
    if (referenceExact) {
      EXPECT_TRUE(test::CoversVisibleAreas(original, referenceMesh.shapes, 10000, c.seed))
          << c.name;
    }
  }
}

// The comparison above would see one cell's part of the long shape left out or moved.
TEST(FastHiddenAreaRemoval, TheComparisonSeesACellPartDroppedOrMoved) {
  const DrawingCase& c = kDrawings[4];
  ASSERT_EQ(c.longOutline, DrawingCase::Long::kWavyRing);
  SvgLoader fast = RandomDrawing(c);
  const std::vector<Shape> original = fast.shapes;
  std::vector<Shape> reference = original;
  RemoveHiddenAreas(fast);
  RemoveHiddenAreasByReference(reference);
  const std::size_t ring = original.size() / 2;
  const Shape& cut = fast.shapes[ring];
  ASSERT_GT(cut.pieceStarts.size(), 2u);
  const std::size_t first = cut.pieceStarts[1], end = cut.pieceStarts[2];
  Shape dropped = cut, moved = cut;
  dropped.outline.erase(dropped.outline.begin() + static_cast<long>(first),
                        dropped.outline.begin() + static_cast<long>(end));
  for (std::size_t k = first; k < end; ++k)
    for (PointD& point : moved.outline[k]) point.x += 3;
  const double allowed = AllowedDifference(c, original[ring], reference[ring]);
  EXPECT_LE(DifferingArea(cut.outline, reference[ring].outline), allowed);
  EXPECT_GT(DifferingArea(dropped.outline, reference[ring].outline), allowed);
  EXPECT_GT(DifferingArea(moved.outline, reference[ring].outline), allowed);
}

bool SameOutlines(const std::vector<Shape>& first, const std::vector<Shape>& second) {
  if (first.size() != second.size()) return false;
  for (std::size_t i = 0; i < first.size(); ++i)
    if (first[i].outline != second[i].outline || first[i].triangles != second[i].triangles)
      return false;
  return true;
}

TEST(FastHiddenAreaRemoval, GivesTheSameMeshOnAnyNumberOfThreads) {
  for (const DrawingCase& c : kDrawings) {
    SvgLoader single = RandomDrawing(c);
    RemoveHiddenAreas(single, 1);
    ASSERT_TRUE(single.TessellateAll(1));
    for (unsigned threads : {0u, 2u, 7u, 64u}) {
      SvgLoader parallel = RandomDrawing(c);
      RemoveHiddenAreas(parallel, threads);
      ASSERT_TRUE(parallel.TessellateAll(threads));
      EXPECT_TRUE(SameOutlines(single.shapes, parallel.shapes))
          << c.name << " on " << threads << " threads";
    }
  }
}

TEST(ForEachChunk, CoversEveryIndexExactlyOnce) {
  for (std::size_t count : {0u, 1u, 5u, 1000u, 5003u})
    for (unsigned threads : {1u, 3u, 16u}) {
      std::vector<int> visits(count, 0);
      ForEachChunk(count, threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ++visits[i];
      });
      EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), static_cast<long>(count))
          << count << " indices on " << threads << " threads";
    }
}

}  // namespace
}  // namespace korvane
