#include "svg/number_scanner.h"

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

  // The token is copied so that strtod sees nothing behind it: on the raw text it would read
  // "1e+5" as 100000 and "0x1" as hexadecimal. Within a token, only digits, '.', 'e', 'E' and
  // '-' occur, so strtod's longest valid prefix is exactly the decimal form we accept.
  const std::string token(cursor, end);
  char* converted = nullptr;
  const double value = std::strtod(token.c_str(), &converted);
  if (converted == token.c_str()) return false;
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
