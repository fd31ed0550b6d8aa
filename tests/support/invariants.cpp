/*
 * Runs the converter, the path reader and the number scanners on arbitrary bytes and returns the
 * first broken rule as text, or an empty string when none was found. A conversion is loaded,
 * written to a memory file and read back; the bytes are then matched line by line with the shapes'
 * triangles, and a second writing with quadrilaterals must draw the same mesh. Path data and
 * scanners have no file to compare with, so their results, cursors and repeated runs must agree
 * with each other. Later checks lean on earlier ones: a line's fields are indexed and converted
 * only after its form has passed.
 */
#include "support/invariants.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "drawing/svg_loader.h"
#include "output/quad_pairs.h"
#include "output/triangle_writer.h"
#include "svg/number_scanner.h"
#include "svg/path_data.h"

namespace korvane::test {

namespace {

// %g keeps six significant digits, so a written number is within half a unit of the sixth
// digit of the value; the absolute part covers subnormal values, whose grid is coarser.
constexpr double kWrittenRelativeError = 5.000001e-6;
constexpr double kWrittenAbsoluteError = 1e-300;
constexpr int kSignificantDigits = 6;
// This is a minimum, and shorter exponents are refused: 1e+006 passes, 1e+06 does not.
constexpr int kMinExponentDigits = 3;
// The line type, the colour and three corners of x, y and z: 2 + 3 * 3.
constexpr std::size_t kFieldsPerLine = 11;
// The scanners are also started this far into the text, to begin inside tokens.
constexpr std::size_t kScanStartOffsets = 64;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsUpperHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F');
}

// Every single space separates, so two in a row, or one at either end, give an empty field that
// CheckTriangleLine can refuse. An empty text gives one empty field, never an empty list.
std::vector<std::string> SplitOnSpaces(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = text.find(' ', start);
    // For the last field space is npos; the count is then far too large and substr cuts it at the
    // end of the text.
    fields.push_back(text.substr(start, space - start));
    if (space == std::string::npos) return fields;
    start = space + 1;
  }
}

// Decimal below the direct-colour base, "0x" and upper-case hexadecimal from it on, never a
// leading zero; the value itself is given back for comparison with the shape's.
std::string CheckColourField(const std::string& field, long long& value) {
  // The notation decides the range: a hexadecimal colour below the base is refused just as a
  // decimal one from the base on, so each colour has one accepted spelling. The value is set only
  // once the digits have passed.
  if (field.rfind("0x", 0) == 0) {
    const std::string digits = field.substr(2);
    // At most eight digits keep strtoll far from overflow, but eight can still reach FFFFFFFF, so
    // the range check below is needed as well.
    if (digits.empty() || digits.size() > 8 || digits[0] == '0') return "bad hex colour " + field;
    for (char c : digits)
      if (!IsUpperHexDigit(c)) return "bad hex colour " + field;
    value = std::strtoll(digits.c_str(), nullptr, 16);
    if (value < kDirectColourBase || value > INT32_MAX) return "hex colour out of range " + field;
    return "";
  }
  const std::size_t digitsStart = field[0] == '-' ? 1 : 0;
  const std::string digits = field.substr(digitsStart);
  // Ten digits are enough for INT32_MIN, -2147483648; a lone 0 is the one number that may begin
  // with a zero.
  if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits != "0"))
    return "bad decimal colour " + field;
  if (digitsStart == 1 && digits == "0") return "negative zero colour";
  for (char c : digits)
    if (!IsDigit(c)) return "bad decimal colour " + field;
  value = std::strtoll(field.c_str(), nullptr, 10);
  if (value >= kDirectColourBase || value < INT32_MIN)
    return "decimal colour out of range " + field;
  return "";
}

// Digits, at most one '.', no trailing zero behind it and no '.' without digits after it.
std::string CheckMantissaDigits(const std::string& mantissa, std::size_t& point) {
  // The position goes back to the caller, npos when there is no point; substr with npos then takes
  // the whole mantissa as the integer part.
  point = mantissa.find('.');
  const std::string integer = mantissa.substr(0, point);
  if (integer.empty()) return "no integer digits";
  for (char c : integer)
    if (!IsDigit(c)) return "non-digit in integer part";
  if (point == std::string::npos) return "";
  const std::string fraction = mantissa.substr(point + 1);
  if (fraction.empty() || fraction.back() == '0') return "fraction with a trailing zero or empty";
  for (char c : fraction)
    if (!IsDigit(c)) return "non-digit in fraction";
  return "";
}

