#include "svg/attribute_number.h"

#include <charconv>
#include <cstdio>

namespace korvane {

namespace {

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// White space as the C library's scanf knows it in the C locale.
bool IsScanSpace(char character) {
  return character == ' ' || (character >= '\t' && character <= '\r');
}

// A plain decimal, such as drawings are written in ("12", "-3.5", "0.25px"), gives "%lf"'s
// value, the correctly rounded one, without scanf's cost: a fifth of a shape element's
// reading. False, reading nothing, for anything else: an exponent, a hexadecimal number,
// infinity or NaN, a value out of range.
bool ReadPlainDecimal(const char* text, double& number) {
  const char* cursor = text;
  while (IsScanSpace(*cursor)) ++cursor;
  const bool negative = *cursor == '-';
  if (*cursor == '-' || *cursor == '+') ++cursor;
  const char* const first = cursor;
  while (IsDigit(*cursor)) ++cursor;
  bool digits = cursor != first;
  if (*cursor == '.') {
    const char* const fraction = ++cursor;
    while (IsDigit(*cursor)) ++cursor;
    digits = digits || cursor != fraction;
  }
  if (!digits) return false;
  const char next = *cursor;
  if (next == 'e' || next == 'E' || next == 'x' || next == 'X') return false;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(first, cursor, value);
  if (read.ec != std::errc() || read.ptr != cursor) return false;
  number = negative ? -value : value;
  return true;
}

}  // namespace

bool ReadAttributeNumber(const char* text, double& number) {
  return ReadPlainDecimal(text, number) || std::sscanf(text, "%lf", &number) == 1;
}

}  // namespace korvane
