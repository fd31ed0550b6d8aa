#include "geometry/covered_layers.h"

#include <algorithm>
#include <cmath>

#include "geometry/clipping.h"
#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

// A subject with at most this many later entries in a bucket is cut by each of them: the
// plain way, as cheap as the unions for so few. Scattered drawings stay below it, and so
// give the same bytes as before the unions; a 30-deep one costs half as much as at 48.
constexpr std::size_t kDirectEntries = 24;
// Entries per union step; larger blocks in very full buckets keep the number of unions, and
// so their memory, bounded.
constexpr std::size_t kMinBlockSize = 8;
constexpr std::size_t kMaxBlocks = 4096;

FixedOutline RegionOutline(const FixedBox& region) {
  return FixedOutline{{{region.minX, region.minY},
                       {region.maxX, region.minY},
                       {region.maxX, region.maxY},
                       {region.minX, region.maxY}}};
}

// The union of the outlines, cut to the region when there is one (the wide boxes' bucket has
// none of its own). False when the library refuses a coordinate; ClippingFailure when it
// fails.
bool Unite(OutlineRefs outlines, const std::optional<FixedBox>& region, FixedOutline& united) {
  if (!region) return Clip(ClipOperation{ClipperLib::ctUnion}, outlines, {}, united);
  const FixedOutline regionOutline = RegionOutline(*region);
  return Clip(ClipOperation{ClipperLib::ctIntersection}, outlines, {&regionOutline}, united);
}

}  // namespace

// One bucket's unions, each block's built on the one above it, would be a chain as long as
// the bucket; the blocks are cut into runs instead, each run's chain built on its own, then
// the runs' totals chained from the top, then added to every union of the run below them,
// all of it in parallel. Which unions are made does not depend on the threads.
struct CoveredLayers::Construction {
  struct Run {
    std::size_t bucket, firstBlock, endBlock;
    FixedOutline above;  // the union of every block above the run
    bool failed = false;
  };
  const BoxGrid& grid;
  const std::vector<std::optional<FixedOutline>>& areas;
  std::vector<Run> runs;
  // The first run of each full bucket, in order, and the end of the last one.
  std::vector<std::size_t> bucketRuns;
  std::vector<std::optional<FixedBox>> regions;
};

CoveredLayers::CoveredLayers(const BoxGrid& grid,
                             const std::vector<std::optional<FixedOutline>>& areas,
                             unsigned threads)
    : layers_(grid.BucketCount()) {
  Construction work{grid, areas, {}, {}, std::vector<std::optional<FixedBox>>(grid.BucketCount())};
  PlanRuns(work);
  ForEachChunk(work.runs.size(), threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) UniteWithinRun(work, k);
  });
  ForEachChunk(work.bucketRuns.size() - 1, threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) ChainRunTotals(work, k);
  });
  ForEachChunk(work.runs.size(), threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) AddAboveToRun(work, k);
  });
  for (const Construction::Run& run : work.runs)
    if (run.failed) layers_[run.bucket] = Layers{};  // cut by every entry, as a small bucket
}

void CoveredLayers::PlanRuns(Construction& work) {
  for (std::size_t id = 0; id < work.grid.BucketCount(); ++id) {
    const BoxGrid::Bucket bucket = work.grid.BucketAt(id);
    const std::size_t count = static_cast<std::size_t>(bucket.end - bucket.begin);
    if (count <= kDirectEntries) continue;
    Layers& layers = layers_[id];
    layers.blockSize = std::max(kMinBlockSize, (count + kMaxBlocks - 1) / kMaxBlocks);
    const std::size_t blocks = (count + layers.blockSize - 1) / layers.blockSize;
    layers.unions.resize(blocks);
    if (!work.grid.IsWideBucket(id)) work.regions[id] = work.grid.CellRegion(id);
    const std::size_t runBlocks =
        static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(blocks))));
    work.bucketRuns.push_back(work.runs.size());
    for (std::size_t first = 0; first < blocks; first += runBlocks)
      work.runs.push_back({id, first, std::min(first + runBlocks, blocks), {}});
  }
  work.bucketRuns.push_back(work.runs.size());
}

void CoveredLayers::UniteWithinRun(Construction& work, std::size_t runIndex) {
  Construction::Run& run = work.runs[runIndex];
  const BoxGrid::Bucket bucket = work.grid.BucketAt(run.bucket);
  Layers& layers = layers_[run.bucket];
  std::vector<const FixedOutline*> outlines;
  for (std::size_t b = run.endBlock; b-- > run.firstBlock;) {
    outlines.clear();
    if (b + 1 < run.endBlock) outlines.push_back(&layers.unions[b + 1]);
    const std::size_t* begin = bucket.begin + b * layers.blockSize;
    const std::size_t* end = std::min(begin + layers.blockSize, bucket.end);
    for (const std::size_t* entry = begin; entry != end; ++entry)
      if (work.areas[*entry]) outlines.push_back(&*work.areas[*entry]);
    if (!Unite(outlines, work.regions[run.bucket], layers.unions[b])) run.failed = true;
  }
}

// From the bucket's top run down: the union above a run is the one above the run over it
// joined with that run's own total, its first union.
void CoveredLayers::ChainRunTotals(Construction& work, std::size_t bucketIndex) {
  const std::size_t first = work.bucketRuns[bucketIndex], end = work.bucketRuns[bucketIndex + 1];
  for (std::size_t k = end - 1; k-- > first;) {
    Construction::Run& over = work.runs[k + 1];
    const std::vector<const FixedOutline*> outlines{&over.above,
                                                    &layers_[over.bucket].unions[over.firstBlock]};
    if (!Unite(outlines, std::nullopt, work.runs[k].above)) work.runs[k].failed = true;
  }
}

void CoveredLayers::AddAboveToRun(Construction& work, std::size_t runIndex) {
  Construction::Run& run = work.runs[runIndex];
  if (run.above.empty()) return;
  Layers& layers = layers_[run.bucket];
  FixedOutline united;
  for (std::size_t b = run.firstBlock; b < run.endBlock; ++b) {
    if (!Unite({&layers.unions[b], &run.above}, std::nullopt, united)) run.failed = true;
    layers.unions[b].swap(united);
  }
}

CoveredLayers::Split CoveredLayers::SplitAt(const BoxGrid::Bucket& bucket,
                                            const std::size_t* first) const {
  const Layers& layers = layers_[bucket.id];
  const std::size_t count = static_cast<std::size_t>(bucket.end - first);
  if (layers.unions.empty() || count <= kDirectEntries) return Split{bucket.end, nullptr};
  const std::size_t position = static_cast<std::size_t>(first - bucket.begin);
  const std::size_t block = (position + layers.blockSize - 1) / layers.blockSize;
  if (block >= layers.unions.size()) return Split{bucket.end, nullptr};
  return Split{bucket.begin + block * layers.blockSize, &layers.unions[block]};
}

}  // namespace korvane