// The exponent form of %g: one non-zero digit, up to five more, e, a sign and at least three
// exponent digits; used exactly when the exponent is below -4 or at least 6.
std::string CheckExponentForm(const std::string& mantissa, const std::string& exponent) {
  std::size_t point;
  const std::string digitProblem = CheckMantissaDigits(mantissa, point);
  if (!digitProblem.empty()) return digitProblem;
  // Exactly one digit stands before the point: 1.5 has its point at index 1, and without a point
  // the mantissa is that single digit. 12.5 and 12 both fail.
  if (point != std::string::npos ? point != 1 : mantissa.size() != 1) return "exponent mantissa";
  if (mantissa[0] == '0') return "exponent form of zero";
  // One digit, the point and five more make seven characters, as in 1.23457; a mantissa without a
  // point has already been held to one character.
  if (mantissa.size() > 1 + 1 + (kSignificantDigits - 1)) return "more than six digits";
  if (exponent.size() < 1 + kMinExponentDigits || (exponent[0] != '+' && exponent[0] != '-'))
    return "exponent without sign or three digits";
  const std::string digits = exponent.substr(1);
  for (char c : digits)
    if (!IsDigit(c)) return "non-digit in exponent";
  // Zeros may only pad up to three digits: 012 is accepted, 0123 is not.
  if (digits.size() > kMinExponentDigits && digits[0] == '0') return "exponent over-padded";
  const int value = std::atoi(exponent.c_str());
  // Values with these exponents belong to the fixed form: 1e+005 must be written 100000, while
  // 1e+006 is right as it stands.
  if (value >= -4 && value < kSignificantDigits) return "exponent form for a fixed-form value";
  return "";
}

// The fixed form: at most six significant digits, value zero or in [1e-4, 1e6).
std::string CheckFixedForm(const std::string& mantissa) {
  std::size_t point;
  const std::string digitProblem = CheckMantissaDigits(mantissa, point);
  if (!digitProblem.empty()) return digitProblem;
  const std::string integer = mantissa.substr(0, point);
  if (integer.size() > 1 && integer[0] == '0') return "leading zero";
  // A lone 0 before the point is not a significant digit, so 0.123456 counts six digits and
  // passes, whereas 1.234567 counts seven and fails.
  std::string significant = integer == "0" ? "" : integer;
  if (point != std::string::npos) {
    std::string fraction = mantissa.substr(point + 1);
    if (significant.empty()) {
      // This always finds a digit, because CheckMantissaDigits has refused an empty fraction and
      // one ending in 0. In 0.0001 the first non-zero digit is at index 3, the last place allowed;
      // in 0.00001 it is at 4.
      const std::size_t firstNonZero = fraction.find_first_not_of('0');
      if (firstNonZero > 3) return "fixed form below 1e-4";
      fraction = fraction.substr(firstNonZero);
    }
    significant += fraction;
  }
  // The same limit keeps the value below 1e6, since an integer part of seven digits is already too
  // long.
  if (significant.size() > kSignificantDigits) return "more than six significant digits";
  return "";
}

std::string CheckNumberField(const std::string& field) {
  // The sign is set aside before either form is checked, so -0 passes as a coordinate, unlike in a
  // colour.
  const std::string unsignedPart = field[0] == '-' ? field.substr(1) : field;
  if (unsignedPart.empty()) return "empty number";
  const std::size_t e = unsignedPart.find('e');
  const std::string problem =
      e == std::string::npos
          ? CheckFixedForm(unsignedPart)
          : CheckExponentForm(unsignedPart.substr(0, e), unsignedPart.substr(e + 1));
  return problem.empty() ? "" : problem + " in " + field;
}

bool WrittenMatches(const std::string& field, double value) {
  const double written = std::strtod(field.c_str(), nullptr);
  // The relative bound fits the worst mantissa, close to 1: 1.000005 may be written 1 or 1.00001,
  // each about 5e-6 away. A NaN on either side makes the comparison false and so fails.
  return std::fabs(written - value) <=
         kWrittenRelativeError * std::fabs(value) + kWrittenAbsoluteError;
}

