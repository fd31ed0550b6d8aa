#include "geometry/covered_layers.h"

#include <algorithm>

#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

// A subject with at most this many later entries in a bucket is cut by each of them: the
// plain way, as cheap as the unions for so few.
constexpr std::size_t kDirectEntries = 48;
// Entries per union step; larger blocks in very full buckets keep the number of unions, and
// so their memory, bounded.
constexpr std::size_t kMinBlockSize = 8;
constexpr std::size_t kMaxBlocks = 4096;

FixedContour RegionContour(const FixedBox& region) {
  return FixedContour{{region.minX, region.minY},
                      {region.maxX, region.minY},
                      {region.maxX, region.maxY},
                      {region.minX, region.maxY}};
}

// The union of the areas of one block and of the union above it, cut to the region (the
// wide boxes' bucket has no region of its own). False when the library fails.
bool UniteBlock(const std::size_t* begin, const std::size_t* end, const FixedOutline* above,
                const std::vector<std::optional<FixedOutline>>& areas,
                const std::optional<FixedBox>& region, FixedOutline& united) {
  united.clear();
  try {
    ClipperLib::Clipper clipper;
    // The library fails on having no polygon at all; the union is then simply empty.
    bool any = above != nullptr && clipper.AddPaths(*above, ClipperLib::ptSubject, true);
    for (const std::size_t* entry = begin; entry != end; ++entry)
      if (areas[*entry]) any = clipper.AddPaths(*areas[*entry], ClipperLib::ptSubject, true) || any;
    if (!any) return true;
    bool done;
    if (region) {
      clipper.AddPath(RegionContour(*region), ClipperLib::ptClip, true);
      done = clipper.Execute(ClipperLib::ctIntersection, united, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero);
    } else {
      done = clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero);
    }
    return done;
  } catch (const ClipperLib::clipperException&) {
    return false;
  }
}

}  // namespace

CoveredLayers::CoveredLayers(const BoxGrid& grid,
                             const std::vector<std::optional<FixedOutline>>& areas,
                             unsigned threads)
    : layers_(grid.BucketCount()) {
  std::vector<std::size_t> full;
  for (std::size_t id = 0; id < grid.BucketCount(); ++id) {
    const BoxGrid::Bucket bucket = grid.BucketAt(id);
    if (static_cast<std::size_t>(bucket.end - bucket.begin) > kDirectEntries) full.push_back(id);
  }
  // Each bucket's unions build on each other from the top down; buckets are independent.
  ForEachChunk(full.size(), threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) {
      const BoxGrid::Bucket bucket = grid.BucketAt(full[k]);
      const std::size_t count = static_cast<std::size_t>(bucket.end - bucket.begin);
      Layers& layers = layers_[full[k]];
      layers.blockSize = std::max(kMinBlockSize, (count + kMaxBlocks - 1) / kMaxBlocks);
      const std::size_t blocks = (count + layers.blockSize - 1) / layers.blockSize;
      std::optional<FixedBox> region;
      if (!grid.IsWideBucket(bucket.id)) region = grid.CellRegion(bucket.id);
      layers.unions.resize(blocks);
      for (std::size_t b = blocks; b-- > 0;) {
        const std::size_t* begin = bucket.begin + b * layers.blockSize;
        const std::size_t* end = std::min(begin + layers.blockSize, bucket.end);
        const FixedOutline* above = b + 1 < blocks ? &layers.unions[b + 1] : nullptr;
        if (!UniteBlock(begin, end, above, areas, region, layers.unions[b])) {
          layers = Layers{};  // its subjects are cut by every entry, as in a small bucket
          break;
        }
      }
    }
  });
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
