// Every operation of the clipping library goes through here, so that its two ways of failing
// are met in one place.
//
// The library catches every exception inside Execute and answers false; read as "nothing to
// cut", that silently dropped every shape below the one where memory ran out, and the run
// ended as a success with a hollow mesh. Nor can it be trusted after such an exception: its
// cleanup then frees nodes it had already freed (a sweep of address-space limits corrupted the
// heap and aborted runs). So memory that runs out inside an operation ends the process through
// a handler of the program's own, and a false from the library is a failure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "drawing/point_types.h"
#include "geometry/outline_refs.h"

namespace korvane {

// Raised where the library failed on polygons it had accepted; it unwinds to the run's top
// and ends that file's conversion.
class ClippingFailure : public std::runtime_error {
 public:
  ClippingFailure();
  explicit ClippingFailure(const std::string& reason);
};

struct ClipOperation {
  ClipperLib::ClipType type = ClipperLib::ctUnion;
  ClipperLib::PolyFillType subjectRule = ClipperLib::pftNonZero;
  ClipperLib::PolyFillType clipRule = ClipperLib::pftNonZero;
  // Hand the library the polygons with x and y swapped where that sweeps much faster (see
  // sweep_axes.h); the result comes back in the drawing's axes either way.
  bool sweepCheaperAxis = false;
};

// Sets result to the operation on the subjects and clips and returns true; with no polygon
// on either side the result is simply empty. False, with the result empty, when the library
// refuses a polygon (a coordinate beyond its range). Throws ClippingFailure when the library
// fails on polygons it took, when their edges pile up along a line whichever way it sweeps
// them (see sweep_frames.h), which would take it hours, and when their edges cross more often
// than the bound (see edge_crossings.h). The result may be one of the inputs.
[[nodiscard]] bool Clip(const ClipOperation& operation, OutlineRefs subjects, OutlineRefs clips,
                        FixedOutline& result);

// Sets result to the area grown by delta fixed-point units (shrunk where delta is negative),
// its corners rounded to within arcTolerance units; the area must be normalised. False, with
// the result empty, when the library refuses a polygon.
[[nodiscard]] bool OffsetArea(const FixedOutline& area, double delta, double arcTolerance,
                              FixedOutline& result);

// Each crossing of two edges costs the library some 0.4 µs and, unless its scanbeam is cut
// thinner, 56 bytes: 50 M of them, 20 s. Real drawings have few; N right triangles on one base
// line, alternately turned, have about 3N²/4.
constexpr std::uint64_t kDefaultMaxCrossings = 50000000;

// Sets the bound for every operation after it (kDefaultMaxCrossings until then). Call before
// any thread starts.
void BoundCrossingsInClipping(std::uint64_t maxCrossings);

// Throws ClippingFailure when the polygons' edges cross more often than the bound, as Clip
// would: for work that hands the library one outline in many pieces, each within the bound.
void RefuseCrossingsBeyondBound(OutlineRefs subjects, OutlineRefs clips);

// Installs the process's new-handler: an allocation that fails inside Clip, on any thread,
// calls `exitOutOfMemory`, which must end the process without allocating; anywhere else it
// throws std::bad_alloc as usual. Call once, before any thread starts.
void HandleOutOfMemoryInClipping(void (*exitOutOfMemory)());

}  // namespace korvane