// The line must be the one for this triangle of this colour.
std::string CheckLineAgainstTriangle(const std::string& line, std::int32_t colour,
                                     const PointD* vertices) {
  // The form check comes first because everything below relies on it: eleven fields, a CR LF to
  // cut off, and fields that convert as numbers.
  const std::string problem = CheckTriangleLine(line);
  if (!problem.empty()) return problem;
  const std::vector<std::string> fields = SplitOnSpaces(line.substr(0, line.size() - 2));
  long long writtenColour = 0;
  // The returned problem can be dropped, since CheckTriangleLine has just accepted this field;
  // only the value is wanted here.
  CheckColourField(fields[1], writtenColour);
  if (writtenColour != colour) return "colour differs from the shape's in " + line;
  // Corner v has its x in field 2 + 3v and its y in the next: fields 2 and 3, 5 and 6, 8 and 9.
  // The z fields between them are already known to be 0.
  for (int v = 0; v < 3; ++v) {
    if (!WrittenMatches(fields[2 + 3 * v], vertices[v].x) ||
        !WrittenMatches(fields[3 + 3 * v], vertices[v].y))
      return "coordinate differs from the triangle's in " + line;
  }
  return "";
}

// Two equal vertices, or three on one line, make no triangle; a NaN never passes.
std::string CheckTriangle(const PointD& a, const PointD& b, const PointD& c) {
  if (a == b || b == c || c == a) return "triangle with two equal vertices";
  // The cross product of the edges from c to a and from b to a. Its sign gives the winding, and
  // both windings are accepted: (0,0), (1,0), (0,1) gives -1.
  const double twiceArea = (a.x - c.x) * (a.y - b.y) - (a.y - c.y) * (a.x - b.x);
  // A NaN counts as different from 0.0, so it is isfinite that refuses it, along with an area that
  // overflowed.
  if (!(twiceArea != 0.0) || !std::isfinite(twiceArea)) return "triangle of zero or no area";
  return "";
}

