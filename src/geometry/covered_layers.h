// For the cells of the grid that many shapes meet: the union of the areas of all shapes from
// some point in painter's order upwards, within the cell. A subject low in a pile-up is then
// cut by a few such unions instead of by every shape above it, so the cost follows how much
// is visible rather than how many shapes lie on top of each other.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "drawing/point_types.h"
#include "geometry/box_grid.h"

namespace korvane {

class CoveredLayers {
 public:
  // What stands for a bucket's shapes after a subject: the entries before individualEnd one
  // by one, and above them the union rest (null when there is none).
  struct Split {
    const std::size_t* individualEnd;
    const FixedOutline* rest;
  };

  // areas[k] is shape k's normalised nonzero area, absent where the library refused it.
  CoveredLayers(const BoxGrid& grid, const std::vector<std::optional<FixedOutline>>& areas,
                unsigned threads);

  // first is the bucket's first entry later than the subject.
  Split SplitAt(const BoxGrid::Bucket& bucket, const std::size_t* first) const;

 private:
  struct Layers {
    std::size_t blockSize = 0;
    // unions[b]: the areas of the bucket's entries from position b · blockSize on, within
    // the bucket's region. Empty for a bucket with few entries.
    std::vector<FixedOutline> unions;
  };

  struct Construction;
  void PlanRuns(Construction& work);
  void UniteWithinRun(Construction& work, std::size_t runIndex);
  void ChainRunTotals(Construction& work, std::size_t bucketIndex);
  void AddAboveToRun(Construction& work, std::size_t runIndex);

  std::vector<Layers> layers_;
};

}  // namespace korvane
