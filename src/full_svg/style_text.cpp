/*
 * Reads the small tokens that CSS values are made of: blanks, words, ASCII letter case and
 * numbers. The trimming and word readers return views into the caller's characters, not copies, so
 * that text must outlive them. NextCssWord and ScanCssNumber also advance the view they are given,
 * which lets a caller walk a value by calling them in turn.
 */
#include "full_svg/style_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace korvane {

bool IsCssSpace(char character) {
  return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
         character == '\f';
}

std::string_view TrimCssSpaces(std::string_view text) {
  while (!text.empty() && IsCssSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCssSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Trimming first means a non-empty rest begins with a word, so an empty result can only mean the
// end. From " a  b" the first call gives "a" and leaves "  b".
std::string_view NextCssWord(std::string_view& value) {
  value = TrimCssSpaces(value);
  std::size_t length = 0;
  while (length < value.size() && !IsCssSpace(value[length])) ++length;
  const std::string_view word = value.substr(0, length);
  value.remove_prefix(length);
  return word;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& character : lower)
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  return lower;
}

// Only text is folded, so a capital in lowerCaseWord would match nothing.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCaseWord) {
  if (text.size() != lowerCaseWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char character = text[i];
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    if (character != lowerCaseWord[i]) return false;
  }
  return true;
}

namespace {

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

std::size_t CountDigits(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

}  // namespace

// The token is measured by the CSS grammar first, so that from_chars never reads what CSS
// would not ("inf", "0x1p3", "1e" followed by a unit such as "1em").
bool ScanCssNumber(std::string_view& text, double& number) {
  std::size_t length = 0;
  bool negative = false;
  // The sign is kept apart because from_chars refuses a leading '+'.
  if (length < text.size() && (text[length] == '+' || text[length] == '-')) {
    negative = text[length] == '-';
    ++length;
  }
  const std::size_t mantissaStart = length;
  const std::size_t integerDigits = CountDigits(text, length);
  length += integerDigits;
  std::size_t fractionDigits = 0;
  // A dot belongs to the number only with a digit behind it: "5." reads as 5 and leaves the dot in
  // text.
  if (length + 1 < text.size() && text[length] == '.' && IsDigit(text[length + 1])) {
    fractionDigits = CountDigits(text, length + 1);
    length += 1 + fractionDigits;
  }
  if (integerDigits + fractionDigits == 0) return false;
  if (length < text.size() && (text[length] == 'e' || text[length] == 'E')) {
    std::size_t exponent = length + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentDigits = CountDigits(text, exponent);
    // Without exponent digits the 'e' stays in text, so "1em" gives 1 and leaves "em".
    if (exponentDigits > 0) length = exponent + exponentDigits;
  }
  double value = 0;
  const char* first = text.data() + mantissaStart;
  const std::from_chars_result result = std::from_chars(first, text.data() + length, value);
  // from_chars leaves value untouched here, so the token is converted again, from a copy because
  // strtod needs a terminating null.
  if (result.ec == std::errc::result_out_of_range) {
    // strtod tells an underflow (zero is fine) from an overflow (no sound reading).
    value = std::strtod(std::string(first, text.data() + length).c_str(), nullptr);
  } else if (result.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  number = negative ? -value : value;
  text.remove_prefix(length);
  return true;
}

}  // namespace korvane
