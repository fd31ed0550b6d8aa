// Path segments turned into straight edges: curves and arcs flattened adaptively, so that no
// point of a curve lies further than the tolerance from the edges that replace it.
#pragma once

#include "full_svg/subpath.h"
#include "full_svg/svg_values.h"

namespace korvane {

class CurveFlattener : public PathEvents {
 public:
  // tolerance in the units of the points given (the element's user units). Past edgeBudget
  // points every curve is one edge, and Exhausted says so.
  explicit CurveFlattener(double tolerance, double edgeBudget = kUnlimitedEdges);
  static constexpr double kUnlimitedEdges = 1e300;

  void MoveTo(PointD to) override;
  void LineTo(PointD to) override;
  void QuadraticTo(PointD control, PointD to) override;
  void CubicTo(PointD control1, PointD control2, PointD to) override;
  void ArcTo(double radiusX, double radiusY, double rotationDegrees, bool largeArc, bool sweep,
             PointD to) override;
  void Close() override;

  // The sub-paths so far; sub-paths of a single point are left out (they bound nothing).
  SubpathList TakeSubpaths();
  bool Exhausted() const { return points_ > edgeBudget_; }
  // Whether any curve was measured against the tolerance: straight edges alone come out the
  // same at every tolerance.
  bool ToleranceUsed() const { return toleranceUsed_; }

 private:
  void BeginIfNeeded();
  void AddPoint(PointD point);
  void FlattenCubic(PointD start, PointD control1, PointD control2, PointD end, int depth);
  // The tangent of a curve at the current sub-path's point (leaving it, or arriving there).
  void SetTangent(std::size_t point, PointD tangent, bool arriving);
  void PushCurrent();

  double tolerance_;
  bool toleranceUsed_ = false;
  double edgeBudget_;
  double points_ = 0;
  SubpathList subpaths_;
  Subpath current_;
  PointD currentPoint_;
  PointD subpathStart_;
};

}  // namespace korvane
