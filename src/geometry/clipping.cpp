#include "geometry/clipping.h"

#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "geometry/edge_crossings.h"
#include "geometry/fixed_box.h"
#include "geometry/opposed_edges.h"
#include "geometry/sweep_axes.h"
#include "geometry/sweep_frames.h"

namespace korvane {

namespace {

// How many Clip calls this thread is inside (0 or 1).
thread_local int tClippingDepth = 0;
// Set once before any thread starts; the new-handler can reach nothing else.
void (*gExitOutOfMemory)() = nullptr;
// Set once from the command line; every thread reads it.
std::atomic<std::uint64_t> gMaxCrossings{kDefaultMaxCrossings};

std::string CrossingsReason(std::uint64_t bound) {
  return "edges cross each other more than " + std::to_string(bound) +
         " times in one cut (--max-crossings raises the bound)";
}

FixedBox BoxOfAll(OutlineRefs subjects, OutlineRefs clips) {
  FixedBox box;
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side) box = Union(box, BoundingBox(*outline));
  return box;
}

// Refused before the library starts; else the heights at which to stop its sweep as well, so
// that no scanbeam's list of crossings grows beyond a bound.
std::vector<std::int64_t> ExtraSweepStops(OutlineRefs subjects, OutlineRefs clips) {
  const std::uint64_t bound = gMaxCrossings.load(std::memory_order_relaxed);
  CrossingSurvey survey = SurveyCrossings(subjects, clips, bound);
  if (survey.crossings > bound) throw ClippingFailure(CrossingsReason(bound));
  return std::move(survey.extraStops);
}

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

// True when any polygon was taken: the library answers false for an operation on nothing,
// which is no failure but an empty result. Adding throws for a coordinate beyond the range.
bool AddOutlines(ClipperLib::Clipper& clipper, OutlineRefs outlines, ClipperLib::PolyType side) {
  bool any = false;
  for (const FixedOutline* outline : outlines) any = clipper.AddPaths(*outline, side, true) || any;
  return any;
}

// One clipper a thread, emptied before and after each operation: its lists keep the room they
// grew to, which a clipper made for each operation would ask for again, list by list. Emptied,
// it holds nothing of the operation before, so the results are the same.
class ThreadClipper {
 public:
  ThreadClipper() : clipper_(Instance()) { clipper_.Clear(); }
  ~ThreadClipper() { clipper_.Clear(); }
  ThreadClipper(const ThreadClipper&) = delete;
  ThreadClipper& operator=(const ThreadClipper&) = delete;

  ClipperLib::Clipper& operator*() { return clipper_; }

 private:
  static ClipperLib::Clipper& Instance() {
    thread_local ClipperLib::Clipper clipper;
    return clipper;
  }
  ClipperLib::Clipper& clipper_;
};

bool RunOperation(const ClipOperation& operation, OutlineRefs subjects, OutlineRefs clips,
                  FixedOutline& result) {
  const std::vector<std::int64_t> stops = ExtraSweepStops(subjects, clips);
  ThreadClipper reused;
  ClipperLib::Clipper& clipper = *reused;
  bool anySubject = false, anyClip = false;
  try {
    anySubject = AddOutlines(clipper, subjects, ClipperLib::ptSubject);
    anyClip = AddOutlines(clipper, clips, ClipperLib::ptClip);
    if (!stops.empty()) {
      FixedOutline pair;
      AddSweepStops(stops, BoxOfAll(subjects, clips), pair);
      clipper.AddPaths(pair, ClipperLib::ptSubject, true);
    }
  } catch (const ClipperLib::clipperException&) {
    result.clear();
    return false;
  }
  // Only now: the library has copied its input, which result may be.
  result.clear();
  const bool keepsOnlySubjects =
      operation.type == ClipperLib::ctIntersection || operation.type == ClipperLib::ctDifference;
  if (!anySubject && (keepsOnlySubjects || !anyClip)) return true;
  if (!clipper.Execute(operation.type, result, operation.subjectRule, operation.clipRule))
    throw ClippingFailure();
  return true;
}

std::string PileUpReason() {
  return "too many edges overlap along one line running both ways (more than " +
         std::to_string(kMaxOpposedEdgesInEveryFrame) +
         " each way, in every direction; a fixed bound)";
}

// The same operation on copies of every input moved into the frame, and its result moved back;
// both moves are exact.
bool RunInFrame(const ClipOperation& operation, SweepFrame frame, OutlineRefs subjects,
                OutlineRefs clips, FixedOutline& result) {
  if (frame == SweepFrame::kAsGiven) return RunOperation(operation, subjects, clips, result);
  std::vector<FixedOutline> copies;
  copies.reserve(subjects.size() + clips.size());
  std::vector<const FixedOutline*> moved;
  moved.reserve(copies.capacity());
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side) {
      IntoFrame(copies.emplace_back(*outline), frame);
      moved.push_back(&copies.back());
    }
  const FixedOutline* const* middle = moved.data() + subjects.size();
  if (!RunOperation(operation, OutlineRefs(moved.data(), middle),
                    OutlineRefs(middle, moved.data() + moved.size()), result))
    return false;
  OutOfFrame(result, frame);
  return true;
}

