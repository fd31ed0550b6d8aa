#include "output/triangle_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/parallel_chunks.h"
#include "geometry/worker_pool.h"
#include "output/file_replacement.h"
#include "output/number_format.h"
#include "output/palette_choice.h"
#include "output/quad_pairs.h"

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

// The coordinate a plane holds, as written, and which place it takes in a corner's text.
struct WrittenPlane {
  bool top = false;
  char offset[kMaxNumberText + 1] = "0";
};

WrittenPlane PlaneOf(const LDrawWriting& writing) {
  WrittenPlane plane;
  plane.top = writing.plane == MeshPlane::kTop;
  plane.offset[FormatNumber(writing.planeOffset, plane.offset)] = '\0';
  return plane;
}

// On the top plane the second coordinate of a point runs toward -Z; 0 - y writes 0 as "0".
std::size_t FormatVertex(const PointD& point, const WrittenPlane& plane, char* out) {
  std::size_t length = 0;
  out[length++] = ' ';
  length += FormatNumber(point.x, out + length);
  out[length++] = ' ';
  if (plane.top) {
    length += AppendText(out + length, plane.offset);
    out[length++] = ' ';
    length += FormatNumber(0.0 - point.y, out + length);
    return length;
  }
  length += FormatNumber(point.y, out + length);
  out[length++] = ' ';
  return length + AppendText(out + length, plane.offset);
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

// Neighbouring triangles of a shape share their corners, so most corners recur two or three
// times in a row of lines: each text is made once and copied after that. A corner is known by
// the bits of its coordinates, since 0 and -0 compare equal but are written differently.
class CornerTexts {
 public:
  CornerTexts(bool readsBack, const WrittenPlane& plane) : readsBack_(readsBack), plane_(plane) {}

  const WrittenCorner& Find(const PointD& point) {
    std::uint64_t x, y;
    std::memcpy(&x, &point.x, sizeof x);
    std::memcpy(&y, &point.y, sizeof y);
    Entry& entry = entries_[Slot(x, y)];
    if (entry.used && entry.x == x && entry.y == y) return entry.corner;
    entry.used = true;
    entry.x = x;
    entry.y = y;
    WrittenCorner& corner = entry.corner;
    corner.length = FormatVertex(point, plane_, corner.text);
    if (readsBack_) {
      const char* end = corner.text + corner.length;
      const char* next = std::from_chars(corner.text + 1, end, corner.value.x).ptr + 1;
      if (plane_.top) {
        next = std::find(next, end, ' ') + 1;
        std::from_chars(next, end, corner.value.y);
        corner.value.y = 0.0 - corner.value.y;
      } else {
        std::from_chars(next, end, corner.value.y);
      }
    }
    return corner;
  }

 private:
  // Room for the corners of an ordinary shape; a larger one only formats some corners twice.
  static constexpr int kSlotBits = 7;
  struct Entry {
    bool used = false;
    std::uint64_t x = 0, y = 0;
    WrittenCorner corner;
  };

  static std::size_t Slot(std::uint64_t x, std::uint64_t y) {
    const std::uint64_t mixed = (x * 0x9E3779B97F4A7C15u) ^ (y * 0xC2B2AE3D27D4EB4Fu);
    return static_cast<std::size_t>((mixed ^ (mixed >> 29)) >> (64 - kSlotBits));
  }

  bool readsBack_;
  WrittenPlane plane_;
  Entry entries_[std::size_t{1} << kSlotBits];
};

std::size_t AppendCorner(const WrittenCorner& corner, char* out) {
  std::memcpy(out, corner.text, corner.length);
  return corner.length;
}

// Seen from the front, x runs right and y runs down the picture, so a triangle that turns
// counter-clockwise there has a negative signed area in x and y. It is judged on the written
// numbers, since rounding to six digits can turn a sliver over.
bool TurnsClockwiseAsWritten(const WrittenCorner& a, const WrittenCorner& b,
                             const WrittenCorner& c) {
  const PointD& p = a.value;
  const PointD& q = b.value;
  const PointD& r = c.value;
  return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y) > 0;
}

}  // namespace

std::size_t FormatTriangleLine(std::int32_t colour, const PointD& a, const PointD& b,
                               const PointD& c, char* out) {
  std::size_t length = AppendText(out, "3 ");
  length += FormatColour(colour, out + length);
  const WrittenPlane front;
  length += FormatVertex(a, front, out + length);
  length += FormatVertex(b, front, out + length);
  length += FormatVertex(c, front, out + length);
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
  for (std::size_t index = 0; index < drawing.shapes.size(); ++index) {
    const Shape& shape = drawing.shapes[index];
    colours.push_back(writing.palette != nullptr && shape.triangles.size() >= 3 &&
                              index >= writing.shapesInOwnColour
                          ? paletteCodes.at(shape.colour)
                          : shape.colour);
  }
  return colours;
}

