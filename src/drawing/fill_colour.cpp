#include "drawing/fill_colour.h"

#include <tinyxml.h>

#include <cstdio>

#include "drawing/shape.h"

namespace korvane {

namespace {

int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

constexpr int kMostPlainHexDigits = 8;

// "#RRGGBB" and other runs of up to eight hexadecimal digits alone give "%x"'s value without
// scanf's cost, once a shape. False, reading nothing, for anything else.
bool ReadPlainHex(const char* text, unsigned int& number) {
  unsigned int value = 0;
  int count = 0;
  for (int digit; count < kMostPlainHexDigits && (digit = HexDigitValue(text[count])) >= 0; ++count)
    value = value * 16 + static_cast<unsigned int>(digit);
  // A longer number wraps; "0x" is a prefix to scanf.
  if (count == 0 || HexDigitValue(text[count]) >= 0 ||
      (text[0] == '0' && count == 1 && (text[1] == 'x' || text[1] == 'X')))
    return false;
  number = value;
  return true;
}

}  // namespace

std::int32_t FillColourFromText(const char* fill) {
  if (fill == nullptr || fill[0] != '#') return kDirectColourBase;
  // "%x" is the rule users' files rely on: blanks, a sign, a 0x prefix and only the low 32
  // bits of a longer number. glibc wraps overlong numbers rather than saturating.
  unsigned int number = 0;
  if (!ReadPlainHex(fill + 1, number) && std::sscanf(fill + 1, "%x", &number) != 1)
    return kDirectColourBase;
  const std::uint32_t code = number + static_cast<std::uint32_t>(kDirectColourBase);
  return static_cast<std::int32_t>(code);
}

std::int32_t ReadFillColour(const TiXmlElement& element) {
  return FillColourFromText(element.Attribute("fill"));
}

}  // namespace korvane
