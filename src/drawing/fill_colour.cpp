#include "drawing/fill_colour.h"

#include <tinyxml.h>

#include <cstdio>

#include "drawing/shape.h"

namespace korvane {

std::int32_t FillColourFromText(const char* fill) {
  if (fill == nullptr || fill[0] != '#') return kDirectColourBase;
  // "%x" is the rule users' files rely on: blanks, a sign, a 0x prefix and only the low 32
  // bits of a longer number. glibc wraps overlong numbers rather than saturating.
  unsigned int number = 0;
  if (std::sscanf(fill + 1, "%x", &number) != 1) return kDirectColourBase;
  const std::uint32_t code = number + static_cast<std::uint32_t>(kDirectColourBase);
  return static_cast<std::int32_t>(code);
}

std::int32_t ReadFillColour(const TiXmlElement& element) {
  return FillColourFromText(element.Attribute("fill"));
}

}  // namespace korvane
