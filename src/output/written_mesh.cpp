#include "output/written_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "geometry/parallel_chunks.h"
#include "output/corner_boxes.h"
#include "output/corner_grid.h"
#include "output/corner_welding.h"
#include "output/edge_junctions.h"
#include "output/number_format.h"

namespace korvane {

namespace {

// As FormatNumber writes them.
constexpr int kSignificantDigits = 6;

}  // namespace

double TwiceSignedArea(const PointD& a, const PointD& b, const PointD& c) {
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

namespace {

// The powers of ten a step can be, each as std::pow gives it.
constexpr int kLeastStepPower = -300;
constexpr int kGreatestStepPower = 300;
// Farther than this share from a power of ten, log10 cannot round to the next whole number.
constexpr double kNearPower = 1e-12;

class PowersOfTen {
 public:
  PowersOfTen() {
    for (int k = kLeastStepPower; k <= kGreatestStepPower; ++k)
      powers_[k - kLeastStepPower] = std::pow(10.0, k);
  }
  double operator[](int k) const { return powers_[k - kLeastStepPower]; }

 private:
  double powers_[kGreatestStepPower - kLeastStepPower + 1];
};

const PowersOfTen& Powers() {
  static const PowersOfTen powers;
  return powers;
}

double StepByLogarithm(double magnitude) {
  return std::pow(10.0, std::floor(std::log10(magnitude)) - (kSignificantDigits - 1));
}

}  // namespace

double WrittenStep(double magnitude) {
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
  // Every triangle asks for a few steps: the decimal exponent comes from the binary one and
  // the powers around the magnitude, and only a magnitude next to a power of ten, where the
  // logarithm rounds, takes the logarithm itself.
  int exponent = GuessDecimalExponent(magnitude);
  const int least = kLeastStepPower + kSignificantDigits, greatest = kGreatestStepPower - 1;
  if (exponent < least || exponent > greatest) return StepByLogarithm(magnitude);
  const PowersOfTen& powers = Powers();
  if (magnitude >= powers[exponent + 1]) ++exponent;
  if (exponent > greatest || magnitude < powers[exponent] * (1 + kNearPower) ||
      magnitude > powers[exponent + 1] * (1 - kNearPower))
    return StepByLogarithm(magnitude);
  return powers[exponent - (kSignificantDigits - 1)];
}

bool IsSoundTriangle(const PointD& a, const PointD& b, const PointD& c, double winding,
                     double leastHeight) {
  if (a == b || b == c || c == a) return false;
  const double area = TwiceSignedArea(a, b, c);
  if (!((area > 0 && winding > 0) || (area < 0 && winding < 0))) return false;
  // The longest edge, from p to q.
  const PointD* edge[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
  const auto length2 = [](const PointD& p, const PointD& q) {
    return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
  };
  int longest = 0;
  for (int k = 1; k < 3; ++k)
    if (length2(*edge[k][0], *edge[k][1]) > length2(*edge[longest][0], *edge[longest][1]))
      longest = k;
  const PointD& p = *edge[longest][0];
  const PointD& q = *edge[longest][1];
  const double longest2 = length2(p, q);
  // Nearly every triangle is far taller than the least height: the written step below can only
  // ask for less, so it need not be worked out.
  if (area * area > leastHeight * leastHeight * longest2) return true;
  // Never more than the rounding can move a corner across that edge: the numbers of a detail
  // near the origin of a large drawing, or across a long thin one, are written far finer than
  // the drawing's size. Across an edge along x only the y numbers count, and so on.
  const double length = std::sqrt(longest2);
  const double magnitudeX = std::max({std::abs(a.x), std::abs(b.x), std::abs(c.x)});
  const double magnitudeY = std::max({std::abs(a.y), std::abs(b.y), std::abs(c.y)});
  const double across = kThinSteps *
                        (std::abs(q.y - p.y) * WrittenStep(magnitudeX) +
                         std::abs(q.x - p.x) * WrittenStep(magnitudeY)) /
                        length;
  leastHeight = std::min(leastHeight, across);
  // The height over the longest edge against the least, squared on both sides.
  return area * area > leastHeight * leastHeight * longest2;
}

namespace {

// Neighbouring triangles share corners, so the last few corners rounded are kept: most
// corners are then rounded once instead of the five or six times they occur.
class RoundedCorners {
 public:
  PointD Find(const PointD& point) {
    for (const Entry& entry : entries_)
      if (entry.used && entry.exact.x == point.x && entry.exact.y == point.y) return entry.rounded;
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    entry = Entry{true, point, PointD{WrittenValue(point.x), WrittenValue(point.y)}};
    return entry.rounded;
  }

 private:
  static constexpr std::size_t kEntries = 8;
  struct Entry {
    bool used = false;
    PointD exact, rounded;
  };
  Entry entries_[kEntries];
  std::size_t next_ = 0;
};

bool HasSameSign(double first, double second) {
  return (first > 0 && second > 0) || (first < 0 && second < 0);
}

// Every corner on its written number; triangles that rounding made a line, a point, or turned
// over are dropped. A turned sliver overlaps the neighbour across its long edge, and once it
// is gone the corner it pushed over is on that neighbour's edge, where the split of edges puts
// it back into the mesh, so the area it covered stays covered.
void RoundShape(Shape& shape) {
  std::vector<PointD>& points = shape.triangles;
  RoundedCorners corners;
  std::size_t kept = 0;
  for (std::size_t t = 0; t + 2 < points.size(); t += 3) {
    const double exactArea = TwiceSignedArea(points[t], points[t + 1], points[t + 2]);
    const PointD a = corners.Find(points[t]);
    const PointD b = corners.Find(points[t + 1]);
    const PointD c = corners.Find(points[t + 2]);
    if (a == b || b == c || c == a || !HasSameSign(TwiceSignedArea(a, b, c), exactArea)) continue;
    points[kept++] = a;
    points[kept++] = b;
    points[kept++] = c;
  }
  points.resize(kept);
}

}  // namespace

void CleanWrittenMesh(std::vector<Shape>& shapes, unsigned threadCount) {
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  std::vector<CornerBox> boxes(shapes.size());
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      PrefetchAhead(shapes, i, end);
      shapes[i].triangles.resize(shapes[i].triangles.size() / 3 * 3);
      RoundShape(shapes[i]);
      for (const PointD& point : shapes[i].triangles) boxes[i].Add(point);
    }
  });
  CornerBox box;
  for (const CornerBox& own : boxes) box.Add(own);
  const double size =
      std::max(std::max(box.highX - box.lowX, 0.0), std::max(box.highY - box.lowY, 0.0));
  if (!(size > 0)) return;
  const double tolerance = kEdgeContactShare * size;
  // Cuts add no corner and welds only take corners away, so one grid serves throughout.
  const std::vector<std::uint32_t> placeOrder = ShapesInPlaceOrder(boxes, box);
  CornerGrid grid(shapes, boxes, placeOrder, threads);
  WeldNearCorners(shapes, boxes, grid, tolerance, threads);
  SplitEdgesAtContacts(shapes, boxes, placeOrder, grid, tolerance, threads);
}

}  // namespace korvane
