#include "output/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvane {

namespace {

constexpr int kSignificantDigits = 6;
constexpr std::size_t kExponentDigits = 3;
// The six digits as an integer lie in [kLowestDigits, kBeyondDigits).
constexpr double kLowestDigits = 100000.0;
constexpr double kBeyondDigits = 1000000.0;
// Powers of ten up to this are exact doubles, so scaling by one rounds only once.
constexpr int kLargestExactPower = 22;
// A scaled value below 10^6 carries an error of at most 10^6 · 2^-53 ≈ 1.1e-10 from its one
// rounding; a fraction farther than this from one half rounds as the exact value does.
constexpr double kTieMargin = 1e-9;
// %g switches to the exponent form below 10^-4 and from 10^precision on.
constexpr int kLowestFixedExponent = -4;

// Every entry is exact: 10^22 is the largest power of ten a double holds exactly.
constexpr double kPowersOfTen[kLargestExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kLog10Of2 = 0.30102999566398119521;

double PowerOfTen(int exponent) {
  return kPowersOfTen[exponent];
}

// The magnitude scaled so that six digits lie before the point, for a guessed decimal
// exponent; one rounding in either direction.
double ScaleToSixDigits(double magnitude, int exponent) {
  const int shift = kSignificantDigits - 1 - exponent;
  return shift >= 0 ? magnitude * PowerOfTen(shift) : magnitude / PowerOfTen(-shift);
}

// The six significant digits of a positive magnitude, rounded to nearest as printf rounds
// the exact binary value, and its decimal exponent after rounding. False when double
// arithmetic cannot decide: near a rounding tie, near a power of ten, or out of the range
// where the scaling is exact.
bool RoundToSixDigits(double magnitude, std::int64_t& digits, int& exponent) {
  exponent = GuessDecimalExponent(magnitude);
  double scaled = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int shift = kSignificantDigits - 1 - exponent;
    if (shift > kLargestExactPower || -shift > kLargestExactPower) return false;
    scaled = ScaleToSixDigits(magnitude, exponent);
    if (scaled < kLowestDigits - 0.5)
      --exponent;  // the guess is never too high; rounding in the scaling might say so
    else if (scaled >= kBeyondDigits)
      ++exponent;  // the guess was one too low
    else
      break;
  }
  if (!(scaled >= kLowestDigits - 0.5 && scaled < kBeyondDigits)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // Only a tie is in doubt: near a whole number, both sides round to it.
  if (std::fabs(fraction - 0.5) < kTieMargin) return false;
  digits = static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  if (digits < static_cast<std::int64_t>(kLowestDigits)) return false;
  if (digits == static_cast<std::int64_t>(kBeyondDigits)) {  // 999999.7 becomes 1e+06
    digits /= 10;
    ++exponent;
  }
  return true;
}

// Coordinates the converter computed are whole numbers of fixed-point units, n / 10^5, and
// their six digits come from n itself: the double is the one nearest n · 10^-5, so it lies
// less than a unit of n away from it and rounds as n does, wherever n is not exactly halfway
// between two six-digit numbers.
constexpr double kUnitsPerValue = 100000.0;
constexpr int kUnitDigits = 5;
// Below this n is an exact double, and half a unit in the last place of the value (at most
// 2^-20 near 10^10) is far less than one unit of n.
constexpr std::int64_t kLargestFixedUnits = 1000000000000000;  // 10^15

constexpr std::int64_t kIntegerPowers[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000};

// For units from 1 to below 10^15. Every written and rounded coordinate asks: the bit length
// gives the count or one less (bits · log10 2, from 1233 / 4096), one comparison which.
int DigitCount(std::int64_t units) {
  const int bits = 64 - __builtin_clzll(static_cast<unsigned long long>(units));
  const int guess = (bits * 1233) >> 12;
  return guess + (units >= kIntegerPowers[guess] ? 1 : 0);
}

template <int kPower>
std::int64_t DivideBy(std::int64_t units) {
  return units / kIntegerPowers[kPower];
}

// units / 10^power for a power from 1 to 9 (units up to 10^15 have up to 15 digits), each by a
// constant that the compiler turns into a multiplication: a division by a variable takes
// several times as long, and every rounded coordinate asks for one.
std::int64_t DivideByPowerOfTen(std::int64_t units, int power) {
  switch (power) {
    case 1:
      return DivideBy<1>(units);
    case 2:
      return DivideBy<2>(units);
    case 3:
      return DivideBy<3>(units);
    case 4:
      return DivideBy<4>(units);
    case 5:
      return DivideBy<5>(units);
    case 6:
      return DivideBy<6>(units);
    case 7:
      return DivideBy<7>(units);
    case 8:
      return DivideBy<8>(units);
    case 9:
      return DivideBy<9>(units);
    default:
      return units / kIntegerPowers[power];
  }
}

// The six digits and decimal exponent of a value that is n / 10^5 for a whole n; false for
// any other value, for zero, and where n lies exactly halfway, which only the value's exact
// binary expansion decides.
bool RoundFixedUnits(double magnitude, std::int64_t& digits, int& exponent) {
  const double scaled = magnitude * kUnitsPerValue;
  if (!(scaled >= 0.5 && scaled < static_cast<double>(kLargestFixedUnits))) return false;
  const auto units = static_cast<std::int64_t>(scaled + 0.5);
  if (static_cast<double>(units) / kUnitsPerValue != magnitude) return false;
  const int count = DigitCount(units);
  exponent = count - 1 - kUnitDigits;
  if (count <= kSignificantDigits) {
    digits = units * kIntegerPowers[kSignificantDigits - count];
    return true;
  }
  const std::int64_t step = kIntegerPowers[count - kSignificantDigits];
  const std::int64_t whole = DivideByPowerOfTen(units, count - kSignificantDigits);
  const std::int64_t rest = units - whole * step;
  if (2 * rest == step) return false;
  digits = whole + (2 * rest > step ? 1 : 0);
  if (digits == static_cast<std::int64_t>(kBeyondDigits)) {
    digits /= 10;
    ++exponent;
  }
  return true;
}

// Drops the zeros at the end of a fraction, and its point if nothing is left.
std::size_t TrimFraction(const char* text, std::size_t length) {
  while (text[length - 1] == '0') --length;
  if (text[length - 1] == '.') --length;
  return length;
}

std::size_t WriteExponent(int exponent, char* out) {
  std::size_t length = 0;
  out[length++] = 'e';
  out[length++] = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const std::size_t count = static_cast<std::size_t>(end - digits);
  for (std::size_t k = count; k < kExponentDigits; ++k) out[length++] = '0';
  std::memcpy(out + length, digits, count);
  return length + count;
}

// The %g text of digits · 10^(exponent - 5), from its six digits.
std::size_t WriteSixDigits(std::int64_t digits, int exponent, char* out) {
  char six[kSignificantDigits];
  for (int k = kSignificantDigits - 1; k >= 0; --k, digits /= 10)
    six[k] = static_cast<char>('0' + digits % 10);
  std::size_t length = 0;
  if (exponent < kLowestFixedExponent || exponent >= kSignificantDigits) {
    out[length++] = six[0];
    out[length++] = '.';
    std::memcpy(out + length, six + 1, kSignificantDigits - 1);
    length = TrimFraction(out, length + kSignificantDigits - 1);
    return length + WriteExponent(exponent, out + length);
  }
  if (exponent < 0) {
    out[length++] = '0';
    out[length++] = '.';
    for (int k = -1; k > exponent; --k) out[length++] = '0';
    std::memcpy(out + length, six, kSignificantDigits);
    return TrimFraction(out, length + kSignificantDigits);
  }
  const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
  std::memcpy(out, six, integerDigits);
  length = integerDigits;
  if (integerDigits == kSignificantDigits) return length;
  out[length++] = '.';
  std::memcpy(out + length, six + integerDigits, kSignificantDigits - integerDigits);
  return TrimFraction(out, length + kSignificantDigits - integerDigits);
}

// Pads the exponent that starts after 'e' and its sign to kExponentDigits digits.
std::size_t WidenExponent(char* text, std::size_t length) {
  char* exponentMark = static_cast<char*>(std::memchr(text, 'e', length));
  if (exponentMark == nullptr) return length;
  char* digits = exponentMark + 2;  // past 'e' and the sign
  const std::size_t digitCount = static_cast<std::size_t>(text + length - digits);
  if (digitCount >= kExponentDigits) return length;
  const std::size_t padding = kExponentDigits - digitCount;
  std::memmove(digits + padding, digits, digitCount);
  std::memset(digits, '0', padding);
  return length + padding;
}

// The value's six digits and decimal exponent where one scaling settles them; false for ties,
// zero, extremes and NaN, which take the library's formatting.
bool SixDigitsOf(double value, std::int64_t& digits, int& exponent) {
  const double magnitude = std::fabs(value);
  return RoundFixedUnits(magnitude, digits, exponent) ||
         (std::isfinite(value) && magnitude > 0 && RoundToSixDigits(magnitude, digits, exponent));
}

}  // namespace

int GuessDecimalExponent(double magnitude) {
  int binaryExponent = 0;
  std::frexp(magnitude, &binaryExponent);
  return static_cast<int>(std::floor((binaryExponent - 1) * kLog10Of2));
}

std::size_t FormatNumber(double value, char* out) {
  // Most coordinates are decided by one scaling in double arithmetic; the rest (ties, zero,
  // extremes, NaN) go to to_chars, which is specified to give exactly what printf's %.6g
  // gives, without printf's locale lookups and parsing. Both dominate on large drawings
  // next to everything else the writer does.
  std::int64_t digits = 0;
  int exponent = 0;
  if (SixDigitsOf(value, digits, exponent)) {
    std::size_t length = 0;
    if (value < 0) out[length++] = '-';
    return length + WriteSixDigits(digits, exponent, out + length);
  }
  const auto result = std::to_chars(out, out + kMaxNumberText, value, std::chars_format::general,
                                    kSignificantDigits);
  return WidenExponent(out, static_cast<std::size_t>(result.ptr - out));
}

double WrittenValue(double value) {
  // Six digits and a power of ten up to 10^22 are exact doubles, so one multiplication or
  // division rounds once, to the double nearest the written number, as a reader rounds it.
  std::int64_t digits = 0;
  int exponent = 0;
  if (SixDigitsOf(value, digits, exponent)) {
    const int shift = exponent - (kSignificantDigits - 1);
    if (shift >= -kLargestExactPower && shift <= kLargestExactPower) {
      const double six = static_cast<double>(digits);
      const double read = shift >= 0 ? six * PowerOfTen(shift) : six / PowerOfTen(-shift);
      return value < 0 ? -read : read;
    }
  }
  char text[kMaxNumberText];
  const std::size_t length = FormatNumber(value, text);
  double read = value;
  std::from_chars(text, text + length, read);
  return read;
}

}  // namespace korvane