// "3 " and the colour: the same for every line of a shape.
struct LineStart {
  char text[2 + kMaxColourText];
  std::size_t length = 0;
};

LineStart StartOfLines(std::int32_t colour) {
  LineStart start;
  start.length = AppendText(start.text, "3 ");
  start.length += FormatColour(colour, start.text + start.length);
  return start;
}

// The triangles (a, b, c) and (a, c, d) as one type-4 line's corners, where they make a convex
// quadrilateral as written; in certified winding turned counter-clockwise from the front as a
// whole. Returns 0, writing nothing, where they do not.
std::size_t FormatQuadCorners(const PointD* corner, bool certifyWinding, CornerTexts& corners,
                              char* out) {
  // Copies: finding one corner may take the place where another was kept.
  const WrittenCorner a = corners.Find(corner[0]);
  const WrittenCorner b = corners.Find(corner[1]);
  const WrittenCorner c = corners.Find(corner[2]);
  const WrittenCorner d = corners.Find(corner[5]);
  if (!IsConvexQuad(a.value, b.value, c.value, d.value)) return 0;
  const bool reverse = certifyWinding && TurnsClockwiseAsWritten(a, b, c);
  std::size_t used = AppendCorner(a, out);
  used += AppendCorner(reverse ? d : b, out + used);
  used += AppendCorner(c, out + used);
  return used + AppendCorner(reverse ? b : d, out + used);
}

std::size_t FormatPiece(const Piece& piece, const SvgLoader& drawing,
                        const std::vector<std::int32_t>& colours, bool certifyWinding,
                        bool writeQuads, CornerTexts& corners, char* out) {
  std::size_t used = 0;
  for (std::size_t index = piece.firstShape; index <= piece.lastShape; ++index) {
    const std::vector<PointD>& points = drawing.shapes[index].triangles;
    const std::size_t first = index == piece.firstShape ? piece.firstTriangle : 0;
    const std::size_t end =
        index == piece.lastShape ? piece.endTriangle : TriangleCount(drawing.shapes[index]);
    if (first == end) continue;
    const LineStart start = StartOfLines(colours[index]);
    for (std::size_t t = first; t < end; ++t) {
      std::memcpy(out + used, start.text, start.length);
      used += start.length;
      const PointD* corner = &points[3 * t];
      if (writeQuads && t + 1 < end && SharesDiagonal(corner, corner + 3)) {
        if (const std::size_t quad =
                FormatQuadCorners(corner, certifyWinding, corners, out + used)) {
          out[used - start.length] = '4';
          used += quad;
          used += AppendText(out + used, "\r\n");
          ++t;
          continue;
        }
      }
      if (certifyWinding) {
        // Copies: finding one corner may take the place where another was kept.
        const WrittenCorner a = corners.Find(corner[0]);
        const WrittenCorner b = corners.Find(corner[1]);
        const WrittenCorner c = corners.Find(corner[2]);
        const bool swap = TurnsClockwiseAsWritten(a, b, c);
        used += AppendCorner(a, out + used);
        used += AppendCorner(swap ? c : b, out + used);
        used += AppendCorner(swap ? b : c, out + used);
      } else {
        for (int k = 0; k < 3; ++k) used += AppendCorner(corners.Find(corner[k]), out + used);
      }
      used += AppendText(out + used, "\r\n");
    }
  }
  return used;
}

}  // namespace

namespace {

// Writes one window of formatted pieces beside the formatting of the next window, on a thread
// of the pool. Where the lines go to a file that is synced at the end, each window's pages are
// handed to the disk as soon as they are written, so that the final sync finds little left to
// wait for.
class WindowWriter {
 public:
  WindowWriter(int fileDescriptor, bool startsWriteback)
      : fileDescriptor_(fileDescriptor), startsWriteback_(startsWriteback) {}
  WindowWriter(const WindowWriter&) = delete;
  WindowWriter& operator=(const WindowWriter&) = delete;

  // Waits for the window being written. False when a write failed, with errno saying why.
  bool Wait() {
    if (writing_) writing_->Wait();
    writing_.reset();
    if (error_ != 0) errno = error_;
    return error_ == 0;
  }

  // The blocks must stay as they are until the next Wait.
  void Start(std::vector<iovec> blocks) {
    blocks_ = std::move(blocks);
    try {
      writing_.emplace([this] { WriteBlocks(); });
    } catch (const std::exception&) {
      // No memory to hand the task over: written before the next window is formatted.
      WriteBlocks();
    }
  }

