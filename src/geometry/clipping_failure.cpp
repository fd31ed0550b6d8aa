#include "geometry/clipping_failure.h"

#include <new>

namespace korvane {

namespace {

// How many ExecuteClipping calls this thread is inside (0 or 1).
thread_local int tClippingDepth = 0;
// Set once before any thread starts; the new-handler can reach nothing else.
void (*gExitOutOfMemory)() = nullptr;

void OnAllocationFailure() {
  if (tClippingDepth > 0 && gExitOutOfMemory != nullptr) gExitOutOfMemory();
  throw std::bad_alloc();
}

struct ClippingScope {
  ClippingScope() { ++tClippingDepth; }
  ~ClippingScope() { --tClippingDepth; }
  ClippingScope(const ClippingScope&) = delete;
  ClippingScope& operator=(const ClippingScope&) = delete;
};

}  // namespace

ClippingFailure::ClippingFailure() : std::runtime_error("the clipping library failed") {}

void ExecuteClipping(ClipperLib::Clipper& clipper, ClipperLib::ClipType type,
                     FixedOutline& solution, ClipperLib::PolyFillType subjectRule,
                     ClipperLib::PolyFillType clipRule) {
  bool executed = false;
  {
    const ClippingScope scope;
    executed = clipper.Execute(type, solution, subjectRule, clipRule);
  }
  if (!executed) throw ClippingFailure();
}

void HandleOutOfMemoryInClipping(void (*exitOutOfMemory)()) {
  gExitOutOfMemory = exitOutOfMemory;
  std::set_new_handler(OnAllocationFailure);
}

}  // namespace korvane
