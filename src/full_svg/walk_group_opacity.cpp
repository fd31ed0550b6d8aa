// Group opacity: what a group drew becomes one layer before its opacity applies, so that its
// overlapping children do not show through each other.
#include <iterator>

#include "full_svg/full_svg_walk.h"
#include "full_svg/painter_compositing.h"

namespace korvane {

void FullSvgWalk::FlattenGroup(std::size_t firstArea, double opacity) {
  const auto first = areas.begin() + static_cast<std::ptrdiff_t>(firstArea);
  std::vector<PaintedArea> content(std::make_move_iterator(first),
                                   std::make_move_iterator(areas.end()));
  areas.erase(first, areas.end());
  const std::uint32_t layer = ++lastLayer_;
  for (PaintedArea& piece : FlattenAsLayer(std::move(content), approximations)) {
    piece.alpha *= opacity;
    piece.layer = layer;
    areas.push_back(std::move(piece));
  }
}

}  // namespace korvane
