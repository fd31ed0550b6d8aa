#include "full_svg/stroke_runs.h"

#include <cmath>

#include "full_svg/plane_points.h"

namespace korvane {

namespace {

// Points this close (relative to their size) are one: a segment between them has no
// direction worth joining or capping by.
constexpr double kSamePointRatio = 1e-12;

bool SamePoint(PointD p, PointD q) {
  const double gap = std::fabs(p.x - q.x) + std::fabs(p.y - q.y);
  const double size = std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y);
  return gap <= kSamePointRatio * size;
}

void AppendDistinct(std::vector<PointD>& points, PointD point) {
  if (points.empty() || !SamePoint(points.back(), point)) points.push_back(point);
}

// The point with the curves' tangents there, when the run keeps tangents: a repeated point
// leaves by what leaves its last copy.
void AppendDistinct(StrokeRun& run, PointD point, PointD in, PointD out, bool curved) {
  const std::size_t before = run.points.size();
  AppendDistinct(run.points, point);
  if (!curved) return;
  if (run.points.size() > before) {
    run.tangentsIn.push_back(in);
    run.tangentsOut.push_back(out);
  } else {
    run.tangentsOut.back() = out;
  }
}

// A sub-path without repeated points, with the distance along it at every point. A closed
// one has one more distance than points: its end, back at the first point.
struct MeasuredPath {
  std::vector<PointD> points;
  std::vector<double> distances;
  bool closed = false;
  std::vector<PointD> tangentsIn, tangentsOut;  // as the sub-path's, repeated points merged

  std::size_t SegmentCount() const { return distances.size() - 1; }
  PointD SegmentEnd(std::size_t segment) const {
    return segment + 1 < points.size() ? points[segment + 1] : points[0];
  }
  double Length() const { return distances.back(); }
};

MeasuredPath Measure(const Subpath& subpath) {
  MeasuredPath path;
  path.closed = subpath.closed;
  const bool curved = !subpath.tangentsIn.empty();
  for (std::size_t i = 0; i < subpath.points.size(); ++i) {
    const std::size_t before = path.points.size();
    AppendDistinct(path.points, subpath.points[i]);
    if (!curved) continue;
    // A repeated point leaves by what leaves the last of its copies.
    if (path.points.size() > before) {
      path.tangentsIn.push_back(subpath.tangentsIn[i]);
      path.tangentsOut.push_back(subpath.tangentsOut[i]);
    } else {
      path.tangentsOut.back() = subpath.tangentsOut[i];
    }
  }
  if (path.closed && path.points.size() > 1 && SamePoint(path.points.back(), path.points[0])) {
    path.points.pop_back();
    // The start is arrived at by what arrived at the end.
    if (curved) {
      path.tangentsIn.front() = path.tangentsIn.back();
      path.tangentsIn.pop_back();
      path.tangentsOut.pop_back();
    }
  }
  if (path.points.empty()) return path;
  path.distances.push_back(0);
  const std::size_t ends = path.points.size() - (path.closed ? 0 : 1);
  for (std::size_t segment = 0; segment < ends; ++segment) {
    const PointD from = path.points[segment];
    const PointD to = path.SegmentEnd(segment);
    path.distances.push_back(path.distances.back() + std::hypot(to.x - from.x, to.y - from.y));
  }
  return path;
}

// Walks forward along a measured path, finding the points at increasing distances.
class PathCursor {
 public:
  explicit PathCursor(const MeasuredPath& path) : path_(path) {}

  // Moves to the segment that holds the distance (the later one at a shared point).
  void MoveTo(double distance) {
    while (segment_ + 1 < path_.SegmentCount() && path_.distances[segment_ + 1] <= distance) {
      ++segment_;
    }
  }

  PointD PointAt(double distance) const {
    const PointD from = path_.points[segment_];
    const PointD to = path_.SegmentEnd(segment_);
    const double start = path_.distances[segment_];
    const double span = path_.distances[segment_ + 1] - start;
    const double t = std::fmin(1.0, std::fmax(0.0, (distance - start) / span));
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
  }

  PointD SegmentDirection() const {
    return UnitDirection(path_.points[segment_], path_.SegmentEnd(segment_));
  }

  // The dash from start to end: its end points and every path point strictly between, those
  // with the curves' tangents there.
  StrokeRun Dash(double start, double end) {
    StrokeRun run;
    const bool curved = !path_.tangentsIn.empty();
    const PointD none{0, 0};
    MoveTo(start);
    run.startDirection = SegmentDirection();
    AppendDistinct(run, PointAt(start), none, none, curved);
    while (segment_ + 1 < path_.SegmentCount() && path_.distances[segment_ + 1] < end) {
      const std::size_t vertex = (segment_ + 1) % path_.points.size();
      AppendDistinct(run, path_.points[vertex], curved ? path_.tangentsIn[vertex] : none,
                     curved ? path_.tangentsOut[vertex] : none, curved);
      ++segment_;
    }
    AppendDistinct(run, PointAt(end), none, none, curved);
    run.endDirection = SegmentDirection();
    return run;
  }

