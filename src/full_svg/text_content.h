// The characters of a text element as SVG addresses them: the character data of the text and
// of its tspan, a and tref elements in document order, white space handled as xml:space and
// white-space ask, and the x, y, dx, dy and rotate lists given to the characters they name.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "full_svg/style.h"
#include "full_svg/text_layout.h"

class TiXmlElement;

namespace korvane {

class ElementIndex;
class StyleResolver;

// An element that holds characters, with its computed style.
struct TextSource {
  const TiXmlElement* element = nullptr;
  ComputedStyle style;
  std::size_t firstCharacter = 0, endCharacter = 0;
  double baselineShift = 0;        // its own and its ancestors', upwards
  std::size_t parent = kNoParent;  // the source it lies in
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
};

struct CollectedText {
  std::vector<TextSource> sources;  // sources[i] styles TextContent::spans[i]
  TextContent content;
  // Elements inside the text that draw nothing, by why.
  std::map<std::string, int> skipped;
  // Flowed text: where each paragraph (flowPara, a line of wrapped text) begins.
  std::vector<std::size_t> paragraphs;
};

// The whole content of `text` (its style already computed), lengths against `viewport`; the
// paths of textPath elements flattened within `tolerance` user units.
CollectedText CollectTextContent(const TiXmlElement& text, const ComputedStyle& style,
                                 const StyleResolver& styles, const ElementIndex& index,
                                 const ViewportSize& viewport, double tolerance);

// The content of SVG 2 text that wraps (shape-inside, inline-size): as CollectTextContent, but
// without the x and y of its elements, each line feed that white-space keeps and each of
// Inkscape's line tspans (sodipodi:role="line") starting a paragraph.
CollectedText CollectWrappedContent(const TiXmlElement& text, const ComputedStyle& style,
                                    const StyleResolver& styles, const ElementIndex& index,
                                    const ViewportSize& viewport, double tolerance);

// The paragraphs of a flowRoot (flowPara, with flowSpan and flowDiv inside), not yet placed.
CollectedText CollectFlowedContent(const TiXmlElement& flowRoot, const ComputedStyle& style,
                                   const StyleResolver& styles, const ElementIndex& index,
                                   const ViewportSize& viewport);

// UTF-8 to code points; a byte that starts no valid sequence is U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace korvane
