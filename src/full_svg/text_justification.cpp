/*
 * Reads whether text is justified, from a text-align value or a flowRoot's layoutOptions, and
 * widens a line through the dx of its spaces. The widening changes characters, not placed glyphs,
 * so it shows only in a layout made afterwards, where the pen moves by each dx.
 */
#include "full_svg/text_justification.h"

#include <tinyxml.h>

#include <cmath>
#include <string>

#include "full_svg/style_text.h"
#include "full_svg/svg_values.h"
#include "full_svg/text_style.h"

namespace korvane {

bool ReadTextAlign(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  for (const std::string_view other : {"start", "end", "left", "right", "center", "match-parent"})
    if (EqualsIgnoringCase(value, other)) {
      style.text.textAlign = TextAlign::kOther;
      return true;
    }
  // Any other value is refused with the style left untouched.
  if (!EqualsIgnoringCase(value, "justify")) return false;
  style.text.textAlign = TextAlign::kJustify;
  return true;
}

LayoutOptions ReadLayoutOptions(const TiXmlElement& flowRoot) {
  LayoutOptions options;
  const char* attribute = flowRoot.Attribute("inkscape:layoutOptions");
  if (attribute == nullptr) return options;
  const std::string text(attribute);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    // The last item needs no semicolon: start then passes the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string_view item(text.data() + start, end - start);
    start = end + 1;
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = TrimCssSpaces(item.substr(0, colon));
    const std::string value(TrimCssSpaces(item.substr(colon + 1)));
    if (EqualsIgnoringCase(name, "justification")) {
      // Anything but these two exact spellings justifies, even an empty value; a later item
      // overrides an earlier one.
      options.justify = value != "0" && value != "false";
    } else if (EqualsIgnoringCase(name, "par-indent")) {
      double indent = 0;
      if (ParseNumber(value.c_str(), indent) && std::isfinite(indent))
        options.paragraphIndent = indent;
    }
  }
  return options;
}

bool SpreadOverSpaces(std::vector<TextCharacter>& characters, std::size_t begin, std::size_t end,
                      double extra) {
  std::size_t spaces = 0;
  for (std::size_t i = begin; i < end; ++i) spaces += characters[i].code == U' ' ? 1 : 0;
  if (spaces == 0) return false;
  // An extra of 12 over three spaces adds 4 to each dx, on top of one already set; no-break spaces
  // get none.
  const double share = extra / static_cast<double>(spaces);
  for (std::size_t i = begin; i < end; ++i)
    if (characters[i].code == U' ') characters[i].dx = characters[i].dx.value_or(0) + share;
  return true;
}

}  // namespace korvane
