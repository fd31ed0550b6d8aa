#include "geometry/box_grid.h"

#include <gtest/gtest.h>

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

TEST(BoxGrid, FindsLaterOverlappingBoxesOnly) {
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

}  // namespace
}  // namespace korvane
