// The colour grammars of SVG and CSS. SVG++'s colour grammar stops at SVG 1.1 (no alpha,
// no hsl(), no transparent, no clamping of rgb(300,0,0), integers only), so only its table
// of the 147 colour names is taken over.
#include "full_svg/colour_syntax.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "full_svg/style_text.h"

namespace korvane {

namespace {

struct NamedColour {
  const char* name;
  std::uint8_t red, green, blue;
};

// The macro turns each entry of the included list into a row, its name made a string.
// ParseNamedColour compares lower-cased text with these rows, so a name added here must be in
// lower case.
constexpr NamedColour kNamedColours[] = {
#define SVGPP_ON(name, red, green, blue) {#name, red, green, blue},
#include <svgpp/detail/dict/enumerate_colors.inc>
#undef SVGPP_ON
    // CSS Color 4 added one name after SVG's list; renderers know it.
    {"rebeccapurple", 102, 51, 153},
};

constexpr int kMaxComponents = 4;

// Clamping comes before the conversion, since a value outside 0 to 255 would wrap in a byte: 300
// gives 255, -5 gives 0, and 127.5 rounds up to 128.
std::uint8_t ClampToByte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

// #rgb, #rgba, #rrggbb, #rrggbbaa: a short form doubles each digit.
bool ParseHexColour(std::string_view digits, Rgb& colour, double& alpha) {
  const std::size_t count = digits.size();
  if (count != 3 && count != 4 && count != 6 && count != 8) return false;
  // Alpha starts at 255, so the forms with three channels come out opaque.
  int channels[4] = {0, 0, 0, 255};
  const std::size_t width = count <= 4 ? 1 : 2;
  for (std::size_t channel = 0; channel * width < count; ++channel) {
    int value = 0;
    for (std::size_t digit = 0; digit < width; ++digit) {
      const int digitValue = HexDigitValue(digits[channel * width + digit]);
      if (digitValue < 0) return false;
      value = value * 16 + digitValue;
    }
    // Multiplying by 17 is the same as writing the digit twice: f is 15 * 17 = 255, and 8 is 136,
    // or hexadecimal 88.
    channels[channel] = width == 1 ? value * 17 : value;
  }
  colour = Rgb{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
               static_cast<std::uint8_t>(channels[2])};
  alpha = channels[3] / 255.0;
  return true;
}

struct Component {
  double value = 0;
  std::string unit;  // lower case: "", "%", "deg", ...
};

// The arguments of rgb(), hsl() and their alpha forms, separated by commas, by blanks, or by
// blanks with a '/' before the alpha. Three or four components.
bool ScanComponents(std::string_view arguments, Component (&components)[kMaxComponents],
                    int& count) {
  // Each round takes one number, its unit and at most one separator off the front of the view,
  // until nothing is left. "120 50% 25% / 0.5" gives four components with the units "", "%", "%"
  // and "".
  count = 0;
  arguments = TrimCssSpaces(arguments);
  while (!arguments.empty()) {
    // A fifth component is refused here, before it could be written past the end of the array.
    if (count == kMaxComponents) return false;
    Component& component = components[count++];
    if (!ScanCssNumber(arguments, component.value)) return false;
    std::size_t unitLength = 0;
    while (unitLength < arguments.size() &&
           (arguments[unitLength] == '%' ||
            std::isalpha(static_cast<unsigned char>(arguments[unitLength]))))
      ++unitLength;
    component.unit = LowerAscii(arguments.substr(0, unitLength));
    arguments = TrimCssSpaces(arguments.substr(unitLength));
    if (!arguments.empty() && (arguments.front() == ',' || arguments.front() == '/')) {
      // A separator must be followed by another component, so "1,2,3," fails instead of passing as
      // three.
      arguments = TrimCssSpaces(arguments.substr(1));
      if (arguments.empty()) return false;
    }
  }
  return count >= 3;
}

// Reads 50% and 0.5 as the same alpha and clamps what lies outside 0 to 1; a unit other than the
// percent sign is an error.
bool AlphaOf(const Component& component, double& alpha) {
  if (component.unit == "%")
    alpha = component.value / 100;
  else if (component.unit.empty())
    alpha = component.value;
  else
    return false;
  alpha = std::clamp(alpha, 0.0, 1.0);
  return true;
}

bool RgbFromComponents(const Component (&components)[kMaxComponents], int count, Rgb& colour,
                       double& alpha) {
  std::uint8_t channels[3];
  for (int channel = 0; channel < 3; ++channel) {
    const Component& component = components[channel];
    // CSS takes the three channels all in numbers or all in percentages, never mixed.
    if (component.unit != components[0].unit) return false;
    if (component.unit == "%")
      channels[channel] = ClampToByte(component.value * 255 / 100);
    else if (component.unit.empty())
      channels[channel] = ClampToByte(component.value);
    else
      return false;
  }
  colour = Rgb{channels[0], channels[1], channels[2]};
  alpha = 1;
  // A missing fourth component leaves the colour opaque; one that is present but has a wrong unit
  // fails the whole colour.
  return count < 4 || AlphaOf(components[3], alpha);
}

bool HueInDegrees(const Component& component, double& degrees) {
  constexpr double kPi = 3.14159265358979323846;
  if (component.unit.empty() || component.unit == "deg")
    degrees = component.value;
  else if (component.unit == "rad")
    degrees = component.value * 180 / kPi;
  else if (component.unit == "grad")
    degrees = component.value * 0.9;
  else if (component.unit == "turn")
    degrees = component.value * 360;
  else
    return false;
  // fmod keeps the sign of its input, so a negative remainder needs another full turn: -90 becomes
  // 270, as does -450.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360;
  return true;
}

// Hue is in turns here, and callers shift it by at most a third, so one wrap each way is enough.
// Over a turn the channel climbs from low to high in the first sixth, stays high up to a half,
// falls back by two thirds and then stays low.
double HueToChannel(double low, double high, double hue) {
  if (hue < 0) hue += 1;
  if (hue > 1) hue -= 1;
  if (hue * 6 < 1) return low + (high - low) * hue * 6;
  if (hue * 2 < 1) return high;
  if (hue * 3 < 2) return low + (high - low) * (2.0 / 3 - hue) * 6;
  return low;
}

bool HslFromComponents(const Component (&components)[kMaxComponents], int count, Rgb& colour,
                       double& alpha) {
  double hue = 0;
  if (!HueInDegrees(components[0], hue)) return false;
  // Saturation and lightness may be written with or without the percent sign; 50 and 50% mean the
  // same.
  for (int index = 1; index < 3; ++index)
    if (components[index].unit != "%" && !components[index].unit.empty()) return false;
  const double saturation = std::clamp(components[1].value / 100, 0.0, 1.0);
  const double lightness = std::clamp(components[2].value / 100, 0.0, 1.0);
  // Low and high lie evenly around the lightness, their sum being twice its value. For hsl(0,
  // 100%, 25%) high is 0.5 and low is 0, which gives red 128 and no green or blue. With zero
  // saturation the two are equal and the result is a grey.
  const double high = lightness <= 0.5 ? lightness * (saturation + 1)
                                       : lightness + saturation - lightness * saturation;
  const double low = lightness * 2 - high;
  hue /= 360;
  // Red, green and blue read the same curve a third of a turn apart. At 120 degrees with full
  // saturation and half lightness, green reads it at 1/3 and gets 255, while red at 2/3 and blue
  // at 0 get 0.
  colour = Rgb{ClampToByte(HueToChannel(low, high, hue + 1.0 / 3) * 255),
               ClampToByte(HueToChannel(low, high, hue) * 255),
               ClampToByte(HueToChannel(low, high, hue - 1.0 / 3) * 255)};
  alpha = 1;
  return count < 4 || AlphaOf(components[3], alpha);
}

bool ParseFunctionalColour(std::string_view text, Rgb& colour, double& alpha) {
  const std::size_t open = text.find('(');
  // The closing bracket must be the last character. Since it then lies after the opening one, the
  // length computed below cannot wrap, and for "rgb()" it is 0.
  if (open == std::string_view::npos || text.back() != ')') return false;
  const std::string name = LowerAscii(TrimCssSpaces(text.substr(0, open)));
  Component components[kMaxComponents];
  int count = 0;
  if (!ScanComponents(text.substr(open + 1, text.size() - open - 2), components, count))
    return false;
  // Both spellings of each function take three or four components, so rgb() may carry an alpha and
  // rgba() may omit it.
  if (name == "rgb" || name == "rgba") return RgbFromComponents(components, count, colour, alpha);
  if (name == "hsl" || name == "hsla") return HslFromComponents(components, count, colour, alpha);
  return false;
}

bool ParseNamedColour(std::string_view text, Rgb& colour, double& alpha) {
  const std::string name = LowerAscii(text);
  alpha = 1;
  if (name == "transparent") {
    colour = Rgb{};
    alpha = 0;
    return true;
  }
  for (const NamedColour& named : kNamedColours) {
    if (name == named.name) {
      colour = Rgb{named.red, named.green, named.blue};
      return true;
    }
  }
  return false;
}

}  // namespace

// The first character or an opening bracket decides the grammar: '#' for hexadecimal, a bracket
// for a function, otherwise a name. There is no second try with another grammar after a failure.
bool ParseColourText(std::string_view text, Rgb& colour, double& alpha) {
  const std::string_view trimmed = TrimCssSpaces(text);
  if (trimmed.empty()) return false;
  // Parsed aside, so that a colour that fails half way leaves the caller's untouched.
  Rgb parsed;
  double parsedAlpha = 1;
  bool valid = false;
  if (trimmed.front() == '#')
    valid = ParseHexColour(trimmed.substr(1), parsed, parsedAlpha);
  else if (trimmed.find('(') != std::string_view::npos)
    valid = ParseFunctionalColour(trimmed, parsed, parsedAlpha);
  else
    valid = ParseNamedColour(trimmed, parsed, parsedAlpha);
  if (!valid) return false;
  colour = parsed;
  alpha = parsedAlpha;
  return true;
}

bool ParseColour(const std::string& text, Rgb& colour, double& alpha) {
  return ParseColourText(text, colour, alpha);
}

// Drops the alpha, so a translucent colour is accepted like an opaque one, and "transparent" gives
// black.
bool ParseColour(const std::string& text, Rgb& colour) {
  double alpha = 1;
  return ParseColour(text, colour, alpha);
}

}  // namespace korvane
