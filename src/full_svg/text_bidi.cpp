/*
 * Finds the bidirectional level of each character with FriBidi and turns the levels of runs into
 * their order on screen. ElementEmbeddingLevels writes the characters into a longer list, with
 * Unicode control characters where elements open and close, passes that list to EmbeddingLevels
 * and picks out the levels of the real characters. VisualOrder is a separate later step, for a
 * caller that has grouped the characters into runs of one level. No state is kept between calls.
 */
#include "full_svg/text_bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace korvane {

std::vector<std::uint8_t> EmbeddingLevels(const std::vector<char32_t>& codes, bool rightToLeft,
                                          bool automatic) {
  const int count = static_cast<int>(codes.size());
  // Filled with the paragraph's level at once, so that the early returns below already have their
  // answer.
  std::vector<std::uint8_t> levels(codes.size(), rightToLeft ? 1 : 0);
  if (count == 0) return levels;
  const std::vector<FriBidiChar> characters(codes.begin(), codes.end());
  std::vector<FriBidiCharType> types(codes.size());
  std::vector<FriBidiBracketType> brackets(codes.size());
  std::vector<FriBidiLevel> computed(codes.size());
  fribidi_get_bidi_types(characters.data(), count, types.data());
  fribidi_get_bracket_types(characters.data(), count, types.data(), brackets.data());
  // With automatic set, rightToLeft no longer steers FriBidi and matters only for the levels
  // returned on failure.
  FriBidiParType direction = automatic     ? FRIBIDI_PAR_ON
                             : rightToLeft ? FRIBIDI_PAR_RTL
                                           : FRIBIDI_PAR_LTR;
  // A failure (no memory) leaves every character at the paragraph's level.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction,
                                          computed.data()) == 0)
    return levels;
  std::copy(computed.begin(), computed.end(), levels.begin());
  return levels;
}

