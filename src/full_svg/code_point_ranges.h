// Tables of Unicode properties kept as sorted ranges of code points.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace korvane {

using CodePointRange = std::pair<char32_t, char32_t>;  // first and last, inclusive

// Whether `code` lies in one of the ranges, which are sorted and do not overlap.
template <std::size_t N>
bool InCodePointRanges(const CodePointRange (&ranges)[N], char32_t code) {
  const auto range =
      std::upper_bound(std::begin(ranges), std::end(ranges), code,
                       [](char32_t c, const CodePointRange& r) { return c < r.first; });
  return range != std::begin(ranges) && code <= std::prev(range)->second;
}

}  // namespace korvane