 private:
  const MeasuredPath& path_;
  std::size_t segment_ = 0;
};

double PatternLength(const std::vector<double>& pattern) {
  double sum = 0;
  for (double length : pattern) sum += length;
  return sum;
}

// The last dash ended at the closed path's end and the first began at its start: one dash
// through the start point, joined there by the curves' tangents at the start.
void JoinOverStart(StrokeRun& last, const StrokeRun& first, const MeasuredPath& path) {
  const bool curved = !path.tangentsIn.empty();
  if (curved) {
    last.tangentsIn.back() = path.tangentsIn[0];
    last.tangentsOut.back() = path.tangentsOut[0];
  }
  for (std::size_t i = 1; i < first.points.size(); ++i)
    AppendDistinct(last, first.points[i], curved ? first.tangentsIn[i] : PointD{0, 0},
                   curved ? first.tangentsOut[i] : PointD{0, 0}, curved);
  last.endDirection = first.endDirection;
}

}  // namespace

bool IsDashPattern(const std::vector<double>& pattern) {
  for (double length : pattern) {
    if (!(length >= 0) || !std::isfinite(length)) return false;
  }
  const double sum = PatternLength(pattern);
  return !pattern.empty() && sum > 0 && std::isfinite(sum);
}

double SubpathLength(const Subpath& subpath) {
  const std::vector<PointD>& points = subpath.points;
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  }
  if (subpath.closed && points.size() > 1) {
    length += std::hypot(points.back().x - points[0].x, points.back().y - points[0].y);
  }
  return length;
}

double EstimateDashCount(const SubpathList& subpaths, const std::vector<double>& pattern) {
  const double perLength = static_cast<double>(pattern.size()) / 2 / PatternLength(pattern);
  double count = 0;
  for (const Subpath& subpath : subpaths) {
    // A partial pattern at either end and the zero-length dashes the sum does not see.
    count += SubpathLength(subpath) * perLength + static_cast<double>(pattern.size());
  }
  return count;
}

void AppendSolidRun(const Subpath& subpath, StrokeRuns& runs) {
  MeasuredPath path = Measure(subpath);
  if (path.points.empty()) return;
  // A lone moveto draws nothing; "M p L p" and "M p Z" are a dot.
  if (path.points.size() == 1 && subpath.points.size() == 1 && !subpath.closed) return;
  StrokeRun run;
  // A closed path of two points goes there and back: joined, not capped, at both ends.
  run.closed = path.closed && path.points.size() > 1;
  if (path.points.size() > 1) {
    run.startDirection = UnitDirection(path.points[0], path.points[1]);
    const std::size_t last = path.points.size() - 1;
    run.endDirection = path.closed ? UnitDirection(path.points[last], path.points[0])
                                   : UnitDirection(path.points[last - 1], path.points[last]);
  }
  run.points = std::move(path.points);
  run.tangentsIn = std::move(path.tangentsIn);
  run.tangentsOut = std::move(path.tangentsOut);
  runs.push_back(std::move(run));
}

void AppendDashRuns(const Subpath& subpath, const std::vector<double>& pattern, double offset,
                    StrokeRuns& runs) {
  const MeasuredPath path = Measure(subpath);
  if (path.points.size() < 2) {
    AppendSolidRun(subpath, runs);
    return;
  }
  const double total = path.Length();
  const double patternLength = PatternLength(pattern);
  double phase = std::fmod(offset, patternLength);
  if (phase < 0) phase += patternLength;

  PathCursor cursor(path);
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t fromStart = kNone;  // the dash that begins at the path's start
  bool lastToEnd = false;
  double position = -phase;
  // Up to the end itself: a zero-length dash there is a dot at an open path's end (on a
  // closed one, the end is the start, which has had its dot).
  for (std::size_t entry = 0; position <= total; entry = (entry + 1) % pattern.size()) {
    const double start = position;
    const double end = position + pattern[entry];
    position = end;
    if (entry % 2 == 1) continue;  // a gap
    if (start == end) {
      if (start < 0 || (start == total && path.closed)) continue;
      cursor.MoveTo(start);
      StrokeRun dot;
      dot.points.push_back(cursor.PointAt(start));
      dot.startDirection = dot.endDirection = cursor.SegmentDirection();
      runs.push_back(std::move(dot));
      continue;
    }
    if (end <= 0 || start >= total) continue;
    if (start <= 0) fromStart = runs.size();
    lastToEnd = end >= total;
    runs.push_back(cursor.Dash(std::fmax(start, 0.0), std::fmin(end, total)));
  }
  if (!path.closed || fromStart == kNone || !lastToEnd) return;
  if (fromStart + 1 == runs.size()) {
    // One dash covers the whole closed path: it is the path itself.
    runs.pop_back();
    AppendSolidRun(subpath, runs);
    return;
  }
  JoinOverStart(runs.back(), runs[fromStart], path);
  runs[fromStart] = std::move(runs.back());
  runs.pop_back();
}

}  // namespace korvane
