// Long outlines are cut into pieces of bounded size before they reach the tessellator, whose
// time grows with the square of the size of a face it splits: a wavy circle of 50,000 points
// took it 36 s whole, and a background with 40,000 holes over 5 s. Each piece is cut from its
// parent by one straight line in a walk along every contour, so a level of the cut costs time
// in proportion to the points it cuts, whatever the shape.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/point_types.h"
#include "geometry/cut_line.h"

namespace korvane {

// Outlines within both bounds go to the tessellator whole and exactly as they are; that is
// nearly every shape of a real drawing. Pieces are cut until they are within both too.
constexpr std::size_t kMaxPieceVertices = 1024;
constexpr std::size_t kMaxPieceContours = 256;

// True when the outline is too long to go to the tessellator whole.
bool NeedsPieces(const Outline& outline);

// What the pieces keep of each point: its parity, which is all the tessellator's odd rule
// asks, or its winding number, for the nonzero rule.
enum class PieceRule { kKeepParity, kKeepWindings };

// Cuts the outline, on the fixed-point grid, into pieces whose odd-rule areas add up to the
// outline's odd-rule area: no point of it lies in two pieces and none is lost. Every vertex
// keeps its coordinates; new vertices are the points where an edge meets a cut, rounded to
// the grid once and shared by the pieces on both sides of it. Pieces come in a fixed order.
// With kKeepWindings, the nonzero areas of the pieces add up to the outline's as well. Pieces
// may be held to fewer points than the tessellator takes.
void CutIntoPieces(const FixedOutline& outline, std::vector<FixedOutline>& pieces,
                   PieceRule rule = PieceRule::kKeepParity,
                   std::size_t maxVertices = kMaxPieceVertices);

// Splits the outline along the line: low takes the part where Along is up to the offset,
// high the rest, each within its closed half-plane. Every point off the line keeps its
// winding number, not only its parity, so either rule fills the two sides as it filled the
// outline. New vertices are where edges meet the line (see CrossingPoint), shared by both
// sides.
void SplitAlongLine(const FixedOutline& outline, const CutLine& line, FixedOutline& low,
                    FixedOutline& high);

}  // namespace korvane
