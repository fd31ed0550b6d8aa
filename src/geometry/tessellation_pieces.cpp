#include "geometry/tessellation_pieces.h"

#include <atomic>
#include <cmath>

#include "geometry/outline_pieces.h"
#include "geometry/parallel_chunks.h"
#include "geometry/tessellator.h"

namespace korvane {

namespace {

// Rounds rather than truncates: a coordinate that came from the fixed-point grid (every
// stored outline's) comes back to the very unit it came from, so its vertex does not move.
FixedPoint RoundToFixed(PointD point) {
  return FixedPoint(std::llround(point.x * kFixedScale), std::llround(point.y * kFixedScale));
}

}  // namespace

bool TessellateInPieces(const Outline& outline, std::vector<PointD>& triangles,
                        unsigned threadCount, std::string& failureReason) {
  FixedOutline fixed;
  for (const Contour& contour : outline) {
    if (contour.empty()) continue;
    FixedContour& converted = fixed.emplace_back();
    converted.reserve(contour.size());
    for (const PointD& point : contour) converted.push_back(RoundToFixed(point));
  }
  std::vector<FixedOutline> pieces;
  CutIntoPieces(fixed, pieces);

  std::vector<std::vector<PointD>> pieceTriangles(pieces.size());
  std::vector<std::string> reasons(pieces.size());
  std::atomic<bool> failed{false};
  ForEachChunk(pieces.size(), threadCount, [&](std::size_t begin, std::size_t end) {
    Tessellator tessellator;
    Outline piece;
    for (std::size_t k = begin; k < end && !failed; ++k) {
      OutlineFromFixed(piece, pieces[k]);
      if (tessellator.TessellateShape(piece, pieceTriangles[k])) continue;
      reasons[k] = tessellator.failureReason;
      failed = true;
    }
  });
  if (failed) {
    for (const std::string& reason : reasons)
      if (!reason.empty()) {
        failureReason = reason;
        break;
      }
    return false;
  }
  std::size_t total = triangles.size();
  for (const std::vector<PointD>& part : pieceTriangles) total += part.size();
  triangles.reserve(total);
  for (const std::vector<PointD>& part : pieceTriangles)
    triangles.insert(triangles.end(), part.begin(), part.end());
  return true;
}

}  // namespace korvane
