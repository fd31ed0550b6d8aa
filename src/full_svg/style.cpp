#include "full_svg/style.h"

#include <tinyxml.h>

#include "full_svg/element_index.h"

namespace korvane {

// A first stand-in until the full resolver lands: the fill attribute written #rrggbb only.
struct StyleResolver::Sheets {};

StyleResolver::StyleResolver(const TiXmlElement&, const ElementIndex& index)
    : sheets_(std::make_unique<Sheets>()), index_(index) {}

StyleResolver::~StyleResolver() = default;

ComputedStyle StyleResolver::Compute(const TiXmlElement& element, const ComputedStyle& parent,
                                     const ViewportSize&) const {
  ComputedStyle style = parent;
  style.displayed = true;
  style.opacity = 1;
  style.clipPath.clear();
  style.mask.clear();
  if (const char* fill = element.Attribute("fill")) {
    Rgb colour;
    if (std::string(fill) == "none")
      style.fill = Paint{};
    else if (ParseColour(fill, colour))
      style.fill = Paint{true, colour, false};
  }
  return style;
}

bool ParseColour(const std::string& text, Rgb& colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  const unsigned long value = std::stoul(text.substr(1), nullptr, 16);
  colour = Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
  return true;
}

}  // namespace korvane
