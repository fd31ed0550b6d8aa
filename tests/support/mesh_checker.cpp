/*
 * Turns LDraw text into triangles and counts what is wrong with them in one MeshFaults record that
 * the passes share. CheckMesh reads the lines first, then tests each triangle alone for area and
 * facing, then looks for corners lying inside other triangles' edges. Because the passes run in
 * that order and Note keeps the earliest message, the reported first fault is an unreadable line
 * if there is one, then a bad triangle, then a junction. Testing each edge against each corner
 * would be quadratic, so CornerGrid sorts the corners into cells and hands back those near an
 * edge.
 */
#include "support/mesh_checker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

namespace korvane::test {
namespace {

// Equality is exact, with no tolerance, and the order is by x, then y, then z. The two agree,
// which sorting, std::unique and the grouping of edges rely on.
struct Vec3 {
  double x = 0, y = 0, z = 0;
  double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  bool operator==(const Vec3& other) const { return x == other.x && y == other.y && z == other.z; }
  bool operator<(const Vec3& other) const {
    if (x != other.x) return x < other.x;
    if (y != other.y) return y < other.y;
    return z < other.z;
  }
};

Vec3 Minus(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

using Triangle = std::array<Vec3, 3>;

// The fields are views into the caller's line and are valid only while that string lives
// unchanged. Counting \r as a separator drops the one that std::getline leaves at the end of a CR
// LF line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = line.find_first_not_of(" \t\r");
  while (start != std::string_view::npos) {
    std::size_t end = line.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(" \t\r", end);
  }
  return fields;
}

// Coordinates start at field 2, after the line type and colour. With 11 fields k takes 2, 5 and 8
// and gives three corners; with 14 it also takes 11 and gives four. On failure the corners read so
// far stay in the vector, so the caller must discard it.
bool ParseCorners(const std::vector<std::string_view>& fields, std::vector<Vec3>& corners) {
  for (std::size_t k = 2; k + 2 < fields.size(); k += 3) {
    double value[3];
    for (int axis = 0; axis < 3; ++axis) {
      const std::string_view text = fields[k + axis];
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value[axis]);
      // The number must fill the whole field: "1.5x" stops short of the end and is refused, as is
      // a value out of a double's range.
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    }
    corners.push_back({value[0], value[1], value[2]});
  }
  return true;
}

void Note(MeshFaults& faults, const std::string& fault) {
  if (faults.firstFault.empty()) faults.firstFault = fault;
}

// Type-4 lines count as the two triangles LDraw draws them as (corners 1-2-3 and 3-4-1).
std::vector<Triangle> ReadTriangles(const std::string& text, MeshFaults& faults) {
  std::vector<Triangle> triangles;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    const std::vector<std::string_view> fields = Fields(line);
    // Blank lines and type-0 lines are skipped without being counted.
    if (fields.empty() || fields[0] == "0") continue;
    std::vector<Vec3> corners;
    const bool triangle = fields[0] == "3" && fields.size() == 11;
    const bool quad = fields[0] == "4" && fields.size() == 14;
    // The field count is tested before parsing, so a line that gets past here has exactly three or
    // four corners and the indexing below stays in bounds.
    if ((!triangle && !quad) || !ParseCorners(fields, corners)) {
      ++faults.unreadable;
      Note(faults, "unreadable line: " + line);
      continue;
    }
    triangles.push_back({corners[0], corners[1], corners[2]});
    if (quad) triangles.push_back({corners[2], corners[3], corners[0]});
  }
  return triangles;
}

std::string Describe(const Vec3& point) {
  std::ostringstream text;
  // Seventeen significant digits tell any two different doubles apart, so corners that differ in
  // the last bit also differ in the message.
  text.precision(17);
  text << "(" << point.x << ", " << point.y << ", " << point.z << ")";
  return text.str();
}

// The side a viewer stands on, as a direction from the mesh toward them.
Vec3 TowardViewer(FacingSide side) {
  // LDraw's Y axis points down, so a viewer above stands toward -Y. kEither would get the front
  // direction here, so the caller rules it out first.
  return side == FacingSide::kTop ? Vec3{0, -1, 0} : Vec3{0, 0, -1};
}

void CountTriangleFaults(const std::vector<Triangle>& triangles, FacingSide side,
                         MeshFaults& faults) {
  for (const Triangle& t : triangles) {
    const Vec3 normal = Cross(Minus(t[1], t[0]), Minus(t[2], t[0]));
    // The squared length of the normal is zero when the corners lie on one line, as for (0,0,0),
    // (1,0,0), (2,0,0). The negated comparison also catches NaN.
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0] || !(Dot(normal, normal) > 0)) {
      ++faults.degenerate;
      Note(faults,
           "degenerate triangle " + Describe(t[0]) + " " + Describe(t[1]) + " " + Describe(t[2]));
      // Without an area there is no direction to judge, so a degenerate triangle is not counted as
      // turned away too.
      continue;
    }
    // For kFront, (0,0,0), (0,1,0), (1,0,0) has the normal (0,0,-1) and a dot product of 1, so it
    // passes; swapping two corners gives -1 and a fault. A triangle seen edge-on gives 0 and
    // counts as turned away.
    if (side != FacingSide::kEither && !(Dot(normal, TowardViewer(side)) > 0)) {
      ++faults.turnedAway;
      Note(faults,
           "triangle turned away " + Describe(t[0]) + " " + Describe(t[1]) + " " + Describe(t[2]));
    }
  }
}