// Each side's winding is the sum over its outlines, so each side is summed on its own lines
// (see opposed_edges.h); edges of one side lying over the other's stay, for the frames.
bool ClipMerged(const ClipOperation& operation, SweepFrame preferred, OutlineRefs subjects,
                OutlineRefs clips, FixedOutline& result) {
  FixedOutline mergedSubjects, mergedClips;
  const FixedOutline* sides[2] = {&mergedSubjects, &mergedClips};
  const OutlineRefs newSubjects =
      MergeOpposedEdges(subjects, mergedSubjects) ? OutlineRefs(sides, sides + 1) : subjects;
  const OutlineRefs newClips =
      MergeOpposedEdges(clips, mergedClips) ? OutlineRefs(sides + 1, sides + 2) : clips;
  // The frame the raw edges would have gone to sweeps the summed ones fastest too (with the
  // summed line upright, 4,000 triangles take 2 s and 230 MB, lying flat 6 s and 670 MB), unless
  // the sides still pile up over each other there.
  std::optional<SweepFrame> frame = ChooseSweepFrame(subjects, clips, preferred);
  if (!frame || OpposedEdgesOnALine(newSubjects, newClips, *frame, kMaxOpposedEdgesOnALine + 1) >
                    kMaxOpposedEdgesOnALine)
    frame = ChooseSweepFrame(newSubjects, newClips, preferred);
  if (!frame) throw ClippingFailure(PileUpReason());
  return RunInFrame(operation, *frame, newSubjects, newClips, result);
}

}  // namespace

ClippingFailure::ClippingFailure() : std::runtime_error("the clipping library failed") {}

ClippingFailure::ClippingFailure(const std::string& reason) : std::runtime_error(reason) {}

bool Clip(const ClipOperation& operation, OutlineRefs subjects, OutlineRefs clips,
          FixedOutline& result) {
  // Every allocation of the operation counts, the library's and the copies' alike: memory
  // that runs out anywhere in it ends the process the same way.
  const ClippingScope scope;
  const SweepFrame preferred = operation.sweepCheaperAxis && SweepsCheaperAcross(subjects, clips)
                                   ? SweepFrame::kSwapped
                                   : SweepFrame::kAsGiven;
  if (PilesUpAlongAnAxis(subjects, clips))
    return ClipMerged(operation, preferred, subjects, clips, result);
  return RunInFrame(operation, preferred, subjects, clips, result);
}

bool OffsetArea(const FixedOutline& area, double delta, double arcTolerance, FixedOutline& result) {
  const ClippingScope scope;
  // The offset unites its pieces by a sweep of its own, as slow across teeth as any other.
  const bool swapped = SweepsCheaperAcross({&area});
  FixedOutline input = area, grown;
  if (swapped) SwapAxes(input);
  ClipperLib::ClipperOffset offset(2.0, arcTolerance);
  try {
    offset.AddPaths(input, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    offset.Execute(grown, delta);
  } catch (const ClipperLib::clipperException&) {
    result.clear();
    return false;
  }
  if (swapped) SwapAxes(grown);
  result = std::move(grown);
  return true;
}

void BoundCrossingsInClipping(std::uint64_t maxCrossings) {
  gMaxCrossings.store(maxCrossings, std::memory_order_relaxed);
}

void RefuseCrossingsBeyondBound(OutlineRefs subjects, OutlineRefs clips) {
  const std::uint64_t bound = gMaxCrossings.load(std::memory_order_relaxed);
  if (SurveyCrossings(subjects, clips, bound, SweepStops::kCountOnly).crossings > bound)
    throw ClippingFailure(CrossingsReason(bound));
}

void HandleOutOfMemoryInClipping(void (*exitOutOfMemory)()) {
  gExitOutOfMemory = exitOutOfMemory;
  std::set_new_handler(OnAllocationFailure);
}

}  // namespace korvane