// Takes the size from the end of the file and reads with explicit offsets, so it does not matter
// where the writer left the file position. An empty file succeeds with no bytes.
bool ReadBack(int descriptor, std::string& bytes) {
  const off_t size = lseek(descriptor, 0, SEEK_END);
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = pread(descriptor, &bytes[done], bytes.size() - done, done);
    // Zero means the file ended before its measured size; without this test the loop would never
    // finish.
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

std::string WriteToMemory(const SvgLoader& drawing, std::string& bytes,
                          const LDrawWriting& writing = {}) {
  const int descriptor = memfd_create("korvane-ldr", MFD_CLOEXEC);
  if (descriptor < 0) return "";  // nothing to check against; not the converter's fault
  const bool written = WriteTriangleLines(descriptor, drawing, writing);
  const bool readBack = ReadBack(descriptor, bytes);
  // Closed before either result is looked at, so no return below leaks the descriptor. A failed
  // write is reported ahead of a failed reading.
  close(descriptor);
  if (!written) return "the writer failed on a memory file";
  if (!readBack) return "cannot read the memory file back";
  return "";
}

// Walks shapes and lines in step: the n-th triangle over all shapes must be the n-th line, so a
// swapped order fails as surely as a wrong number. The position always stands at the start of the
// next unread line.
std::string CheckWrittenLines(const SvgLoader& drawing, const std::string& bytes) {
  std::size_t position = 0;
  for (const Shape& shape : drawing.shapes) {
    if (shape.triangles.size() % 3 != 0) return "a triangle list that is not whole triangles";
    for (std::size_t k = 0; k + 2 < shape.triangles.size(); k += 3) {
      const PointD* vertices = &shape.triangles[k];
      std::string problem = CheckTriangle(vertices[0], vertices[1], vertices[2]);
      if (!problem.empty()) return problem;
      // The line handed on includes its CR LF, which CheckTriangleLine requires.
      const std::size_t end = bytes.find("\r\n", position);
      if (end == std::string::npos) return "fewer lines than triangles";
      problem = CheckLineAgainstTriangle(bytes.substr(position, end + 2 - position), shape.colour,
                                         vertices);
      if (!problem.empty()) return problem;
      position = end + 2;
    }
  }
  // Every triangle has used up one line, so anything left over is a line too many; a drawing
  // without triangles must give an empty file.
  if (position != bytes.size()) return "bytes after the last triangle's line";
  return "";
}

// Each triangle of the lines as "colour corner corner corner" in the corners' own text, from
// its least corner on, sorted: the mesh a reader draws, whatever lines it came in. A type-4
// line is the two triangles of corners 1-2-3 and 3-4-1.
std::vector<std::string> DrawnTriangles(const std::string& bytes) {
  std::vector<std::string> triangles;
  const auto add = [&](const std::string& colour, std::vector<std::string> corners) {
    // Rotating keeps the winding: B C A becomes A B C, but A C B stays as it is and counts as
    // another triangle. The least corner is the least as text, which is enough because both meshes
    // are ordered alike.
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    triangles.push_back(colour + " " + corners[0] + " " + corners[1] + " " + corners[2]);
  };
  for (std::size_t position = 0; position < bytes.size();) {
    // A last line without CR LF runs to the end of the bytes; the position then passes the size
    // and ends the loop.
    const std::size_t end = std::min(bytes.find("\r\n", position), bytes.size());
    const std::vector<std::string> fields = SplitOnSpaces(bytes.substr(position, end - position));
    position = end + 2;
    if (fields.size() < 2 || (fields[0] != "3" && fields[0] != "4")) continue;
    std::vector<std::string> corners;
    for (std::size_t k = 2; k + 2 < fields.size(); k += 3)
      corners.push_back(fields[k] + " " + fields[k + 1] + " " + fields[k + 2]);
    if (corners.size() < 3) continue;
    add(fields[1], {corners[0], corners[1], corners[2]});
    if (corners.size() == 4) add(fields[1], {corners[2], corners[3], corners[0]});
  }
  // Sorting makes the order of lines irrelevant but keeps duplicates, so a triangle drawn twice
  // must be drawn twice in both files.
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

// With --quads the file must draw exactly the triangles it draws without, in fewer lines.
std::string CheckQuadsDrawTheSameMesh(const SvgLoader& drawing, const std::string& bytes) {
  SvgLoader paired;
  // The pairing gets a copy, because the drawing's own shapes are the ones the plain bytes were
  // made from.
  paired.shapes = drawing.shapes;
  PairTrianglesIntoQuads(paired.shapes);
  LDrawWriting quads;
  quads.quads = true;
  std::string pairedBytes;
  const std::string problem = WriteToMemory(paired, pairedBytes, quads);
  if (!problem.empty()) return problem;
  // Corners are compared as written text, so a quadrilateral's coordinates must be spelled exactly
  // as in the triangle lines, not merely be close.
  if (DrawnTriangles(pairedBytes) != DrawnTriangles(bytes))
    return "the quadrilaterals draw other triangles than the triangles do";
  // An equal size passes, as when no two triangles could be paired.
  if (pairedBytes.size() > bytes.size()) return "the quadrilaterals take more room";
  return "";
}

// A refused document must say why and leave nothing to write; shapes may remain as long as their
// triangle lists are empty.
std::string CheckFailure(const SvgLoader& drawing) {
  const std::string& reason = drawing.failureReason;
  if (reason.empty()) return "a failed conversion without a reason";
  for (char c : reason)
    if (static_cast<unsigned char>(c) < ' ') return "a reason that is not one printable line";
  for (const Shape& shape : drawing.shapes)
    if (!shape.triangles.empty()) return "a failed conversion with triangles to write";
  return "";
}

// Both coordinates are held to the limit by magnitude; the limit itself is still allowed.
std::string CheckFixedOutlineRange(const FixedOutline& outline) {
  for (const FixedContour& contour : outline)
    for (const FixedPoint& point : contour)
      if (std::llabs(point.X) > kFixedLimit || std::llabs(point.Y) > kFixedLimit)
        return "a path point beyond the clipping library's range";
  return "";
}

std::string RunPathData(const std::string& text, bool& accepted, FixedOutline& outline) {
  PathDataFailure failure = PathDataFailure::kNone;
  accepted = InterpretPathData(text.c_str(), outline, failure);
  // Success must go with kNone and refusal with some other failure, whichever way the two might
  // disagree.
  if (accepted != (failure == PathDataFailure::kNone)) return "result and failure disagree";
  return "";
}

std::string CheckScanNumberAt(const char* text, std::size_t length, std::size_t offset) {
  const char* start = text + offset;
  const char* cursor = start;
  double number = 0.0;
  if (!ScanNumber(cursor, number)) {
    // A caller may try something else at the same place after a failure, so the cursor must not
    // have moved.
    return cursor == start ? "" : "a failed ScanNumber moved the cursor";
  }
  if (cursor <= start || cursor > text + length) return "ScanNumber moved the cursor badly";
  // IsNumberChar judges a character together with the one before it, so this trails the cursor;
  // after the loop it holds the last character taken, which the next check needs.
  char previous = '\0';
  for (const char* c = start; c < cursor; previous = *c++)
    if (!IsNumberChar(*c, previous)) return "ScanNumber took a character outside its token";
  // The scanner must take the longest token: stopping early would leave a rest that reads as a
  // second number.
  if (*cursor != '\0' && IsNumberChar(*cursor, previous))
    return "ScanNumber stopped inside a token, after " + std::string(start, cursor);
  if (std::isnan(number)) return "ScanNumber gave NaN";
  // signbit also sees the sign of zero, so -0 must come back as negative zero. NaN is ruled out
  // first, as its sign would say nothing.
  if (std::signbit(number) != (*start == '-')) return "ScanNumber's sign is not the token's";
  return "";
}

std::string CheckScanLists(const char* text) {
  const double kSentinel = 12345.0;  // lists append: what was there must stay
  std::vector<double> numbers = {kSentinel};
  const char* numbersEnd = text;
  const bool numbersRead = ScanNumberList(numbersEnd, numbers);
  if (numbers.front() != kSentinel) return "ScanNumberList changed earlier entries";
  // Three signs of success must agree: the result, at least one entry beyond the sentinel, and a
  // moved cursor.
  if (numbersRead != (numbers.size() > 1) || numbersRead != (numbersEnd != text))
    return "ScanNumberList's result, entries and cursor disagree";

  std::vector<PointD> points = {PointD{kSentinel, kSentinel}};
  const char* pointsEnd = text;
  const bool pointsRead = ScanPointList(pointsEnd, points);
  if (!(points.front() == PointD{kSentinel, kSentinel}))
    return "ScanPointList changed earlier entries";
  if (pointsRead != (points.size() > 1) || pointsRead != (pointsEnd != text))
    return "ScanPointList's result, entries and cursor disagree";

  // Both read the same numbers with the same separators; the point list only gives back an
  // unpaired last number.
  const std::size_t numberCount = numbers.size() - 1, pairCount = points.size() - 1;
  // For 1 2 3 the number list has three entries and the point list one pair, 3 = 2 * 1 + 1; for 1
  // 2 3 4 it is 4 = 2 * 2.
  if (numberCount != 2 * pairCount && numberCount != 2 * pairCount + 1)
    return "ScanPointList and ScanNumberList read different numbers";
  for (std::size_t i = 0; i < pairCount; ++i) {
    // The sentinel fills index 0 of both lists, hence the shift by one. Comparing bytes is
    // stricter than ==, which would take 0 and -0 for equal.
    if (std::memcmp(&points[i + 1].x, &numbers[2 * i + 1], sizeof(double)) != 0 ||
        std::memcmp(&points[i + 1].y, &numbers[2 * i + 2], sizeof(double)) != 0)
      return "ScanPointList's pairs differ from ScanNumberList's numbers";
  }
  // Both cursors agree exactly when the count is even. For 1 2 3 the point list has to stop before
  // the 3 that the number list consumed.
  if ((numberCount == 2 * pairCount) != (pointsEnd == numbersEnd))
    return "ScanPointList stopped elsewhere than ScanNumberList";
  return "";
}

}  // namespace

// Judges one line by itself, with no triangle to compare: first the ending and the field count,
// then each field's form. The later steps index the fields freely because the count has been
// settled.
std::string CheckTriangleLine(const std::string& line) {
  if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0) return "no CR LF end";
  const std::string body = line.substr(0, line.size() - 2);
  if (body.find_first_of("\r\n") != std::string::npos) return "a line break inside a line";
  const std::vector<std::string> fields = SplitOnSpaces(body);
  if (fields.size() != kFieldsPerLine) return "not eleven fields in " + body;
  for (const std::string& field : fields)
    if (field.empty()) return "an empty field in " + body;
  if (fields[0] != "3") return "not a type-3 line: " + body;
  long long colour = 0;
  std::string problem = CheckColourField(fields[1], colour);
  if (!problem.empty()) return problem;
  for (std::size_t i = 2; i < kFieldsPerLine; ++i) {
    // Fields 4, 7 and 10 are the z coordinates. They must be the single character 0, so even -0 or
    // 0.0 is refused there.
    const bool isZ = (i - 2) % 3 == 2;
    if (isZ) {
      if (fields[i] != "0") return "a z field that is not 0 in " + body;
      continue;
    }
    problem = CheckNumberField(fields[i]);
    if (!problem.empty()) return problem;
  }
  return "";
}