// The distinct corners on a grid of cells over the two axes along which they spread most.
class CornerGrid {
 public:
  explicit CornerGrid(std::vector<Vec3> corners) : corners_(std::move(corners)) {
    std::sort(corners_.begin(), corners_.end());
    // Triangles repeat the corners they share; keeping one of each makes a junction count once per
    // edge, however many triangles meet at that corner.
    corners_.erase(std::unique(corners_.begin(), corners_.end()), corners_.end());
    double spread[3];
    for (int axis = 0; axis < 3; ++axis) {
      low_[axis] = high_[axis] = corners_.empty() ? 0 : corners_[0][axis];
      for (const Vec3& c : corners_) {
        low_[axis] = std::min(low_[axis], c[axis]);
        high_[axis] = std::max(high_[axis], c[axis]);
      }
      spread[axis] = high_[axis] - low_[axis];
    }
    size_ = std::max({spread[0], spread[1], spread[2]});
    // The axis of least spread is left out and the other two become u and v. Spreads of 40, 0 and
    // 20 give flat = 1, u = x and v = z.
    const int flat = spread[0] <= spread[1] && spread[0] <= spread[2] ? 0
                     : spread[1] <= spread[2]                         ? 1
                                                                      : 2;
    u_ = flat == 0 ? 1 : 0;
    v_ = flat == 2 ? 1 : 2;
    // About as many cells as corners: 100 corners give a 10 by 10 grid. The lower bound of 1 keeps
    // an empty mesh from dividing by zero below.
    side_ = std::max<int>(1, static_cast<int>(std::sqrt(static_cast<double>(corners_.size()))));
    // A flat axis still needs cells of some width.
    cellU_ = spread[u_] > 0 ? spread[u_] / side_ : 1;
    cellV_ = spread[v_] > 0 ? spread[v_] / side_ : 1;
    cells_.assign(static_cast<std::size_t>(side_) * side_, {});
    for (std::size_t k = 0; k < corners_.size(); ++k)
      cells_[Cell(ColumnOf(corners_[k][u_]), RowOf(corners_[k][v_]))].push_back(k);
  }

  // The largest spread along any of the three axes, from which the junction tolerance is scaled.
  double size() const { return size_; }

  // Calls visit for every corner in a cell that the segment, widened by the margin, touches.
  template <typename Visit>
  void ForCornersNear(const Vec3& a, const Vec3& b, double margin, Visit visit) const {
    // The visit gets candidates, not matches: a touched cell may hold corners far from the
    // segment. Each corner sits in one cell and each cell is looked at once, so no corner is
    // visited twice.
    const int firstColumn = ColumnOf(std::min(a[u_], b[u_]) - margin);
    const int lastColumn = ColumnOf(std::max(a[u_], b[u_]) + margin);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // The segment's extent along v within the column's stretch of u.
      const double columnLow = low_[u_] + column * cellU_ - margin;
      // Twice the margin, because columnLow has already been moved down by one.
      const double columnHigh = columnLow + cellU_ + 2 * margin;
      double vLow = std::min(a[v_], b[v_]), vHigh = std::max(a[v_], b[v_]);
      const double du = b[u_] - a[u_];
      // A segment with no extent along u would divide by zero, and it keeps its whole range of v.
      if (std::abs(du) > 0) {
        // The share of the way from a to b at which the segment enters the column. With u from 0
        // to 10, v from 0 to 20 and a column from 2 to 4, the shares are 0.2 and 0.4 and v runs
        // from 4 to 8. Clamping keeps the range within the segment's ends.
        const double s0 = std::clamp((columnLow - a[u_]) / du, 0.0, 1.0);
        const double s1 = std::clamp((columnHigh - a[u_]) / du, 0.0, 1.0);
        const double v0 = a[v_] + s0 * (b[v_] - a[v_]), v1 = a[v_] + s1 * (b[v_] - a[v_]);
        vLow = std::min(v0, v1);
        vHigh = std::max(v0, v1);
      }
      for (int row = RowOf(vLow - margin); row <= RowOf(vHigh + margin); ++row)
        for (std::size_t k : cells_[Cell(column, row)]) visit(corners_[k]);
    }
  }

 private:
  // Clamped as a double, before the cast, so that positions beyond the grid fall into an end cell.
  // The highest corner needs this too: with two cells of width 5 from 0, a corner at 10 gives
  // index 2 and is brought back to 1.
  int Clamp(double index) const {
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(side_ - 1)));
  }
  int ColumnOf(double u) const { return Clamp(std::floor((u - low_[u_]) / cellU_)); }
  int RowOf(double v) const { return Clamp(std::floor((v - low_[v_]) / cellV_)); }
  std::size_t Cell(int column, int row) const {
    return static_cast<std::size_t>(row) * side_ + column;
  }

  std::vector<Vec3> corners_;
  double low_[3] = {}, high_[3] = {};
  double size_ = 0;
  int u_ = 0, v_ = 1, side_ = 1;
  double cellU_ = 1, cellV_ = 1;
  // Row by row, the indices into corners_ of the corners in each cell; corners_ must not be
  // reordered once these are filled.
  std::vector<std::vector<std::size_t>> cells_;
};

