#include "geometry/hidden_area_removal.h"

#include <optional>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/nonzero_area.h"
#include "geometry/visible_area.h"

namespace korvane {

namespace {

// Each shape's nonzero area in normalised form, made once and reused for every shape below
// it; empty for the first shape, which covers nothing. No value where the library refused
// the shape: every shape below it then counts as a failed cut, as it would if the raw
// outline had been handed over as a clip.
std::vector<std::optional<FixedOutline>> NormaliseCoveringShapes(const std::vector<Shape>& shapes) {
  std::vector<std::optional<FixedOutline>> covering(shapes.size());
  for (std::size_t j = 1; j < shapes.size(); ++j) {
    FixedOutline fixed;
    OutlineToFixed(shapes[j].outline, fixed);
    FixedOutline normalised;
    if (NormaliseNonZero(fixed, normalised)) covering[j] = std::move(normalised);
  }
  return covering;
}

// The last shape is filled by the odd rule but cuts the shapes below it by the nonzero rule;
// where the two differ, the area it cut would show neither it nor what lay below, so it is
// filled by its nonzero area, exactly what it cut.
void FillLastShapeByItsCut(Shape& last, const FixedOutline& cut) {
  FixedOutline fixed;
  OutlineToFixed(last.outline, fixed);
  if (NonZeroAreaExceedsOddArea(fixed)) OutlineFromFixed(last.outline, cut);
}

}  // namespace

void RemoveHiddenAreas(SvgLoader& drawing) {
  std::vector<Shape>& shapes = drawing.shapes;
  if (shapes.size() < 2) return;
  const std::vector<std::optional<FixedOutline>> covering = NormaliseCoveringShapes(shapes);

  std::vector<const FixedOutline*> clips;
  for (std::size_t i = 0; i + 1 < shapes.size(); ++i) {
    clips.clear();
    bool refused = false;
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      if (!covering[j])
        refused = true;
      else
        clips.push_back(&*covering[j]);
    }
    FixedOutline subject, visible;
    OutlineToFixed(shapes[i].outline, subject);
    if (!refused) CutAwayCoveredArea(subject, clips, visible);
    // Replaced in every case, also when nothing overlapped: the outline then lies on the
    // fixed-point grid like every other cut outline.
    OutlineFromFixed(shapes[i].outline, visible);
  }
  if (covering.back()) FillLastShapeByItsCut(shapes.back(), *covering.back());
}

}  // namespace korvane
