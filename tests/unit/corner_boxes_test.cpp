// The boxes and orders the mesh's cleaning uses to read only the shapes that can matter: what
// they turn away must hold none of the corners asked about.
#include "output/corner_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace korvane {
namespace {

bool AnyIn(const std::vector<PointD>& corners, const CornerBox& box) {
  return std::any_of(corners.begin(), corners.end(), [&](const PointD& p) { return box.Holds(p); });
}

// Corners spread over a square, along one line (no extent across it) and all on one spot; boxes
// of every size, many of them with a side exactly on a corner's number.
TEST(CornersAlongX, MeetsEveryBoxThatHoldsOneOfThem) {
  std::mt19937_64 engine(7);
  std::uniform_real_distribution<double> place(-50.0, 50.0);
  const auto spread = [&](int count, bool flatY, bool onePoint) {
    std::vector<PointD> corners;
    for (int k = 0; k < count; ++k) {
      const PointD p{onePoint ? 3.0 : place(engine), flatY || onePoint ? -2.5 : place(engine)};
      corners.push_back(p);
    }
    return corners;
  };
  for (const auto& corners :
       {spread(1, false, false), spread(7, false, false), spread(300, false, false),
        spread(40, true, false), spread(20, false, true)}) {
    const CornersAlongX near(corners);
    int wrong = 0;
    for (int k = 0; k < 20000; ++k) {
      CornerBox box;
      const PointD& corner = corners[engine() % corners.size()];
      const double size = std::pow(10.0, static_cast<int>(engine() % 5) - 3);
      // Half of the boxes reach exactly to a corner on one of their sides.
      const bool touching = engine() % 2 == 0;
      const double x = touching ? corner.x : place(engine), y = touching ? corner.y : place(engine);
      switch (engine() % 4) {
        case 0:
          box.Add(PointD{x, y}), box.Add(PointD{x + size, y + size});
          break;
        case 1:
          box.Add(PointD{x, y}), box.Add(PointD{x - size, y - size});
          break;
        case 2:
          box.Add(PointD{x, y}), box.Add(PointD{x - size, y + size});
          break;
        default:
          box.Add(PointD{x, y});
          break;
      }
      if (AnyIn(corners, box) && !near.MayMeet(box, corners.size()) && wrong++ < 5)
        ADD_FAILURE() << "box " << box.lowX << ".." << box.highX << " x " << box.lowY << ".."
                      << box.highY << " holds a corner";
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(near.MayMeet(CornerBox{}, corners.size()));  // a shape with no corner
  }
}

TEST(ShapesInPlaceOrder, ListsEveryShapeOnce) {
  std::mt19937_64 engine(11);
  std::vector<CornerBox> boxes(1000);
  CornerBox all;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i % 10 == 0) continue;  // no corner at all
    for (int k = 0; k < 3; ++k)
      boxes[i].Add(PointD{static_cast<double>(engine() % 1000), static_cast<double>(engine() % 9)});
    all.Add(boxes[i]);
  }
  std::vector<std::uint32_t> order = ShapesInPlaceOrder(boxes, all);
  std::sort(order.begin(), order.end());
  std::vector<std::uint32_t> every(boxes.size());
  std::iota(every.begin(), every.end(), 0);
  EXPECT_EQ(order, every);
}

}  // namespace
}  // namespace korvane
