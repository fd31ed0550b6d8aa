// The bidirectional order of a chunk's characters (Unicode's algorithm, by FriBidi): each
// character's embedding level, and runs of one level put in the order they are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// Levels from the paragraph direction: even left to right, odd right to left.
std::vector<std::uint8_t> EmbeddingLevels(const std::vector<char32_t>& codes, bool rightToLeft);

// The order in which runs of the given levels are shown, from the left (Unicode's rule L2:
// from the highest level down to the lowest odd one, every sequence at that level or above
// reversed).
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& runLevels);

}  // namespace korvane
