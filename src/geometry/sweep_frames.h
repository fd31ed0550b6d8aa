// The clipping library sweeps a horizontal line along y, and where it meets many edges lying
// on one horizontal line and running both ways over each other (triangles on one base line,
// alternately turned, each shifted a little), its joining of the common edges afterwards
// grows with a high power of their number: 200 such triangles took 6 s, 1,000 more than a
// minute and 18 GB. Along another direction the same edges are no pile-up at all, so such
// polygons go to the library in a frame where no horizontal line holds one: x and y
// swapped, or sheared so that a diagonal direction is the horizontal one. Every frame maps
// the integer grid onto itself and back exactly and keeps the way each contour turns, so
// the library's result, taken back, is as exact as one made in the drawing's own frame.
#pragma once

#include <optional>

#include "drawing/point_types.h"
#include "geometry/outline_refs.h"

namespace korvane {

enum class SweepFrame {
  kAsGiven,
  kSwapped,  // (x, y) -> (y, x), each contour reversed
  kRising,   // (x, y) -> (x, y + x): the falling diagonal is horizontal
  kFalling,  // (x, y) -> (x, y - x): the rising diagonal is horizontal
};

// More edges than this running each way over one point of one horizontal line make a
// pile-up: 64 alternate triangles (32 each way) cost the library 0.05 s, 100 of them 0.25 s,
// 200 of them 6 s. Real drawings have one or two.
constexpr int kMaxOpposedEdgesOnALine = 32;
// Polygons piled up in every frame go to the least piled one, unless even that holds more than
// this: 260 triangles piled along both axes and both diagonals took 4.5 s, 400 of them 31 s.
constexpr int kMaxOpposedEdgesInEveryFrame = 4 * kMaxOpposedEdgesOnALine;

// The most edges that run one way over one stretch of one horizontal line of the frame while
// as many run the other way, counted up to `enough` (the count stops there).
int OpposedEdgesOnALine(OutlineRefs subjects, OutlineRefs clips, SweepFrame frame, int enough);

// True when more than kMaxOpposedEdgesOnALine edges run each way over one stretch of one
// horizontal or one upright line: the library's joins meet such a pile whichever of the two
// ways it sweeps (upright, 4,000 triangles still took 58 s). Lines of other directions cost it
// nothing special.
bool PilesUpAlongAnAxis(OutlineRefs subjects, OutlineRefs clips);

// `preferred` when no horizontal line of it holds a pile-up (every real drawing), else the
// first other frame without one, else the least piled frame (`preferred` among equals); none
// when even that one holds more than kMaxOpposedEdgesInEveryFrame.
std::optional<SweepFrame> ChooseSweepFrame(OutlineRefs subjects, OutlineRefs clips,
                                           SweepFrame preferred);

// Moves the outline into the frame and back out of it; out of it undoes into it exactly.
void IntoFrame(FixedOutline& outline, SweepFrame frame);
void OutOfFrame(FixedOutline& outline, SweepFrame frame);

}  // namespace korvane
