/*
 * Turns LDraw text into flat triangles as seen from the front. ReadLDrawTriangles cuts the text
 * into lines and passes them in order to ReadLDrawLine, which appends to the shared triangle list,
 * skips the line, or gives a reason. An unreadable line is recorded with its number and reading
 * goes on, so one bad line does not lose the rest.
 */
#include "preview/ldraw_reading.h"

#include <cmath>

#include "output/diagnostic_text.h"
#include "output/ldraw_text.h"

namespace korvane {

namespace {

// "3" or "4", the colour, then x, y and z of each of the three or four corners.
constexpr std::size_t kTriangleFields = 11;
constexpr std::size_t kQuadFields = 14;

// Decimal codes (16, -1) and the hexadecimal direct form (0x2FF8000), as files hold them.
bool ParseColour(std::string_view text, std::int64_t& colour) {
  // A bare "0x" has no digits after its prefix, so it goes to the decimal parse whole.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseWhole(text.substr(2), colour, 16);
  return ParseWhole(text, colour);
}

bool ParseCoordinate(std::string_view text, double& value) {
  return ParseWhole(text, value) && std::isfinite(value);
}

LineKind Unreadable(std::string& reason, std::string text) {
  reason = std::move(text);
  return LineKind::kUnreadable;
}

}  // namespace

LineKind ReadLDrawLine(std::string_view line, std::vector<PreviewTriangle>& triangles,
                       std::string& reason) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.empty() || fields[0] == "0") return LineKind::kSkipped;
  const bool quad = fields[0] == "4";
  if (fields[0] != "3" && !quad) {
    // The size test comes first because views compare as text: "12" also lies between "1" and "5".
    if (fields[0].size() == 1 && fields[0] >= "1" && fields[0] <= "5")
      return Unreadable(reason, "line type " + std::string(fields[0]) +
                                    " is not drawn; the preview draws triangles and "
                                    "quadrilaterals (types 3 and 4)");
    return Unreadable(reason, "unknown line type " + QuotedField(fields[0]));
  }
  const std::size_t expected = quad ? kQuadFields : kTriangleFields;
  // The exact count makes fields[1] present and keeps the corner index below within the array of
  // four.
  if (fields.size() != expected)
    return Unreadable(reason,
                      std::string(quad ? "a quadrilateral line has 14" : "a triangle line has 11") +
                          " fields, this one " + std::to_string(fields.size()));
  std::int64_t colour = 0;
  if (!ParseColour(fields[1], colour))
    return Unreadable(reason, "unreadable colour " + QuotedField(fields[1]));
  PointD corners[4];
  for (std::size_t field = 2; field < expected; ++field) {
    double value = 0.0;
    if (!ParseCoordinate(fields[field], value))
      return Unreadable(reason, "unreadable coordinate " + QuotedField(fields[field]));
    // Fields run x, y, z per corner; z does not show from the front.
    const std::size_t corner = (field - 2) / 3;
    // Field 9, for example, gives corner 7 / 3 = 2 and axis 7 % 3 = 1: the third corner's y.
    const std::size_t axis = (field - 2) % 3;
    if (axis == 0) corners[corner].x = value;
    if (axis == 1) corners[corner].y = value;
  }
  // Appended only after every field has parsed, so an unreadable line leaves the list as it was.
  triangles.push_back(PreviewTriangle{{corners[0], corners[1], corners[2]}, colour});
  // The second half shares the diagonal between corners 0 and 2 and follows the same order around
  // the outline.
  if (quad) triangles.push_back(PreviewTriangle{{corners[2], corners[3], corners[0]}, colour});
  return LineKind::kTriangle;
}

LDrawTriangles ReadLDrawTriangles(std::string_view text) {
  text = WithoutByteOrderMark(text);
  LDrawTriangles result;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline empties the text; npos + 1 would wrap to 0 and the loop would
    // never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string reason;
    switch (ReadLDrawLine(line, result.triangles, reason)) {
      case LineKind::kTriangle:
        break;
      case LineKind::kUnreadable:
        result.unreadableLines.push_back({lineNumber, reason});
        break;
      case LineKind::kSkipped:
        break;
    }
  }
  return result;
}

}  // namespace korvane