// Either outcome of loading is checked: a refusal by CheckFailure, a success by its written bytes.
// Each later check runs only while no problem has been found, so the first one is what comes back.
std::string CheckConversion(const std::string& inputBytes) {
  SvgLoader drawing;
  // An odd first byte chooses the full reading and is not part of the document; every XML
  // document begins with an even byte ('<', a blank, a byte-order mark), so those keep the
  // subset reading they always had.
  const bool fullReading = !inputBytes.empty() && (inputBytes[0] & 1) != 0;
  drawing.readingOptions.fullSvg = fullReading;
  const std::string documentBytes = fullReading ? inputBytes.substr(1) : inputBytes;
  if (!drawing.LoadFromText(documentBytes)) return CheckFailure(drawing);
  if (!drawing.failureReason.empty()) return "a successful conversion with a failure reason";
  if (drawing.shapes.empty()) return "a successful conversion without a shape";
  std::string bytes;
  std::string problem = WriteToMemory(drawing, bytes);
  if (problem.empty()) problem = CheckWrittenLines(drawing, bytes);
  // This comes last because it takes the plain bytes as its reference, and they have to be proven
  // right against the shapes first.
  if (problem.empty()) problem = CheckQuadsDrawTheSameMesh(drawing, bytes);
  return problem;
}

