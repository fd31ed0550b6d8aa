#include "svg/number_scanner.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace korvane {

namespace {

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

bool IsExponentLetter(char character) {
  return character == 'e' || character == 'E';
}

// White space, then at most one comma, then white space.
void SkipSeparator(const char*& cursor) {
  SkipSpaces(cursor);
  if (*cursor != ',') return;
  ++cursor;
  SkipSpaces(cursor);
}

}  // namespace

bool IsWhiteSpace(char character) {
  return character == '\t' || character == '\n' || character == '\r' || character == ' ';
}

void SkipSpaces(const char*& cursor) {
  while (IsWhiteSpace(*cursor)) ++cursor;
}

bool IsNumberChar(char character, char previous) {
  if (IsDigit(character) || character == '.' || IsExponentLetter(character)) return true;
  if (character == '-') return previous == '\0' || IsExponentLetter(previous);
  return false;
}

bool ScanNumber(const char*& cursor, double& number) {
  const char* end = cursor;
  char previous = '\0';
  while (*end != '\0' && IsNumberChar(*end, previous)) previous = *end++;
  if (end == cursor) return false;

  // Within a token only digits, '.', 'e', 'E' and '-' occur, so the longest valid decimal
  // prefix of it is what strtod would read from a copy of the token alone (on the raw text
  // strtod would go on to read "1e+5" as 100000). from_chars reads the same prefix with the
  // same correct rounding, without a copy or the locale.
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(cursor, end, value);
  if (result.ptr == cursor) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // strtod's answer here is an infinity or a (sub)normal near zero; the readers judge it.
    const std::string token(cursor, end);
    value = std::strtod(token.c_str(), nullptr);
  }
  number = value;
  cursor = end;
  return true;
}

bool ScanNumberList(const char*& cursor, std::vector<double>& numbers) {
  const std::size_t countBefore = numbers.size();
  double number = 0.0;
  while (*cursor != '\0' && ScanNumber(cursor, number)) {
    numbers.push_back(number);
    SkipSeparator(cursor);
  }
  return numbers.size() > countBefore;
}

bool ScanPointList(const char*& cursor, std::vector<PointD>& points) {
  const std::size_t countBefore = points.size();
  while (*cursor != '\0') {
    const char* pairStart = cursor;
    PointD point;
    if (!ScanNumber(cursor, point.x)) break;
    SkipSeparator(cursor);
    if (!ScanNumber(cursor, point.y)) {
      cursor = pairStart;
      break;
    }
    points.push_back(point);
    SkipSeparator(cursor);
  }
  return points.size() > countBefore;
}

}  // namespace korvane
