#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing/mesh_placement.h"
#include "drawing/point_types.h"

namespace korvane {

class SvgLoader;
struct PendingFile;
struct LDrawPalette;

// What the written file says beyond the drawing's own triangles. Both off: the lines as the
// drawing holds them, byte for byte as always.
struct LDrawWriting {
  // Every shape in the numbered colour of this palette nearest to its own; null: the direct
  // colours as read.
  const LDrawPalette* palette = nullptr;
  // The first shapes are the converter's own (a frame's fill) in a code given as it is to be
  // written: no palette replaces it.
  std::size_t shapesInOwnColour = 0;
  // The file opens with kCertificationLine and every triangle turns counter-clockwise as seen
  // from the front (from -Z looking toward +Z, -Y up), so clients may cull its back faces.
  bool certifyWinding = false;
  // Lines written first, as they are (a part's header). Empty: none.
  std::string header;
  // The plane the triangles' two coordinates lie on (x and y, or x and -z on the top plane),
  // and the value of the third coordinate.
  MeshPlane plane = MeshPlane::kFront;
  double planeOffset = 0;
  // Two triangles of a shape that PairTrianglesIntoQuads put one after the other and that make
  // a convex quadrilateral on the written numbers become one type-4 line.
  bool quads = false;
};

constexpr char kCertificationLine[] = "0 BFC CERTIFY CCW\r\n";

// "3 0x2FF8000 " plus nine numbers and CR LF fit easily.
constexpr std::size_t kMaxTriangleLine = 16 + 9 * 33 + 2;

// One LDraw type-3 line with its CR LF. Direct colours (kDirectColourBase and above) are
// written in hexadecimal, every other code in signed decimal. Returns its length.
std::size_t FormatTriangleLine(std::int32_t colour, const PointD& a, const PointD& b,
                               const PointD& c, char* out);

// Writes every complete triangle of every shape, in painter's order. False when a write fails.
bool WriteTriangleLines(int fileDescriptor, const SvgLoader& drawing,
                        const LDrawWriting& writing = {});

// Writes the drawing to the path without ever leaving a partial file there: the lines go to a
// temporary file beside it, which replaces the path only once it is complete. On failure the
// path is as it was, and reason says why.
bool WriteTriangles(const std::string& path, const SvgLoader& drawing, std::string& reason,
                    const LDrawWriting& writing = {});

// The same into a pending file created before the work: the lines, then the rename over the
// target; on failure the temporary file is gone and the target is as it was.
bool FinishTriangleFile(PendingFile& pending, const SvgLoader& drawing, std::string& reason,
                        const LDrawWriting& writing = {});

// Its first half: the lines into the pending file, which CommitPendingFile then puts in place;
// on failure the temporary file is gone and reason says why.
bool WritePendingLines(PendingFile& pending, const SvgLoader& drawing, std::string& reason,
                       const LDrawWriting& writing = {});

}  // namespace korvane