// Besides checking one run, it compares runs on variants of the text that must not change the
// outcome, which needs no known right answer.
std::string CheckPathData(const std::string& dataBytes) {
  const std::string text(dataBytes.c_str());  // the text ends at the first NUL, as in XML
  bool accepted = false;
  FixedOutline outline;
  std::string problem = RunPathData(text, accepted, outline);
  if (!problem.empty()) return problem;
  if (accepted) {
    problem = CheckFixedOutlineRange(outline);
    if (!problem.empty()) return problem;
    // An upper bound only: each contour needs a Z of its own, but a Z need not yield a contour.
    std::size_t closings = 0;
    for (char c : text) closings += (c == 'Z' || c == 'z');
    if (outline.size() > closings) return "more contours than Z commands";
  }
  // Trailing white space and a leading Z change nothing.
  for (const std::string& variant : {text + " \t\n", "Z" + text}) {
    bool variantAccepted = false;
    FixedOutline variantOutline;
    problem = RunPathData(variant, variantAccepted, variantOutline);
    if (!problem.empty()) return problem;
    // Outlines are compared only for accepted data; after a refusal their contents do not count.
    if (variantAccepted != accepted || (accepted && variantOutline != outline))
      return "a trailing blank or leading Z changed the result";
  }
  return "";
}

// Starts the scanners at every offset up to the limit, the terminating NUL included, so the empty
// text is tried whenever the input is shorter than 64 characters. Text behind an embedded NUL is
// not seen.
std::string CheckNumberScanners(const std::string& textBytes) {
  const char* text = textBytes.c_str();
  const std::size_t length = std::strlen(text);
  for (std::size_t offset = 0; offset <= length && offset < kScanStartOffsets; ++offset) {
    std::string problem = CheckScanNumberAt(text, length, offset);
    if (problem.empty()) problem = CheckScanLists(text + offset);
    if (!problem.empty()) return problem + " (at offset " + std::to_string(offset) + ")";
  }
  return "";
}

}  // namespace korvane::test
