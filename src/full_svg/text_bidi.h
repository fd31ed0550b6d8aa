// The bidirectional order of a chunk's characters (Unicode's algorithm, by FriBidi): each
// character's embedding level, and runs of one level put in the order they are shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// unicode-bidi.
enum class UnicodeBidi { kNormal, kEmbed, kIsolate, kBidiOverride, kIsolateOverride, kPlaintext };

// Levels from the paragraph direction: even left to right, odd right to left; `automatic`
// takes the direction from the first strong character instead (unicode-bidi: plaintext).
std::vector<std::uint8_t> EmbeddingLevels(const std::vector<char32_t>& codes, bool rightToLeft,
                                          bool automatic = false);

// What unicode-bidi asks of one element: the embedding, override or isolate it opens around
// its characters, in its direction, inside its parent's (`parent` an index into the same list,
// or none for the outermost element).
struct BidiElement {
  UnicodeBidi kind = UnicodeBidi::kNormal;
  bool rightToLeft = false;
  std::size_t parent = static_cast<std::size_t>(-1);
};

// The levels of characters (each of the element `elementOf[i]`) with the explicit embeddings,
// overrides and isolates of their elements applied, as the control characters Unicode has for
// them would apply them around the characters; the outermost element's direction is the
// paragraph's, its override overrides the whole paragraph and its plaintext makes the
// direction the first strong character's.
std::vector<std::uint8_t> ElementEmbeddingLevels(const std::vector<char32_t>& codes,
                                                 const std::vector<std::size_t>& elementOf,
                                                 const std::vector<BidiElement>& elements,
                                                 bool rightToLeft);

// The order in which runs of the given levels are shown, from the left (Unicode's rule L2:
// from the highest level down to the lowest odd one, every sequence at that level or above
// reversed).
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& runLevels);

}  // namespace korvane
