/*
 * Strips a leading byte order mark and cuts a line into fields. Both functions return views into
 * the caller's text, which must outlive them.
 */
#include "output/ldraw_text.h"

namespace korvane {

namespace {

constexpr std::string_view kFieldSeparators = " \t\r\f\v";

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = line.find_first_not_of(kFieldSeparators);
  while (start != std::string_view::npos) {
    const std::size_t end = line.find_first_of(kFieldSeparators, start);
    // At the last field end is npos, and substr then takes the rest; a blank line never gets here
    // and yields no fields.
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? end : line.find_first_not_of(kFieldSeparators, end);
  }
  return fields;
}

}  // namespace korvane
