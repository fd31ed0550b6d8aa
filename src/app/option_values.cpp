/*
 * Turns the text of option values into numbers, a mesh plane or a colour code. The decimal readers
 * check the form of the whole text with IsDecimalNumber before strtod converts it, then refuse a
 * result that is not finite. Sizes and positions are split at their separators and each part is
 * read this way. A reader that returns false leaves the caller's variables as they were.
 */
#include "app/option_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace korvane {

namespace {

// A decimal number with an optional sign, finite.
bool ReadSignedNumber(const std::string& text, double& value) {
  // Only one sign is taken off for the check, so "+-5" is refused.
  const bool hasSign = !text.empty() && (text[0] == '-' || text[0] == '+');
  if (!IsDecimalNumber(hasSign ? text.substr(1) : text)) return false;
  const double read = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace

// strtod takes "0.1mm", "nan", "0x10" and " 1" alike, so the form is checked first.
bool IsDecimalNumber(const std::string& text) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > start;
  };
  bool mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    // digits() comes first so that the fraction is consumed even after whole digits: "5." and ".5"
    // pass, "." does not.
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits()) return false;
  }
  return at == text.size();
}

bool ReadPositiveNumber(const std::string& text, double& value) {
  if (!IsDecimalNumber(text)) return false;
  const double read = std::strtod(text.c_str(), nullptr);
  // The form alone lets through "1e999", which reads as infinity, and "0".
  if (!std::isfinite(read) || read <= 0) return false;
  value = read;
  return true;
}

bool ReadPlacementSize(const std::string& text, double& width, double& height) {
  // Without an 'x', substr(0, npos) is the whole text; "200x" fails on its empty height.
  const std::size_t cross = text.find('x');
  double readWidth = 0, readHeight = 0;
  if (!ReadPositiveNumber(text.substr(0, cross), readWidth)) return false;
  if (cross != std::string::npos && !ReadPositiveNumber(text.substr(cross + 1), readHeight))
    return false;
  width = readWidth;
  height = readHeight;
  return true;
}

bool ReadMeshPlane(const std::string& text, MeshPlane& plane) {
  if (text != "xy" && text != "xz") return false;
  plane = text == "xz" ? MeshPlane::kTop : MeshPlane::kFront;
  return true;
}

bool ReadPosition(const std::string& text, double& x, double& y, double& z) {
  const std::size_t first = text.find(',');
  // A fourth part stays in the third, so "1,2,3,4" fails on "3,4".
  const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  if (second == std::string::npos) return false;
  double read[3];
  if (!ReadSignedNumber(text.substr(0, first), read[0]) ||
      !ReadSignedNumber(text.substr(first + 1, second - first - 1), read[1]) ||
      !ReadSignedNumber(text.substr(second + 1), read[2]))
    return false;
  x = read[0];
  y = read[1];
  z = read[2];
  return true;
}

bool ReadColourCode(const std::string& text, std::int32_t& code) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // A code above 2147483647 is reported as out of range and refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace korvane