// Strictly inside the edge: past both ends along it, and within the tolerance of its line.
bool LiesInsideEdge(const Vec3& point, const Vec3& a, const Vec3& b, double tolerance) {
  if (point == a || point == b) return false;
  const Vec3 along = Minus(b, a);
  const double length2 = Dot(along, along);
  // The distance along the edge times the edge's length, so it is compared with the squared
  // length. An edge of zero length has no inside, as t cannot be both above and below 0.
  const double t = Dot(Minus(point, a), along);
  if (!(t > 0 && t < length2)) return false;
  const Vec3 across = Cross(Minus(point, a), along);
  // The cross product is the distance from the line times the edge's length, so squaring both
  // sides avoids a root and a division. For an edge from (0,0,0) to (10,0,0) and the point
  // (4,0.001,0), it is 0.0001 against 0.0004 at a tolerance of 0.002: inside.
  return Dot(across, across) <= tolerance * tolerance * length2;
}

// A corner of a triangle that has the edge is no junction of it, however thin the triangle.
struct Edge {
  Vec3 a, b, opposite;
  // The opposite corner is left out on purpose, so that the same edge from different triangles
  // compares equal and sorts into one run.
  bool operator<(const Edge& other) const {
    if (!(a == other.a)) return a < other.a;
    return b < other.b;
  }
};

void CountJunctions(const std::vector<Triangle>& triangles, MeshFaults& faults) {
  std::vector<Vec3> corners;
  std::vector<Edge> edges;
  for (const Triangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      corners.push_back(t[k]);
      // Neighbouring triangles usually run along a shared edge in opposite directions; putting the
      // smaller end first makes both copies the same edge.
      const auto [a, b] = std::minmax(t[k], t[(k + 1) % 3]);
      edges.push_back({a, b, t[(k + 2) % 3]});
    }
  std::sort(edges.begin(), edges.end());
  const CornerGrid grid(std::move(corners));
  const double tolerance = kJunctionTolerance * grid.size();
  for (std::size_t first = 0, end = 0; first < edges.size(); first = end) {
    // In sorted order, not less means equal, so first to end spans the copies of one edge, which
    // is then searched once.
    for (end = first + 1; end < edges.size() && !(edges[first] < edges[end]); ++end) {
    }
    const Vec3 &a = edges[first].a, &b = edges[first].b;
    grid.ForCornersNear(a, b, tolerance, [&](const Vec3& corner) {
      // Being the third corner of any one triangle on this edge is enough to excuse a corner, so
      // the whole run is checked.
      for (std::size_t k = first; k < end; ++k)
        if (edges[k].opposite == corner) return;
      if (!LiesInsideEdge(corner, a, b, tolerance)) return;
      ++faults.junctions;
      Note(faults, "T-junction: " + Describe(corner) + " inside the edge " + Describe(a) + " " +
                       Describe(b));
    });
  }
}

}  // namespace

MeshFaults CheckMesh(const std::string& ldrawText, FacingSide side) {
  MeshFaults faults;
  const std::vector<Triangle> triangles = ReadTriangles(ldrawText, faults);
  faults.triangles = static_cast<int>(triangles.size());
  CountTriangleFaults(triangles, side, faults);
  CountJunctions(triangles, faults);
  return faults;
}

::testing::AssertionResult IsCleanMesh(const std::string& ldrawText, FacingSide side) {
  const MeshFaults faults = CheckMesh(ldrawText, side);
  // The number of triangles has no part in the verdict, so text without any passes.
  if (faults.degenerate == 0 && faults.junctions == 0 && faults.turnedAway == 0 &&
      faults.unreadable == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << faults.triangles << " triangles: " << faults.degenerate << " degenerate, "
         << faults.junctions << " T-junctions, " << faults.turnedAway << " turned away, "
         << faults.unreadable << " unreadable lines; first: " << faults.firstFault;
}

}  // namespace korvane::test
