// Reading the triangles of an LDraw file for the preview: type-3 lines are drawn, type-4 lines
// as the two triangles LDraw draws them as (corners 1-2-3 and 3-4-1), comment and blank lines
// are skipped, and every other line is reported with its number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/point_types.h"
#include "output/diagnostic_text.h"

namespace korvane {

// A triangle as the preview draws it: seen from the LDraw front, so only x and y count.
struct PreviewTriangle {
  std::array<PointD, 3> corners;
  // The LDraw colour code; 64 bits so that any code a file may hold is kept as written.
  std::int64_t colour = 0;
};

struct LDrawTriangles {
  std::vector<PreviewTriangle> triangles;  // in file order, which is painter's order
  std::vector<UnreadableLine> unreadableLines;
};

enum class LineKind { kSkipped, kTriangle, kUnreadable };

// One line without its line end. Its triangles (one, or two for a type-4 line) are appended to
// `triangles`, a problem goes to `reason`.
LineKind ReadLDrawLine(std::string_view line, std::vector<PreviewTriangle>& triangles,
                       std::string& reason);

// A whole file, with LF or CR LF line ends (and a UTF-8 byte order mark, which editors add).
LDrawTriangles ReadLDrawTriangles(std::string_view text);

}  // namespace korvane
