/*
 * Parses a transform list into a single affine map. ParseTransform walks the text one function at
 * a time: it splits off the name, asks ArgumentKinds which units each argument may carry, has
 * ScanArguments read up to the closing bracket, and lets ApplyFunction check the count and
 * multiply the map into the running list. The helpers consume text through a string_view
 * reference, so each starts where the one before it stopped. The caller's transform is written
 * after the last function has been accepted.
 */
#include "full_svg/transform_list.h"

#include <boost/math/constants/constants.hpp>
#include <cmath>
#include <cstddef>

#include "full_svg/style_text.h"

namespace korvane {

namespace {

// matrix takes the most arguments, six.
constexpr std::size_t kMaxArguments = 6;

enum class ArgumentKind { kNumber, kLength, kAngle };

struct Arguments {
  double values[kMaxArguments] = {};
  std::size_t count = 0;
};

// Skips blanks and one comma at most. A second comma stays in text, where no number or function
// name can be read from it, so "1,,2" fails in the caller.
void SkipSeparators(std::string_view& text, bool& sawComma) {
  sawComma = false;
  while (!text.empty() && (IsCssSpace(text.front()) || (text.front() == ',' && !sawComma))) {
    if (text.front() == ',') sawComma = true;
    text.remove_prefix(1);
  }
}

struct Unit {
  const char* name;
  ArgumentKind kind;
  double factor;  // to user units, or to degrees
};

const Unit kUnits[] = {
    {"px", ArgumentKind::kLength, 1},
    {"deg", ArgumentKind::kAngle, 1},
    {"rad", ArgumentKind::kAngle, 180 / boost::math::constants::pi<double>()},
    {"grad", ArgumentKind::kAngle, 0.9},
    {"turn", ArgumentKind::kAngle, 360},
};

// A unit after a number: the CSS property writes them, the attribute needs none.
bool TakeUnit(std::string_view& text, ArgumentKind kind, double& value) {
  std::size_t length = 0;
  while (length < text.size() && ((text[length] >= 'a' && text[length] <= 'z') ||
                                  (text[length] >= 'A' && text[length] <= 'Z')))
    ++length;
  // Without a unit the number stands as it is, in user units or degrees according to its kind.
  if (length == 0) return true;
  for (const Unit& unit : kUnits) {
    // The kind must match as well as the name, so translate(5deg) and scale(2px) are both refused.
    if (unit.kind == kind && EqualsIgnoringCase(text.substr(0, length), unit.name)) {
      value *= unit.factor;
      text.remove_prefix(length);
      // The factor can push a huge number past the range of double, as 360 may for turns.
      return std::isfinite(value);
    }
  }
  return false;
}

// The arguments between the parentheses, the closing one included.
bool ScanArguments(std::string_view& text, const ArgumentKind (&kinds)[kMaxArguments],
                   Arguments& arguments) {
  bool sawComma = false;
  SkipSeparators(text, sawComma);
  // A comma must stand between two arguments: this refuses one before the first, and the check at
  // the end of the loop one after the last.
  if (sawComma) return false;
  while (!text.empty() && text.front() != ')') {
    // Must come before count is used as an index into kinds and values.
    if (arguments.count == kMaxArguments) return false;
    double value = 0;
    if (!ScanCssNumber(text, value)) return false;
    if (!TakeUnit(text, kinds[arguments.count], value)) return false;
    arguments.values[arguments.count++] = value;
    SkipSeparators(text, sawComma);
    if (sawComma && (text.empty() || text.front() == ')')) return false;
  }
  if (text.empty()) return false;
  text.remove_prefix(1);
  return true;
}

// The six numbers stand in the order of SVG's matrix(). 90 degrees turns (1, 0) onto (0, 1), which
// is clockwise where y points down.
Affine Rotation(double degrees) {
  const double radians = degrees * boost::math::constants::degree<double>();
  const double cosine = std::cos(radians), sine = std::sin(radians);
  return Affine{cosine, sine, -sine, cosine, 0, 0};
}

double TangentOf(double degrees) {
  return std::tan(degrees * boost::math::constants::degree<double>());
}

Affine Move(double x, double y) {
  return Affine{1, 0, 0, 1, x, y};
}

// One function of the list multiplied into it; false for an unknown name or a wrong count of
// arguments. The products come in the order SVG defines them, one function at a time.
bool ApplyFunction(std::string_view name, const Arguments& arguments, Affine& list) {
  const double* v = arguments.values;
  const std::size_t n = arguments.count;
  const auto is = [&](const char* word) { return EqualsIgnoringCase(name, word); };
  // rotate(90, 10, 0) takes the point (20, 0) to (10, 0), then (0, 10), then (10, 10).
  if (is("rotate") && n == 3) {
    // About (cx, cy): there, turned, and back.
    for (const Affine& step : {Move(v[1], v[2]), Rotation(v[0]), Move(-v[1], -v[2])})
      list = step.Then(list);
    return true;
  }
  Affine map;
  // A missing second argument means no shift in y for translate and no slant in y for skew, but
  // for scale it repeats the first, so scale(2) doubles both axes.
  if (is("matrix") && n == 6)
    map = Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
  else if (is("translate") && (n == 1 || n == 2))
    map = Move(v[0], n == 2 ? v[1] : 0);
  else if (is("translatex") && n == 1)
    map = Move(v[0], 0);
  else if (is("translatey") && n == 1)
    map = Move(0, v[0]);
  else if (is("scale") && (n == 1 || n == 2))
    map = Affine{v[0], 0, 0, n == 2 ? v[1] : v[0], 0, 0};
  else if (is("scalex") && n == 1)
    map = Affine{v[0], 0, 0, 1, 0, 0};
  else if (is("scaley") && n == 1)
    map = Affine{1, 0, 0, v[0], 0, 0};
  else if (is("rotate") && n == 1)
    map = Rotation(v[0]);
  else if (is("skewx") && n == 1)
    map = Affine{1, 0, TangentOf(v[0]), 1, 0, 0};
  else if (is("skewy") && n == 1)
    map = Affine{1, TangentOf(v[0]), 0, 1, 0, 0};
  else if (is("skew") && (n == 1 || n == 2))
    map = Affine{1, n == 2 ? TangentOf(v[1]) : 0, TangentOf(v[0]), 1, 0, 0};
  else
    return false;
  // The new map acts on points before those already in the list: "translate(10) scale(2)" takes x
  // = 3 to 6 and then to 16. Swapping the two would reverse the list.
  list = map.Then(list);
  return true;
}

// What each argument of a function may carry as its unit.
void ArgumentKinds(std::string_view name, ArgumentKind (&kinds)[kMaxArguments]) {
  // An unknown name keeps plain numbers throughout and is refused later by ApplyFunction.
  for (ArgumentKind& kind : kinds) kind = ArgumentKind::kNumber;
  if (EqualsIgnoringCase(name, "translate") || EqualsIgnoringCase(name, "translatex") ||
      EqualsIgnoringCase(name, "translatey")) {
    kinds[0] = kinds[1] = ArgumentKind::kLength;
  } else if (EqualsIgnoringCase(name, "rotate") || EqualsIgnoringCase(name, "skewx") ||
             EqualsIgnoringCase(name, "skewy") || EqualsIgnoringCase(name, "skew")) {
    kinds[0] = ArgumentKind::kAngle;
    if (EqualsIgnoringCase(name, "skew")) kinds[1] = ArgumentKind::kAngle;
    // The angle is followed by the centre of the turn, which is a pair of lengths.
    if (EqualsIgnoringCase(name, "rotate")) kinds[1] = kinds[2] = ArgumentKind::kLength;
  }
}

}  // namespace

bool ParseTransform(std::string_view text, Affine& transform) {
  text = TrimCssSpaces(text);
  if (EqualsIgnoringCase(text, "none")) {
    transform = Affine{};
    return true;
  }
  Affine list;
  bool sawComma = false;
  while (!text.empty()) {
    std::size_t nameLength = 0;
    // The name ends at a blank as well as at the bracket, so "rotate (45)" is read like
    // "rotate(45)".
    while (nameLength < text.size() && text[nameLength] != '(' && !IsCssSpace(text[nameLength]))
      ++nameLength;
    const std::string_view name = text.substr(0, nameLength);
    text = TrimCssSpaces(text.substr(nameLength));
    if (name.empty() || text.empty() || text.front() != '(') return false;
    text.remove_prefix(1);
    ArgumentKind kinds[kMaxArguments];
    ArgumentKinds(name, kinds);
    Arguments arguments;
    if (!ScanArguments(text, kinds, arguments) || !ApplyFunction(name, arguments, list))
      return false;
    SkipSeparators(text, sawComma);
    // Functions may be separated by a comma, but one after the last function refuses the list.
    if (sawComma && text.empty()) return false;
  }
  transform = list;
  return true;
}

}  // namespace korvane
