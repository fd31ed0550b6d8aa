#include "geometry/tessellation_pieces.h"

#include <algorithm>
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

// The contours from first to end, back on the grid.
FixedOutline FixedPart(const Outline& outline, std::size_t first, std::size_t end) {
  FixedOutline fixed;
  for (std::size_t c = first; c < end; ++c) {
    if (outline[c].empty()) continue;
    FixedContour& converted = fixed.emplace_back();
    converted.reserve(outline[c].size());
    for (const PointD& point : outline[c]) converted.push_back(RoundToFixed(point));
  }
  return fixed;
}

// Parts small enough for the tessellator stay whole, so a part's triangles do not depend on
// the other parts.
std::vector<FixedOutline> CutPartsIntoPieces(const Outline& outline,
                                             const std::vector<std::size_t>& partStarts) {
  std::vector<FixedOutline> pieces, partPieces;
  const std::size_t parts = std::max<std::size_t>(partStarts.size(), 1);
  for (std::size_t p = 0; p < parts; ++p) {
    const std::size_t first = partStarts.empty() ? 0 : partStarts[p];
    const std::size_t end = p + 1 < partStarts.size() ? partStarts[p + 1] : outline.size();
    FixedOutline part = FixedPart(outline, first, end);
    CutIntoPieces(part, partPieces);
    for (FixedOutline& piece : partPieces) pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace

bool TessellateInPieces(const Outline& outline, const std::vector<std::size_t>& partStarts,
                        std::vector<PointD>& triangles, unsigned threadCount,
                        std::string& failureReason) {
  const std::vector<FixedOutline> pieces = CutPartsIntoPieces(outline, partStarts);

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
