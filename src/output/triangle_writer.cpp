#include "output/triangle_writer.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "drawing/svg_loader.h"
#include "output/file_replacement.h"
#include "output/number_format.h"
#include "output/palette_choice.h"

namespace korvane {

namespace {

constexpr std::size_t kWriteBufferSize = 1 << 20;
// "-2147483648" or "0xFFFFFFFF".
constexpr std::size_t kMaxColourText = 16;

std::size_t AppendText(char* out, const char* text) {
  const std::size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return length;
}

// As "0x%X" and "%d" print it; one call per line, so without printf's parsing.
std::size_t FormatColour(std::int32_t colour, char* out) {
  if (colour < kDirectColourBase)
    return static_cast<std::size_t>(std::to_chars(out, out + kMaxColourText, colour).ptr - out);
  out[0] = '0';
  out[1] = 'x';
  char* end = std::to_chars(out + 2, out + kMaxColourText, static_cast<unsigned>(colour), 16).ptr;
  for (char* digit = out + 2; digit < end; ++digit)
    if (*digit >= 'a') *digit = static_cast<char>(*digit - 'a' + 'A');
  return static_cast<std::size_t>(end - out);
}

std::size_t FormatVertex(const PointD& point, char* out) {
  std::size_t length = 0;
  out[length++] = ' ';
  length += FormatNumber(point.x, out + length);
  out[length++] = ' ';
  length += FormatNumber(point.y, out + length);
  length += AppendText(out + length, " 0");
  return length;
}

bool WriteAll(int fileDescriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fileDescriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A corner's text (" x y 0") and the coordinates a reader of that text gets back.
struct WrittenCorner {
  char text[2 * kMaxNumberText + 4];
  std::size_t length = 0;
  PointD value;
};

WrittenCorner WriteCorner(const PointD& point) {
  WrittenCorner corner;
  corner.length = FormatVertex(point, corner.text);
  const char* end = corner.text + corner.length;
  const char* y = std::from_chars(corner.text + 1, end, corner.value.x).ptr + 1;
  std::from_chars(y, end, corner.value.y);
  return corner;
}

// Seen from the front, x runs right and y runs down the picture, so a triangle that turns
// counter-clockwise there has a negative signed area in x and y. It is judged on the written
// numbers, since rounding to six digits can turn a sliver over, and the corners' text is
// formatted once for the judgement and the line.
std::size_t FormatCounterClockwiseLine(std::int32_t colour, const PointD& a, const PointD& b,
                                       const PointD& c, char* out) {
  const WrittenCorner corners[3] = {WriteCorner(a), WriteCorner(b), WriteCorner(c)};
  const PointD& p = corners[0].value;
  const PointD& q = corners[1].value;
  const PointD& r = corners[2].value;
  const bool turn = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y) > 0;
  std::size_t length = AppendText(out, "3 ");
  length += FormatColour(colour, out + length);
  for (const int index : {0, turn ? 2 : 1, turn ? 1 : 2}) {
    std::memcpy(out + length, corners[index].text, corners[index].length);
    length += corners[index].length;
  }
  return length + AppendText(out + length, "\r\n");
}

}  // namespace

std::size_t FormatTriangleLine(std::int32_t colour, const PointD& a, const PointD& b,
                               const PointD& c, char* out) {
  std::size_t length = AppendText(out, "3 ");
  length += FormatColour(colour, out + length);
  length += FormatVertex(a, out + length);
  length += FormatVertex(b, out + length);
  length += FormatVertex(c, out + length);
  // LDraw files are CR LF on every platform; the bytes are written, not left to a text stream.
  return length + AppendText(out + length, "\r\n");
}

bool WriteTriangleLines(int fileDescriptor, const SvgLoader& drawing, const LDrawWriting& writing) {
  std::vector<char> buffer(kWriteBufferSize);
  std::size_t used = 0;
  if (writing.certifyWinding) used += AppendText(buffer.data(), kCertificationLine);
  std::unordered_map<std::int32_t, std::int32_t> paletteCodes;
  if (writing.palette != nullptr) paletteCodes = ChoosePaletteCodes(drawing, *writing.palette);
  for (const Shape& shape : drawing.shapes) {
    const std::vector<PointD>& points = shape.triangles;
    if (points.size() < 3) continue;
    const std::int32_t colour =
        writing.palette != nullptr ? paletteCodes.at(shape.colour) : shape.colour;
    // Only whole triangles are written; a trailing group of one or two points is dropped.
    for (std::size_t k = 2; k < points.size(); k += 3) {
      if (buffer.size() - used < kMaxTriangleLine) {
        if (!WriteAll(fileDescriptor, buffer.data(), used)) return false;
        used = 0;
      }
      const auto format = writing.certifyWinding ? FormatCounterClockwiseLine : FormatTriangleLine;
      used += format(colour, points[k - 2], points[k - 1], points[k], buffer.data() + used);
    }
  }
  return WriteAll(fileDescriptor, buffer.data(), used);
}

bool WriteTriangles(const std::string& path, const SvgLoader& drawing, std::string& reason,
                    const LDrawWriting& writing) {
  PendingFile pending;
  if (!CreatePendingFile(path, pending, reason)) return false;
  return FinishTriangleFile(pending, drawing, reason, writing);
}

bool FinishTriangleFile(PendingFile& pending, const SvgLoader& drawing, std::string& reason,
                        const LDrawWriting& writing) {
  if (!WriteTriangleLines(pending.fileDescriptor, drawing, writing)) {
    reason = std::string("cannot write the output file: ") + std::strerror(errno);
    DiscardPendingFile(pending);
    return false;
  }
  return CommitPendingFile(pending, reason);
}

}  // namespace korvane
