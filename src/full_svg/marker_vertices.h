// The vertices of path data where markers go, with the direction the path arrives at each and
// the direction it leaves in, taken from the segments as written (curve tangents, not the
// flattened edges).
#pragma once

#include <optional>
#include <vector>

#include "drawing/point_types.h"
#include "full_svg/svg_values.h"

namespace korvane {

struct PathVertex {
  PointD position;
  // Not normalised; absent where no segment arrives (a sub-path's start) or leaves (its end).
  std::optional<PointD> incoming;
  std::optional<PointD> outgoing;
};

// Every move, every segment's end and every close is a vertex, in path order. A close adds
// the straight segment back to the sub-path's start, and the vertex there leaves along the
// sub-path's first segment. A segment of no length takes the direction the path had before
// it, or the one it takes after it where nothing came before.
class MarkerVertexCollector : public PathEvents {
 public:
  void MoveTo(PointD to) override;
  void LineTo(PointD to) override;
  void QuadraticTo(PointD control, PointD to) override;
  void CubicTo(PointD control1, PointD control2, PointD to) override;
  void ArcTo(double radiusX, double radiusY, double rotationDegrees, bool largeArc, bool sweep,
             PointD to) override;
  void Close() override;

  // Empty when the data holds no segment at all: such a path draws nothing, markers neither.
  std::vector<PathVertex> TakeVertices();

 private:
  struct Segment {
    PointD end;
    std::optional<PointD> startDirection, endDirection;
  };
  void AddSegment(PointD end, std::optional<PointD> startDirection,
                  std::optional<PointD> endDirection);
  void FinishSubpath();

  std::vector<PathVertex> vertices_;
  std::vector<Segment> segments_;  // of the sub-path being read
  PointD subpathStart_;
  PointD currentPoint_;
  bool inSubpath_ = false;
  bool closed_ = false;
  // A segment after a close without a move starts a sub-path whose start vertex is the
  // close's own.
  bool startIsCloseVertex_ = false;
  bool anySegment_ = false;
};

// The angle, in radians, that orient="auto" gives a marker at the vertex: the bisector of the
// arriving and leaving directions, or the one of them there is; 0 with neither.
double AutoOrientation(const PathVertex& vertex);

// Sends path events to two receivers: the flattened outline and the marker vertices are read
// from one parse of the data.
class PathEventsPair : public PathEvents {
 public:
  PathEventsPair(PathEvents& first, PathEvents& second) : first_(first), second_(second) {}
  void MoveTo(PointD to) override;
  void LineTo(PointD to) override;
  void QuadraticTo(PointD control, PointD to) override;
  void CubicTo(PointD control1, PointD control2, PointD to) override;
  void ArcTo(double radiusX, double radiusY, double rotationDegrees, bool largeArc, bool sweep,
             PointD to) override;
  void Close() override;

 private:
  PathEvents& first_;
  PathEvents& second_;
};

}  // namespace korvane