namespace {

constexpr char32_t kLeftToRightEmbedding = 0x202A, kRightToLeftEmbedding = 0x202B;
constexpr char32_t kPopDirectionalFormatting = 0x202C;
constexpr char32_t kLeftToRightOverride = 0x202D, kRightToLeftOverride = 0x202E;
constexpr char32_t kLeftToRightIsolate = 0x2066, kRightToLeftIsolate = 0x2067;
constexpr char32_t kFirstStrongIsolate = 0x2068, kPopDirectionalIsolate = 0x2069;

using Kind = UnicodeBidi;

// An isolate-override takes two characters, the isolate first and the override inside it. A normal
// element adds none.
void Open(const BidiElement& element, std::vector<char32_t>& codes) {
  const bool rtl = element.rightToLeft;
  if (element.kind == Kind::kEmbed)
    codes.push_back(rtl ? kRightToLeftEmbedding : kLeftToRightEmbedding);
  if (element.kind == Kind::kIsolate || element.kind == Kind::kIsolateOverride)
    codes.push_back(rtl ? kRightToLeftIsolate : kLeftToRightIsolate);
  if (element.kind == Kind::kBidiOverride || element.kind == Kind::kIsolateOverride)
    codes.push_back(rtl ? kRightToLeftOverride : kLeftToRightOverride);
  if (element.kind == Kind::kPlaintext) codes.push_back(kFirstStrongIsolate);
}

// Must mirror Open in reverse: for an isolate-override the inner override is popped before the
// isolate ends. A kind added to one function needs its counterpart in the other, or later
// characters stay inside the wrong embedding.
void Close(const BidiElement& element, std::vector<char32_t>& codes) {
  if (element.kind == Kind::kEmbed || element.kind == Kind::kBidiOverride ||
      element.kind == Kind::kIsolateOverride)
    codes.push_back(kPopDirectionalFormatting);
  if (element.kind == Kind::kIsolate || element.kind == Kind::kIsolateOverride ||
      element.kind == Kind::kPlaintext)
    codes.push_back(kPopDirectionalIsolate);
}

// The elements with a unicode-bidi of their own that hold the element, outermost first; the
// outermost element of all is the paragraph's and left out.
std::vector<std::size_t> OpenChain(const std::vector<BidiElement>& elements, std::size_t element) {
  std::vector<std::size_t> chain;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Climbs through normal elements without listing them and stops at the element without a parent.
  // The parent links must not form a loop, or the climb would never end.
  for (std::size_t at = element; at < elements.size() && elements[at].parent != kNone;
       at = elements[at].parent)
    if (elements[at].kind != Kind::kNormal) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace

// elementOf must be as long as codes. The result has one level for each entry of codes; the added
// control characters do not show in it.
std::vector<std::uint8_t> ElementEmbeddingLevels(const std::vector<char32_t>& codes,
                                                 const std::vector<std::size_t>& elementOf,
                                                 const std::vector<BidiElement>& elements,
                                                 bool rightToLeft) {
  const BidiElement* outermost = nullptr;
  for (const BidiElement& element : elements)
    if (element.parent == static_cast<std::size_t>(-1)) outermost = &element;
  std::vector<char32_t> marked;
  std::vector<std::size_t> positions;
  // The outermost element is in no chain, so its override is opened here, in the paragraph's
  // direction. It is left unclosed because the end of the paragraph ends it.
  if (outermost != nullptr &&
      (outermost->kind == Kind::kBidiOverride || outermost->kind == Kind::kIsolateOverride))
    marked.push_back(rightToLeft ? kRightToLeftOverride : kLeftToRightOverride);
  std::vector<std::size_t> open, chain;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The characters of one element follow each other: its chain is found once for them.
    if (i == 0 || elementOf[i] != elementOf[i - 1]) chain = OpenChain(elements, elementOf[i]);
    // Only the elements that differ are closed and opened. Going from open {1, 2} to chain {1, 3}
    // shares one entry: 2 is closed, 3 is opened, and 1 goes on around both instead of being split
    // into two embeddings.
    std::size_t shared = 0;
    while (shared < open.size() && shared < chain.size() && open[shared] == chain[shared]) ++shared;
    while (open.size() > shared) {
      Close(elements[open.back()], marked);
      open.pop_back();
    }
    for (std::size_t k = shared; k < chain.size(); ++k) {
      Open(elements[chain[k]], marked);
      open.push_back(chain[k]);
    }
    // Noted after the control characters are added and before the character itself. For "a"
    // followed by "b" in a right-to-left embed, marked holds a, the embedding and b, and positions
    // is 0, 2.
    positions.push_back(marked.size());
    marked.push_back(codes[i]);
  }
  const bool automatic = outermost != nullptr && outermost->kind == Kind::kPlaintext;
  const std::vector<std::uint8_t> all = EmbeddingLevels(marked, rightToLeft, automatic);
  std::vector<std::uint8_t> levels;
  levels.reserve(codes.size());
  for (const std::size_t position : positions) levels.push_back(all[position]);
  return levels;
}

// Entry k of the result is the index of the run shown at place k from the left. Levels {0, 1, 2,
// 2, 1} become 0, 1, 3, 2, 4 after level 2 and 0, 4, 2, 3, 1 after level 1: the two runs of level
// 2 are turned twice and read forwards again.
std::vector<std::size_t> VisualOrder(const std::vector<std::uint8_t>& runLevels) {
  std::vector<std::size_t> order(runLevels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (runLevels.empty()) return order;
  const std::uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
  // Stays above the highest level when no level is odd, so the loop below does not run and the
  // order is unchanged.
  std::uint8_t lowestOdd = highest + 1;
  for (const std::uint8_t level : runLevels)
    if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
  for (int level = highest; level >= lowestOdd; --level) {
    std::size_t i = 0;
    while (i < order.size()) {
      // Levels are looked up through order, because the passes for higher levels have already
      // moved the runs.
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
