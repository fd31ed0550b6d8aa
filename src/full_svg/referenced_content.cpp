/*
 * Keeps drawn content for reuse and replays its effect on the walk's counts. On a first request
 * the counts are copied, the content is built, and the difference is stored with it; a later
 * request with an equal key adds that difference again. The remaining functions merge areas by
 * giving them one winding direction, so that a single nonzero pass unites them.
 */
#include "full_svg/referenced_content.h"

#include <algorithm>
#include <cmath>

#include "full_svg/area_operations.h"

namespace korvane {

namespace {

// Reasons whose count did not change are left out: 5 before and 8 after is stored as 3.
std::map<std::string, int> Added(const std::map<std::string, int>& after,
                                 const std::map<std::string, int>& before) {
  std::map<std::string, int> added;
  for (const auto& [why, count] : after) {
    const auto earlier = before.find(why);
    const int difference = count - (earlier != before.end() ? earlier->second : 0);
    if (difference != 0) added[why] = difference;
  }
  return added;
}

// The members of WalkCounts are references, so the caller's tallies change although counts is
// const.
void AddCounts(const WalkCounts& counts, const AddedCounts& added) {
  for (const auto& [why, count] : added.rejections) counts.rejections[why] += count;
  for (const auto& [why, count] : added.approximations) counts.approximations[why] += count;
  counts.shapeElementsRead += added.shapeElementsRead;
}

// Twice the signed area of a contour, in the plane's units squared (as a double: the
// coordinates' products exceed 64 bits).
double SignedArea(const FixedContour& contour) {
  double sum = 0;
  // Starting j at the last point includes the closing edge. For an empty contour the subtraction
  // wraps, but the loop never runs and the sum is 0.
  for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++)
    sum += static_cast<double>(contour[j].X) * static_cast<double>(contour[i].Y) -
           static_cast<double>(contour[i].X) * static_cast<double>(contour[j].Y);
  return sum;
}

}  // namespace

std::shared_ptr<const ReferencedContent> ReferencedContentCache::Get(
    const TiXmlElement& container, const Affine& toRoot, const ViewportSize& viewport,
    const WalkCounts& counts, const std::function<void(ReferencedContent&)>& build) {
  // The element is known by its address, so the document must stay in place while the cache is
  // used. Numbers are compared exactly, without a tolerance.
  const Key key{&container,
                {toRoot.a, toRoot.b, toRoot.c, toRoot.d, toRoot.e, toRoot.f, viewport.width,
                 viewport.height, viewport.fontSize}};
  // A NaN would break the map's order; such content is drawn every time.
  const bool keyed = std::none_of(key.second.begin(), key.second.end(),
                                  [](double value) { return std::isnan(value); });
  const auto known = keyed ? contents_.find(key) : contents_.end();
  if (known != contents_.end()) {
    AddCounts(counts, known->second->added);
    return known->second;
  }
  const std::map<std::string, int> rejectionsBefore = counts.rejections;
  const std::map<std::string, int> approximationsBefore = counts.approximations;
  const std::size_t shapesBefore = counts.shapeElementsRead;
  const std::size_t cyclesBefore = cycles_;
  auto content = std::make_shared<ReferencedContent>();
  build(*content);
  content->added.rejections = Added(counts.rejections, rejectionsBefore);
  content->added.approximations = Added(counts.approximations, approximationsBefore);
  content->added.shapeElementsRead = counts.shapeElementsRead - shapesBefore;
  // The counter only grows, so a dependence noted anywhere during build, nested content included,
  // keeps this result out of the map; the caller still receives it.
  if (keyed && cycles_ == cyclesBefore) contents_.emplace(key, content);
  return content;
}

void AppendArea(const FixedOutline& area, FixedOutline& areas) {
  double turn = 0;
  // The sum over the whole area decides, not each contour, so holes stay opposite to their
  // outlines: -200 with a hole of +50 totals -150, and both are reversed.
  for (const FixedContour& contour : area) turn += SignedArea(contour);
  for (const FixedContour& contour : area) {
    areas.push_back(contour);
    if (turn < 0) std::reverse(areas.back().begin(), areas.back().end());
  }
}

bool UniteAll(const std::vector<const FixedOutline*>& areas, FixedOutline& united) {
  FixedOutline all;
  // Where areas overlap the windings add up to 2 rather than cancel, and a hole covered by another
  // area gets 1 and is filled.
  for (const FixedOutline* area : areas) AppendArea(*area, all);
  return NormaliseArea(all, FillRule::kNonZero, united);
}

}  // namespace korvane
