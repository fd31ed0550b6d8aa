/*
 * Reads transform-origin and transform-box. ParseTransformOrigin splits its value into words, has
 * ReadOriginWord turn each into an offset along with the axes it may serve, and then decides from
 * their number and kind which word goes on which axis. An offset is a length plus a share, so
 * keywords and percentages become shares, such as 0.5 for center, that need no box size yet.
 */
#include "full_svg/transform_origin.h"

#include <string>
#include <vector>

#include "full_svg/style_text.h"
#include "full_svg/style_values.h"

namespace korvane {

namespace {

// What one word of the value can stand for: which axes it may go on, and its offset there.
struct OriginWord {
  // The flags carry what the order of words depends on: left fits x alone, top fits y alone, and
  // center, lengths and percentages fit either.
  bool onX = false, onY = false;
  bool keyword = false;
  OriginOffset offset;
};

bool ReadOriginWord(std::string_view word, double fontSize, OriginWord& read) {
  struct Named {
    const char* word;
    bool onX, onY;
    double share;
  };
  static constexpr Named kKeywords[] = {{"left", true, false, 0},
                                        {"right", true, false, 1},
                                        {"top", false, true, 0},
                                        {"bottom", false, true, 1},
                                        {"center", true, true, 0.5}};
  for (const Named& named : kKeywords) {
    if (EqualsIgnoringCase(word, named.word)) {
      read = {named.onX, named.onY, true, {0, named.share}};
      return true;
    }
  }
  // Anything that is not a keyword may go on either axis, and its place in the value decides
  // which.
  read = {true, true, false, {}};
  if (!word.empty() && word.back() == '%') {
    double percent = 0;
    // A share of 100: the percentage itself, a hundredth of it being the share.
    if (!ParseLength(word.substr(0, word.size() - 1), 0, fontSize, percent)) return false;
    // 25% becomes a share of 0.25, with the length left alone.
    read.offset.share = percent / 100;
    return true;
  }
  return ParseLength(word, 0, fontSize, read.offset.length);
}

std::vector<std::string_view> Words(std::string_view value) {
  std::vector<std::string_view> words;
  for (std::string_view word = NextCssWord(value); !word.empty(); word = NextCssWord(value))
    words.push_back(word);
  return words;
}

}  // namespace

bool ParseTransformOrigin(std::string_view value, double fontSize, TransformOrigin& origin) {
  const std::vector<std::string_view> words = Words(value);
  if (words.empty() || words.size() > 3) return false;
  std::vector<OriginWord> read(words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!ReadOriginWord(words[i], fontSize, read[i])) return false;
  const OriginOffset centre{0, 0.5};
  // The axis not named is centred: top gives the middle of the top edge, while 10px is taken as x.
  if (words.size() == 1) {
    origin = read[0].onX ? TransformOrigin{read[0].offset, centre}
                         : TransformOrigin{centre, read[0].offset};
    return true;
  }
  // The depth is a length, never a keyword or a percentage.
  if (words.size() == 3 && (read[2].keyword || read[2].offset.share != 0 || words[2].back() == '%'))
    return false;
  // The depth, if given, has been checked and goes no further, as the origin has two axes.
  OriginWord first = read[0], second = read[1];
  // Two keywords may come in either order (top left); with a length, x comes first.
  if (first.keyword && second.keyword && (!first.onX || !second.onY)) std::swap(first, second);
  // Refuses pairs that still do not fit after the swap: "left right" names x twice, and "top 10px"
  // is not swapped because 10px is no keyword. "center left" does swap and becomes left, center.
  if (!first.onX || !second.onY) return false;
  origin = {first.offset, second.offset};
  return true;
}

bool ParseTransformBox(std::string_view value, TransformBox& box) {
  struct Named {
    const char* word;
    TransformBox box;
  };
  // content-box and border-box are taken as the fill and stroke boxes, as CSS has it for SVG
  // elements without a layout box.
  static constexpr Named kBoxes[] = {{"view-box", TransformBox::kViewBox},
                                     {"fill-box", TransformBox::kFillBox},
                                     {"content-box", TransformBox::kFillBox},
                                     {"stroke-box", TransformBox::kStrokeBox},
                                     {"border-box", TransformBox::kStrokeBox}};
  for (const Named& named : kBoxes) {
    if (EqualsIgnoringCase(value, named.word)) {
      box = named.box;
      return true;
    }
  }
  return false;
}

}  // namespace korvane
