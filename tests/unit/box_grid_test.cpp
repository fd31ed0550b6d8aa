/*
 * Checks BoxGrid, which finds the boxes that overlap a query and come after a given index. Its
 * answers are compared with hand-placed boxes and with a plain scan of all boxes, and its cells
 * are then inspected through BucketAt and CellRegion. The last bucket is special: it lists the
 * wide boxes, and its region is the bounds of all boxes. The random engines have fixed seeds, so a
 * failure comes back on the next run.
 */
#include "geometry/box_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace korvane {
namespace {

FixedBox Box(std::int64_t minX, std::int64_t minY, std::int64_t maxX, std::int64_t maxY) {
  return FixedBox{minX, minY, maxX, maxY};
}

std::vector<std::size_t> Find(const BoxGrid& grid, const FixedBox& query, std::size_t after) {
  std::vector<std::size_t> found;
  grid.FindOverlapping(query, after, found);
  return found;
}

// Results are compared as whole vectors, so they must come in ascending order and name a box once,
// however many cells it spans.
TEST(BoxGrid, FindsLaterOverlappingBoxesOnly) {
  // Index 4 is a default box, which no query may find and which finds nothing when used as a
  // query. Index 5 surrounds all the others.
  const BoxGrid grid({Box(0, 0, 10, 10), Box(5, 5, 15, 15), Box(10, 10, 20, 20),
                      Box(30, 30, 40, 40), FixedBox{}, Box(-1000, -1000, 1000, 1000)});
  EXPECT_EQ(Find(grid, Box(0, 0, 10, 10), 0), (std::vector<std::size_t>{1, 2, 5}));
  EXPECT_EQ(Find(grid, Box(0, 0, 10, 10), 1), (std::vector<std::size_t>{2, 5}));  // 2 touches
  EXPECT_EQ(Find(grid, Box(21, 21, 29, 29), 0), (std::vector<std::size_t>{5}));
  EXPECT_EQ(Find(grid, FixedBox{}, 0), (std::vector<std::size_t>{}));
  EXPECT_EQ(Find(grid, Box(-5000, -5000, 5000, 5000), 5), (std::vector<std::size_t>{}));
}

// Boxes of very different sizes, flat ones and points among them, against a scan of all.
TEST(BoxGrid, AgreesWithAScanOfAllBoxes) {
  std::mt19937 engine(5);
  auto below = [&](std::int64_t limit) { return static_cast<std::int64_t>(engine() % limit); };
  for (std::int64_t spread : {1000, 100000}) {
    std::vector<FixedBox> boxes;
    for (int k = 0; k < 2000; ++k) {
      const std::int64_t x = below(spread), y = below(spread);
      // Every 50th box may be as large as the whole spread; of the rest, every 7th is a point,
      // since below(1) is 0, and the others reach at most 200 a side. Every 11th is flat whatever
      // its scale.
      const std::int64_t scale = k % 50 == 0 ? spread : k % 7 == 0 ? 0 : 200;
      boxes.push_back(Box(x, y, x + below(scale + 1), y + (k % 11 == 0 ? 0 : below(scale + 1))));
    }
    const BoxGrid grid(boxes);
    for (std::size_t after = 0; after < boxes.size(); after += 37) {
      std::vector<std::size_t> expected;
      for (std::size_t j = after + 1; j < boxes.size(); ++j)
        if (Overlap(boxes[j], boxes[after])) expected.push_back(j);
      EXPECT_EQ(Find(grid, boxes[after], after), expected) << "box " << after;
    }
  }
}

bool Contains(const BoxGrid::Bucket& bucket, std::size_t index) {
  return std::find(bucket.begin, bucket.end, index) != bucket.end;
}

// The cells' regions tile the bounds of all boxes without overlapping, and a box with area
// inside a region is listed in that cell or among the wide boxes; far-off boxes, which the
// cells do not spread to, included.
TEST(BoxGrid, CellRegionsTileTheBoundsAndListEveryBoxInThem) {
  std::mt19937 engine(7);
  auto below = [&](std::int64_t limit) { return static_cast<std::int64_t>(engine() % limit); };
  std::vector<FixedBox> boxes;
  for (int k = 0; k < 3000; ++k) {
    const std::int64_t x = below(100000), y = below(100000), side = 1 + below(3000);
    boxes.push_back(Box(x, y, x + side, y + below(3000)));
  }
  // These two stretch the bounds to a width of about 4e18. Multiplied by a height near 1e5 that
  // overflows 64 bits, which is why the areas below are computed in double.
  boxes.push_back(Box(-4000000000, 5, -3999999000, 900));
  boxes.push_back(Box(7, 8, 4000000000000000000, 9));
  const BoxGrid grid(boxes);
  const FixedBox all = grid.CellRegion(grid.BucketCount() - 1);
  double tiled = 0;
  // Leaves out the last bucket, whose region is the full bounds and would be counted on top of the
  // cells.
  for (std::size_t id = 0; id + 1 < grid.BucketCount(); ++id) {
    const FixedBox region = grid.CellRegion(id);
    tiled += (static_cast<double>(region.maxX) - static_cast<double>(region.minX)) *
             (static_cast<double>(region.maxY) - static_cast<double>(region.minY));
    const BoxGrid::Bucket cell = grid.BucketAt(id), wide = grid.BucketAt(grid.BucketCount() - 1);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const FixedBox& b = boxes[k];
      // The comparisons are strict: a box that merely touches a region's edge need not be listed
      // there, although FindOverlapping counts touching boxes as overlapping.
      const bool inside = b.minX < region.maxX && region.minX < b.maxX && b.minY < region.maxY &&
                          region.minY < b.maxY;
      if (inside) {
        EXPECT_TRUE(Contains(cell, k) || Contains(wide, k)) << "box " << k << ", cell " << id;
      }
    }
  }
  const double bounds = (static_cast<double>(all.maxX) - static_cast<double>(all.minX)) *
                        (static_cast<double>(all.maxY) - static_cast<double>(all.minY));
  // The tolerance is relative because doubles near 4e18 are 512 apart, so the sum cannot match
  // exactly.
  EXPECT_NEAR(tiled, bounds, bounds * 1e-12);
}

}  // namespace
}  // namespace korvane
