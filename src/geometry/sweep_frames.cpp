#include "geometry/sweep_frames.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "geometry/sweep_axes.h"

namespace korvane {

namespace {

FixedPoint InFrame(const FixedPoint& point, SweepFrame frame) {
  switch (frame) {
    case SweepFrame::kAsGiven:
      return point;
    case SweepFrame::kSwapped:
      return FixedPoint(point.Y, point.X);
    case SweepFrame::kRising:
      return FixedPoint(point.X, point.Y + point.X);
    case SweepFrame::kFalling:
      return FixedPoint(point.X, point.Y - point.X);
  }
  return point;
}

// Where an edge lying on a horizontal line of the frame begins or ends along it. At one
// place ends come before starts, so that edges meeting end to end never count as overlapping.
struct LineEvent {
  ClipperLib::cInt line = 0;
  ClipperLib::cInt at = 0;
  bool starts = false;
  bool forward = false;

  bool operator<(const LineEvent& other) const {
    if (line != other.line) return line < other.line;
    if (at != other.at) return at < other.at;
    return starts < other.starts;
  }
};

std::size_t EdgeCount(OutlineRefs subjects, OutlineRefs clips) {
  std::size_t edges = 0;
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side)
      for (const FixedContour& contour : *outline) edges += contour.size();
  return edges;
}

// The two events of an edge that lies on a horizontal line; none for any other edge.
void AddLineEvents(const FixedPoint& from, const FixedPoint& to, std::vector<LineEvent>& events) {
  if (from.Y != to.Y || from.X == to.X) return;
  const bool forward = from.X < to.X;
  events.push_back({from.Y, std::min(from.X, to.X), true, forward});
  events.push_back({from.Y, std::max(from.X, to.X), false, forward});
}

// The events of every edge that lies on a horizontal line of the frame.
void CollectLineEvents(OutlineRefs subjects, OutlineRefs clips, SweepFrame frame,
                       std::vector<LineEvent>& events) {
  events.clear();
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side)
      for (const FixedContour& contour : *outline)
        for (std::size_t k = 0; k < contour.size(); ++k)
          AddLineEvents(InFrame(contour[k], frame),
                        InFrame(contour[(k + 1) % contour.size()], frame), events);
}

// Shears move a point by its other coordinate, which must keep it within the library's range.
bool FrameInRange(OutlineRefs subjects, OutlineRefs clips, SweepFrame frame) {
  if (frame == SweepFrame::kAsGiven || frame == SweepFrame::kSwapped) return true;
  ClipperLib::cInt largestX = 0, largestY = 0;
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side)
      for (const FixedContour& contour : *outline)
        for (const FixedPoint& point : contour) {
          largestX = std::max(largestX, std::abs(point.X));
          largestY = std::max(largestY, std::abs(point.Y));
        }
  // Both are at most the limit, so their sum cannot overflow.
  return largestX + largestY <= kFixedLimit;
}

// Sorts the events and counts along their lines, up to `enough`.
int MostOpposed(std::vector<LineEvent>& events, int enough) {
  std::sort(events.begin(), events.end());
  int forward = 0, backward = 0, most = 0;
  for (std::size_t k = 0; k < events.size() && most < enough; ++k) {
    const LineEvent& event = events[k];
    if (k > 0 && events[k - 1].line != event.line) forward = backward = 0;
    int& count = event.forward ? forward : backward;
    count += event.starts ? 1 : -1;
    most = std::max(most, std::min(forward, backward));
  }
  return std::min(most, enough);
}

}  // namespace

int OpposedEdgesOnALine(OutlineRefs subjects, OutlineRefs clips, SweepFrame frame, int enough) {
  // Most operations have far too few edges to hold a pile-up at all.
  if (EdgeCount(subjects, clips) < 2 * static_cast<std::size_t>(kMaxOpposedEdgesOnALine)) return 0;
  // Kept from call to call: most operations are small and many.
  thread_local std::vector<LineEvent> events;
  CollectLineEvents(subjects, clips, frame, events);
  return MostOpposed(events, enough);
}

bool PilesUpAlongAnAxis(OutlineRefs subjects, OutlineRefs clips) {
  if (EdgeCount(subjects, clips) < 2 * static_cast<std::size_t>(kMaxOpposedEdgesOnALine))
    return false;
  // Both axes in one pass over the edges: every operation of a large drawing pays for this.
  thread_local std::vector<LineEvent> flat, upright;
  flat.clear();
  upright.clear();
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side)
      for (const FixedContour& contour : *outline)
        for (std::size_t k = 0; k < contour.size(); ++k) {
          const FixedPoint& from = contour[k];
          const FixedPoint& to = contour[(k + 1) % contour.size()];
          AddLineEvents(from, to, flat);
          AddLineEvents(InFrame(from, SweepFrame::kSwapped), InFrame(to, SweepFrame::kSwapped),
                        upright);
        }
  // A pile-up of n each way has 2n edges on its line, so four events an edge it counts.
  const auto piled = [](std::vector<LineEvent>& events) {
    const int enough = kMaxOpposedEdgesOnALine + 1;
    return events.size() >= 4 * static_cast<std::size_t>(enough) &&
           MostOpposed(events, enough) > kMaxOpposedEdgesOnALine;
  };
  return piled(flat) || piled(upright);
}

std::optional<SweepFrame> ChooseSweepFrame(OutlineRefs subjects, OutlineRefs clips,
                                           SweepFrame preferred) {
  SweepFrame best = preferred;
  int bestCount = OpposedEdgesOnALine(subjects, clips, preferred, kMaxOpposedEdgesInEveryFrame + 1);
  for (SweepFrame frame :
       {SweepFrame::kAsGiven, SweepFrame::kSwapped, SweepFrame::kRising, SweepFrame::kFalling}) {
    if (bestCount <= kMaxOpposedEdgesOnALine) break;
    if (frame == preferred || !FrameInRange(subjects, clips, frame)) continue;
    const int count = OpposedEdgesOnALine(subjects, clips, frame, bestCount);
    if (count < bestCount) {
      best = frame;
      bestCount = count;
    }
  }
  if (bestCount > kMaxOpposedEdgesInEveryFrame) return std::nullopt;
  return best;
}

void IntoFrame(FixedOutline& outline, SweepFrame frame) {
  if (frame == SweepFrame::kSwapped) return SwapAxes(outline);
  for (FixedContour& contour : outline)
    for (FixedPoint& point : contour) point = InFrame(point, frame);
}

void OutOfFrame(FixedOutline& outline, SweepFrame frame) {
  // Swapping undoes itself, and each shear the other.
  switch (frame) {
    case SweepFrame::kAsGiven:
      return;
    case SweepFrame::kSwapped:
      return SwapAxes(outline);
    case SweepFrame::kRising:
      return IntoFrame(outline, SweepFrame::kFalling);
    case SweepFrame::kFalling:
      return IntoFrame(outline, SweepFrame::kRising);
  }
}

}  // namespace korvane
