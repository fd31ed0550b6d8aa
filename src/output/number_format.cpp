#include "output/number_format.h"

#include <charconv>
#include <cstring>

namespace korvane {

namespace {

constexpr int kSignificantDigits = 6;
constexpr std::size_t kExponentDigits = 3;

// Pads the exponent that starts after 'e' and its sign to kExponentDigits digits.
std::size_t WidenExponent(char* text, std::size_t length) {
  char* exponentMark = static_cast<char*>(std::memchr(text, 'e', length));
  if (exponentMark == nullptr) return length;
  char* digits = exponentMark + 2;  // past 'e' and the sign
  const std::size_t digitCount = static_cast<std::size_t>(text + length - digits);
  if (digitCount >= kExponentDigits) return length;
  const std::size_t padding = kExponentDigits - digitCount;
  std::memmove(digits + padding, digits, digitCount);
  std::memset(digits, '0', padding);
  return length + padding;
}

}  // namespace

std::size_t FormatNumber(double value, char* out) {
  // to_chars with a precision is specified to give exactly what printf's %.6g gives, without
  // printf's locale lookups and parsing, which dominate on large drawings.
  const auto result = std::to_chars(out, out + kMaxNumberText, value, std::chars_format::general,
                                    kSignificantDigits);
  return WidenExponent(out, static_cast<std::size_t>(result.ptr - out));
}

}  // namespace korvane