 private:
  void WriteBlocks() {
    if (!WriteAllBlocks()) {
      error_ = errno;
      return;
    }
    // Only a hint, which a pipe or a device does not take; the sync before the rename is
    // what makes the file safe.
    if (startsWriteback_) sync_file_range(fileDescriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

  bool WriteAllBlocks() {
    iovec* next = blocks_.data();
    iovec* end = next + blocks_.size();
    while (next != end) {
      const int count = static_cast<int>(std::min<std::ptrdiff_t>(end - next, IOV_MAX));
      ssize_t written = writev(fileDescriptor_, next, count);
      if (written < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      for (; next != end && static_cast<std::size_t>(written) >= next->iov_len; ++next)
        written -= static_cast<ssize_t>(next->iov_len);
      if (next != end) {
        next->iov_base = static_cast<char*>(next->iov_base) + written;
        next->iov_len -= static_cast<std::size_t>(written);
      }
    }
    return true;
  }

  int fileDescriptor_;
  bool startsWriteback_;
  std::vector<iovec> blocks_;
  int error_ = 0;
  // Last: waited for before the blocks and the error go.
  std::optional<BesideTask> writing_;
};

// Two sets of piece texts take turns: one is written while the other is formatted.
constexpr std::size_t kTextSets = 2;

bool WriteLines(int fileDescriptor, const SvgLoader& drawing, const LDrawWriting& writing,
                bool startsWriteback) {
  if (!writing.header.empty() &&
      !WriteAll(fileDescriptor, writing.header.data(), writing.header.size()))
    return false;
  if (writing.certifyWinding &&
      !WriteAll(fileDescriptor, kCertificationLine, std::strlen(kCertificationLine)))
    return false;
  const std::vector<std::int32_t> colours = WrittenColours(drawing, writing);
  const WrittenPlane plane = PlaneOf(writing);
  const std::vector<Piece> pieces = CutIntoPieces(drawing);
  const unsigned threads = MachineThreadCount();
  const std::size_t window =
      std::min<std::size_t>(pieces.size(), threads * kPiecesPerThread / kTextSets);
  std::vector<std::unique_ptr<char[]>> texts[kTextSets];
  for (auto& set : texts) set.resize(window);
  std::vector<std::size_t> lengths(window);
  WindowWriter writer(fileDescriptor, startsWriteback);
  std::size_t set = 0;
  for (std::size_t start = 0; start < pieces.size(); start += window, set = (set + 1) % kTextSets) {
    const std::size_t count = std::min(window, pieces.size() - start);
    std::vector<std::unique_ptr<char[]>>& current = texts[set];
    ForEachChunk(count, threads, [&](std::size_t begin, std::size_t end) {
      const auto corners =
          std::make_unique<CornerTexts>(writing.certifyWinding || writing.quads, plane);
      for (std::size_t k = begin; k < end; ++k) {
        if (!current[k]) current[k].reset(new char[kPieceTriangles * kMaxTriangleLine]);
        lengths[k] = FormatPiece(pieces[start + k], drawing, colours, writing.certifyWinding,
                                 writing.quads, *corners, current[k].get());
      }
    });
    std::vector<iovec> blocks(count);
    for (std::size_t k = 0; k < count; ++k) blocks[k] = iovec{current[k].get(), lengths[k]};
    if (!writer.Wait()) return false;
    writer.Start(std::move(blocks));
  }
  return writer.Wait();
}

}  // namespace

bool WriteTriangleLines(int fileDescriptor, const SvgLoader& drawing, const LDrawWriting& writing) {
  return WriteLines(fileDescriptor, drawing, writing, false);
}

bool WriteTriangles(const std::string& path, const SvgLoader& drawing, std::string& reason,
                    const LDrawWriting& writing) {
  PendingFile pending;
  if (!CreatePendingFile(path, pending, reason)) return false;
  return FinishTriangleFile(pending, drawing, reason, writing);
}

bool FinishTriangleFile(PendingFile& pending, const SvgLoader& drawing, std::string& reason,
                        const LDrawWriting& writing) {
  return WritePendingLines(pending, drawing, reason, writing) && CommitPendingFile(pending, reason);
}

bool WritePendingLines(PendingFile& pending, const SvgLoader& drawing, std::string& reason,
                       const LDrawWriting& writing) {
  if (WriteLines(pending.fileDescriptor, drawing, writing, !pending.writesInPlace)) return true;
  reason = std::string("cannot write the output file: ") + std::strerror(errno);
  DiscardPendingFile(pending);
  return false;
}

}  // namespace korvane
