// The clipping library catches every exception inside Execute and answers false; read as
// "nothing to cut", that silently dropped every shape below the one where memory ran out,
// and the run ended as a success with a hollow mesh. Nor can it be trusted after such an
// exception: its cleanup then frees nodes it had already freed (a sweep of address-space
// limits corrupted the heap and aborted runs). So memory that runs out inside Execute ends
// the process through a handler of the program's own, and a false is a failure.
#pragma once

#include <stdexcept>

#include "drawing/point_types.h"

namespace korvane {

// Raised where the library failed on polygons it had accepted; it unwinds to the run's top
// and ends that file's conversion.
class ClippingFailure : public std::runtime_error {
 public:
  ClippingFailure();
};

// Runs the operation on a clipper that holds at least one polygon (with none, the library
// answers false too, and then rightly: there is nothing). Throws ClippingFailure on failure.
// Every use of the library's Execute goes through here.
void ExecuteClipping(ClipperLib::Clipper& clipper, ClipperLib::ClipType type,
                     FixedOutline& solution, ClipperLib::PolyFillType subjectRule,
                     ClipperLib::PolyFillType clipRule);

// Installs the process's new-handler: an allocation that fails inside ExecuteClipping, on any
// thread, calls `exitOutOfMemory`, which must end the process without allocating; anywhere
// else it throws std::bad_alloc as usual. Call once, before any thread starts.
void HandleOutOfMemoryInClipping(void (*exitOutOfMemory)());

}  // namespace korvane
