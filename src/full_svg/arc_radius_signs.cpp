#include "full_svg/arc_radius_signs.h"

#include <cstring>

namespace korvane {

namespace {

// An arc takes seven arguments: two radii, the rotation, two flags and the end point.
constexpr int kArcArguments = 7;
constexpr int kRadii = 2;
constexpr int kFirstFlag = 3, kSecondFlag = 4;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ',';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Past one number as SVG writes it (sign, digits, point, digits, exponent); the start itself
// when there is none.
const char* NumberEnd(const char* start) {
  const char* cursor = start;
  if (*cursor == '+' || *cursor == '-') ++cursor;
  const char* digits = cursor;
  while (IsDigit(*cursor)) ++cursor;
  bool any = cursor != digits;
  if (*cursor == '.') {
    const char* fraction = ++cursor;
    while (IsDigit(*cursor)) ++cursor;
    any = any || cursor != fraction;
  }
  if (!any) return start;
  if (*cursor == 'e' || *cursor == 'E') {
    const char* exponent = cursor + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (IsDigit(*exponent)) {
      cursor = exponent;
      while (IsDigit(*cursor)) ++cursor;
    }
  }
  return cursor;
}

}  // namespace

bool WithoutArcRadiusSigns(const char* data, std::string& unsignedData) {
  if (std::strpbrk(data, "Aa") == nullptr) return false;
  std::string copy;
  bool anySign = false;
  bool inArc = false;
  int argument = 0;
  for (const char* cursor = data; *cursor != '\0';) {
    if (IsBlank(*cursor)) {
      ++cursor;
      continue;
    }
    if (std::strchr("MmZzLlHhVvCcSsQqTtAa", *cursor) != nullptr) {
      inArc = *cursor == 'A' || *cursor == 'a';
      argument = 0;
      ++cursor;
      continue;
    }
    const int slot = argument % kArcArguments;
    ++argument;
    // A flag is one digit and may touch the next number ("a5 5 0 1010 0").
    if (inArc && (slot == kFirstFlag || slot == kSecondFlag)) {
      if (*cursor != '0' && *cursor != '1') break;
      ++cursor;
      continue;
    }
    const char* end = NumberEnd(cursor);
    if (end == cursor) break;
    if (inArc && slot < kRadii && (*cursor == '-' || *cursor == '+')) {
      if (!anySign) copy = data;
      anySign = true;
      copy[cursor - data] = ' ';
    }
    cursor = end;
  }
  if (anySign) unsignedData = std::move(copy);
  return anySign;
}

}  // namespace korvane
