#include "full_svg/text_bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace korvane {

std::vector<std::uint8_t> EmbeddingLevels(const std::vector<char32_t>& codes, bool rightToLeft) {
  const int count = static_cast<int>(codes.size());
  std::vector<std::uint8_t> levels(codes.size(), rightToLeft ? 1 : 0);
  if (count == 0) return levels;
  const std::vector<FriBidiChar> characters(codes.begin(), codes.end());
  std::vector<FriBidiCharType> types(codes.size());
  std::vector<FriBidiBracketType> brackets(codes.size());
  std::vector<FriBidiLevel> computed(codes.size());
  fribidi_get_bidi_types(characters.data(), count, types.data());
  fribidi_get_bracket_types(characters.data(), count, types.data(), brackets.data());
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  // A failure (no memory) leaves every character at the paragraph's level.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction,
                                          computed.data()) == 0)
    return levels;
  std::copy(computed.begin(), computed.end(), levels.begin());
  return levels;
}

std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& runLevels) {
  std::vector<std::size_t> order(runLevels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (runLevels.empty()) return order;
  const std::uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  std::uint8_t lowestOdd = highest + 1;
  for (const std::uint8_t level : runLevels)
    if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
  for (int level = highest; level >= lowestOdd; --level) {
    std::size_t i = 0;
    while (i < order.size()) {
      if (runLevels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < order.size() && runLevels[order[end]] >= level) ++end;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace korvane
