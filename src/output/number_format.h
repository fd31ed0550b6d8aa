#pragma once

#include <cstddef>

namespace korvane {

// Longest text FormatNumber writes: "-1.23457e+308" and room to spare.
constexpr std::size_t kMaxNumberText = 32;

// Writes the value as the C library's "%g" does (six significant digits, C locale), except
// that an exponent always has at least three digits (1.23457e+006, 3e-005), the form stored
// LDraw files already use. Returns the number of characters written; no terminator.
std::size_t FormatNumber(double value, char* out);

// floor(log10(magnitude)) or one less, from the magnitude's binary exponent alone: the
// magnitude lies in [2^(b-1), 2^b), an interval narrower than a factor of ten.
int GuessDecimalExponent(double magnitude);

// The value a reader gets back from FormatNumber's text.
double WrittenValue(double value);

}  // namespace korvane
