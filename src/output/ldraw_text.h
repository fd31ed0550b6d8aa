// The pieces of an LDraw text file that every reader of one needs: lines and their fields.
#pragma once

#include <charconv>
#include <string_view>
#include <type_traits>
#include <vector>

namespace korvane {

// Editors put one before the first line now and then.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without a leading byte order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// The fields of one line, split at blanks (a CR left by a CR LF line end among them).
std::vector<std::string_view> SplitFields(std::string_view line);

// The whole field as one number, or false.
template <typename Number>
bool ParseWhole(std::string_view text, Number& value, int base = 10) {
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<Number>)
    result = std::from_chars(text.data(), text.data() + text.size(), value);
  else
    result = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace korvane
