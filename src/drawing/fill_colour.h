#pragma once

#include <cstdint>

class TiXmlElement;

namespace korvane {

// The colour code of an element from its own "fill" attribute: kDirectColourBase plus the
// number after a '#', read as the C library's "%x" reads it, with 32-bit wrap-around.
std::int32_t ReadFillColour(const TiXmlElement& element);

// The same rule on the attribute text itself (null when the attribute is absent).
std::int32_t FillColourFromText(const char* fill);

}  // namespace korvane
