// The polylines a stroke is drawn along: each sub-path whole, or the dashes a dash pattern
// cuts from it, in the element's user units.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/point_types.h"
#include "full_svg/subpath.h"

namespace korvane {

// One stretch of stroke: joined at every inner point, capped at both ends unless closed.
struct StrokeRun {
  std::vector<PointD> points;  // no two consecutive points alike; a single point is a dot
  bool closed = false;         // drawn round its whole length: joined at its start, no caps
  // Unit tangents at the two ends, which orient the caps (and a dot's square): taken from the
  // sub-path, since a dash may be too short to give its own direction.
  PointD startDirection{1, 0};
  PointD endDirection{1, 0};
  // The curves' tangents at the points, as Subpath has them (empty: joins by the edges).
  std::vector<PointD> tangentsIn{}, tangentsOut{};
};

using StrokeRuns = std::vector<StrokeRun>;

// More dashes than this in one stroke are not cut: the stroke is drawn solid instead, since
// a pattern far finer than the path is long would cost time and memory without end.
constexpr double kMaxDashes = 10000;

// True when the pattern dashes anything: at least one length, none negative or not a number,
// and a positive sum. SVG draws a stroke with any other pattern solid.
bool IsDashPattern(const std::vector<double>& pattern);

// The length of the sub-path, its closing edge included when it is closed.
double SubpathLength(const Subpath& subpath);

// How many dashes the pattern cuts from the sub-paths (an upper estimate, computed without
// cutting them, so that a hostile pattern costs nothing).
double EstimateDashCount(const SubpathList& subpaths, const std::vector<double>& pattern);

// Appends the sub-path as one run: closed if it is, a dot when it has no length, and nothing
// for a lone point that no drawing command follows.
void AppendSolidRun(const Subpath& subpath, StrokeRuns& runs);

// Appends the dashes of the sub-path: the pattern starts afresh at its start, shifted by
// the offset; on a closed sub-path the dash that runs over its start is one run.
void AppendDashRuns(const Subpath& subpath, const std::vector<double>& pattern, double offset,
                    StrokeRuns& runs);

}  // namespace korvane
