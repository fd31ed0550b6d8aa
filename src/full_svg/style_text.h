// Small pieces of CSS text handling shared by the style sheet, declaration and value readers.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Space, tab, line feed, carriage return and form feed: CSS white space.
bool IsCssSpace(char character);
std::string_view TrimCssSpaces(std::string_view text);
// The next word of a list separated by CSS white space, value moved past it; empty once none
// is left.
std::string_view NextCssWord(std::string_view& value);
std::string LowerAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCaseWord);

// A CSS number ("+.5", "-1e3", "7"): moves text past it on success, leaves it on failure.
// Values beyond the double range are refused rather than made infinite.
bool ScanCssNumber(std::string_view& text, double& number);

}  // namespace korvane
