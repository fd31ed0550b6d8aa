// The content of a clip path or mask, drawn once for each coordinate system it is used in:
// a clip shared by a thousand elements, or clips whose shapes are clipped by clips, would
// otherwise be drawn again for every element that uses them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/style.h"

class TiXmlElement;

namespace korvane {

// The walk's counts of what was skipped and approximated, and of shape elements read.
struct WalkCounts {
  std::map<std::string, int>& rejections;
  std::map<std::string, int>& approximations;
  std::size_t& shapeElementsRead;
};

// What drawing the content added to those counts, given again each time the content is used,
// so the counts say what was drawn whether or not it was drawn anew.
struct AddedCounts {
  std::map<std::string, int> rejections;
  std::map<std::string, int> approximations;
  std::size_t shapeElementsRead = 0;
};

// Where a mask lets its content through at one opacity.
struct MaskStep {
  FixedOutline area;
  double opacity = 1;
};

struct ReferencedContent {
  FixedOutline area;
  bool approximated = false;  // a mask of more than opaque black and white shapes
  // Such a mask as a renderer applies it: areas that share no area, each at the opacity its
  // luminance (or alpha) gives the content there. Empty for a mask that is an exact clip.
  std::vector<MaskStep> steps;
  AddedCounts added;
};

class ReferencedContentCache {
 public:
  // The content of container placed by toRoot in the viewport: built by build (which fills
  // area and approximated and may add to counts) the first time, and its counts added again
  // every later time. Content whose drawing depended on its context (NoteContextDependence)
  // is not kept.
  std::shared_ptr<const ReferencedContent> Get(
      const TiXmlElement& container, const Affine& toRoot, const ViewportSize& viewport,
      const WalkCounts& counts, const std::function<void(ReferencedContent&)>& build);

  // Content drawn now depends on what is drawn around it: a clip path, mask or marker met
  // inside its own drawing, or content drawn for its geometry alone.
  void NoteContextDependence() { ++cycles_; }

 private:
  using Key = std::pair<const TiXmlElement*, std::array<double, 9>>;
  std::map<Key, std::shared_ptr<const ReferencedContent>> contents_;
  std::size_t cycles_ = 0;
};

// Adds an already normalised area to a list of contours, turned so that all of them wind
// the same way: the nonzero rule then fills the union of every area added.
void AppendArea(const FixedOutline& area, FixedOutline& areas);

// The union of areas that are each already normalised, in one operation of the clipping
// library instead of one per area (whose cost grows with the square of their number). False
// with the result emptied when the library fails.
bool UniteAll(const std::vector<const FixedOutline*>& areas, FixedOutline& united);

}  // namespace korvane
