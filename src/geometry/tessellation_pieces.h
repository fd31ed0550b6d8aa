// Outlines too long for the tessellator to take whole go to it piece by piece.
#pragma once

#include <string>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// Appends the triangles of an outline that NeedsPieces or comes in parts (the first contour
// of each part in partStarts, which may be empty for one part): each part that NeedsPieces is
// cut into pieces (see outline_pieces.h), and each piece is triangulated on its own, on up to
// threadCount threads; the triangles come in the pieces' order whatever the thread count.
// False, with the reason set, as TessellateShape; the triangle list is then left as it was.
bool TessellateInPieces(const Outline& outline, const std::vector<std::size_t>& partStarts,
                        std::vector<PointD>& triangles, unsigned threadCount,
                        std::string& failureReason);

}  // namespace korvane
