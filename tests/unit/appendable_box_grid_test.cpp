#include "geometry/appendable_box_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace korvane {
namespace {

// Boxes of very different sizes, flat ones, points and empty ones among them, each query
// made after every box added so far, against a scan of those boxes.
TEST(AppendableBoxGrid, AgreesWithAScanOfTheBoxesAddedSoFar) {
  std::mt19937 engine(7);
  const auto below = [&](std::int64_t limit) {
    return static_cast<std::int64_t>(engine() % limit);
  };
  for (std::int64_t spread : {1, 1000, 100000}) {
    const FixedBox bounds{0, 0, spread, spread};
    AppendableBoxGrid grid(bounds, 500);
    std::vector<FixedBox> boxes;
    std::vector<std::size_t> found;
    for (int k = 0; k < 1500; ++k) {
      const std::int64_t x = below(spread), y = below(spread);
      const std::int64_t size = k % 40 == 0 ? spread : k % 7 == 0 ? 0 : 1 + spread / 50;
      FixedBox box{x, y, std::min(spread, x + below(size + 1)),
                   std::min(spread, y + below(size + 1))};
      if (k % 97 == 0) box = FixedBox{};
      if (k % 3 == 0) {
        grid.FindOverlapping(box, found);
        std::vector<std::size_t> expected;
        for (std::size_t index = boxes.size(); index-- > 0;)
          if (Overlap(boxes[index], box)) expected.push_back(index);
        ASSERT_EQ(found, expected) << "spread " << spread << ", box " << k;
      }
      EXPECT_EQ(grid.Add(box), boxes.size());
      boxes.push_back(box);
    }
  }
}

}  // namespace
}  // namespace korvane
