#include "output/triangle_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/parallel_chunks.h"
#include "output/file_replacement.h"
#include "output/number_format.h"
#include "output/palette_choice.h"

namespace korvane {

namespace {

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

namespace {

// Lines are formatted in pieces of this many triangles, many pieces at once on all cores,
// then written in order; a window of pieces bounds the memory the text takes.
constexpr std::size_t kPieceTriangles = 256;
constexpr std::size_t kPiecesPerThread = 32;

// From triangle firstTriangle of shape firstShape up to, not including, triangle endTriangle
// of shape lastShape: small shapes share a piece, large ones take several.
struct Piece {
  std::size_t firstShape, firstTriangle, lastShape, endTriangle;
};

// Only whole triangles are written; a trailing group of one or two points is dropped.
std::size_t TriangleCount(const Shape& shape) {
  return shape.triangles.size() / 3;
}

std::vector<Piece> CutIntoPieces(const SvgLoader& drawing) {
  std::vector<Piece> pieces;
  Piece piece{0, 0, 0, 0};
  std::size_t taken = 0;
  for (std::size_t index = 0; index < drawing.shapes.size(); ++index) {
    const std::size_t triangles = TriangleCount(drawing.shapes[index]);
    for (std::size_t first = 0; first < triangles;) {
      const std::size_t end = std::min(triangles, first + kPieceTriangles - taken);
      piece.lastShape = index;
      piece.endTriangle = end;
      taken += end - first;
      first = end;
      if (taken == kPieceTriangles) {
        pieces.push_back(piece);
        piece = Piece{index, end, index, end};
        taken = 0;
      }
    }
  }
  if (taken > 0) pieces.push_back(piece);
  return pieces;
}

// Each shape's colour code as written.
std::vector<std::int32_t> WrittenColours(const SvgLoader& drawing, const LDrawWriting& writing) {
  std::vector<std::int32_t> colours;
  colours.reserve(drawing.shapes.size());
  std::unordered_map<std::int32_t, std::int32_t> paletteCodes;
  if (writing.palette != nullptr) paletteCodes = ChoosePaletteCodes(drawing, *writing.palette);
  for (const Shape& shape : drawing.shapes)
    colours.push_back(writing.palette != nullptr && shape.triangles.size() >= 3
                          ? paletteCodes.at(shape.colour)
                          : shape.colour);
  return colours;
}

std::size_t FormatPiece(const Piece& piece, const SvgLoader& drawing,
                        const std::vector<std::int32_t>& colours, bool certifyWinding, char* out) {
  const auto format = certifyWinding ? FormatCounterClockwiseLine : FormatTriangleLine;
  std::size_t used = 0;
  for (std::size_t index = piece.firstShape; index <= piece.lastShape; ++index) {
    const std::vector<PointD>& points = drawing.shapes[index].triangles;
    const std::size_t first = index == piece.firstShape ? piece.firstTriangle : 0;
    const std::size_t end =
        index == piece.lastShape ? piece.endTriangle : TriangleCount(drawing.shapes[index]);
    for (std::size_t t = first; t < end; ++t)
      used +=
          format(colours[index], points[3 * t], points[3 * t + 1], points[3 * t + 2], out + used);
  }
  return used;
}

}  // namespace

bool WriteTriangleLines(int fileDescriptor, const SvgLoader& drawing, const LDrawWriting& writing) {
  if (writing.certifyWinding &&
      !WriteAll(fileDescriptor, kCertificationLine, std::strlen(kCertificationLine)))
    return false;
  const std::vector<std::int32_t> colours = WrittenColours(drawing, writing);
  const std::vector<Piece> pieces = CutIntoPieces(drawing);
  const unsigned threads = MachineThreadCount();
  const std::size_t window = std::min<std::size_t>(pieces.size(), threads * kPiecesPerThread);
  std::vector<std::unique_ptr<char[]>> texts(window);
  std::vector<std::size_t> lengths(window);
  for (std::size_t start = 0; start < pieces.size(); start += window) {
    const std::size_t count = std::min(window, pieces.size() - start);
    ForEachChunk(count, threads, [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        if (!texts[k]) texts[k].reset(new char[kPieceTriangles * kMaxTriangleLine]);
        lengths[k] = FormatPiece(pieces[start + k], drawing, colours, writing.certifyWinding,
                                 texts[k].get());
      }
    });
    for (std::size_t k = 0; k < count; ++k)
      if (!WriteAll(fileDescriptor, texts[k].get(), lengths[k])) return false;
  }
  return true;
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
