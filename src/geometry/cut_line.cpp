#include "geometry/cut_line.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace korvane {

namespace {

// Rounds to the nearest integer, halves away from zero; the denominator is positive.
WideAlong RoundedQuotient(WideAlong numerator, WideAlong denominator) {
  WideAlong quotient = numerator / denominator;
  const WideAlong remainder = numerator % denominator;
  if (2 * (remainder < 0 ? -remainder : remainder) >= denominator)
    quotient += numerator < 0 ? -1 : 1;
  return quotient;
}

// Integers u, v with a u + b v = 1, for coprime a and b.
void BezoutPair(std::int64_t a, std::int64_t b, std::int64_t& u, std::int64_t& v) {
  std::int64_t oldR = a, r = b, oldU = 1, nextU = 0, oldV = 0, nextV = 1;
  while (r != 0) {
    const std::int64_t q = oldR / r;
    std::tie(oldR, r) = std::make_pair(r, oldR - q * r);
    std::tie(oldU, nextU) = std::make_pair(nextU, oldU - q * nextU);
    std::tie(oldV, nextV) = std::make_pair(nextV, oldV - q * nextV);
  }
  u = oldR < 0 ? -oldU : oldU;
  v = oldR < 0 ? -oldV : oldV;
}

// The grid point of the line nearest to where the edge from low to high meets it. The line's
// grid points are (x0 + s b, y0 - s a) for any integer s, from one of them: steps of
// |(a, b)| units along it.
FixedPoint GridPointOnLine(const CutLine& line, const FixedPoint& low, const FixedPoint& high) {
  const std::int64_t a = line.normalX, b = line.normalY;
  const WideAlong lowAlong = line.Along(low);
  const WideAlong rise = line.offset - lowAlong, run = line.Along(high) - lowAlong;
  std::int64_t u = 0, v = 0;
  BezoutPair(a, b, u, v);
  // From low, (u r, v r) reaches the line; the exact crossing is at t = r / run of the edge.
  const long double t = static_cast<long double>(rise) / static_cast<long double>(run);
  const long double towardX = t * static_cast<long double>(high.X - low.X) -
                              static_cast<long double>(u) * static_cast<long double>(rise);
  const long double towardY = t * static_cast<long double>(high.Y - low.Y) -
                              static_cast<long double>(v) * static_cast<long double>(rise);
  const WideAlong step =
      std::llround((static_cast<long double>(b) * towardX - static_cast<long double>(a) * towardY) /
                   static_cast<long double>(a * a + b * b));
  const WideAlong x = low.X + u * rise + step * b, y = low.Y + v * rise - step * a;
  return FixedPoint(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
}

}  // namespace

FixedPoint CrossingPoint(const CutLine& line, const FixedPoint& low, const FixedPoint& high) {
  const WideAlong lowAlong = line.Along(low), highAlong = line.Along(high);
  if (lowAlong == line.offset) return low;
  if (line.normalY == 0) {
    const WideAlong y =
        low.Y + RoundedQuotient((line.offset - low.X) * (high.Y - low.Y), high.X - low.X);
    return FixedPoint(static_cast<ClipperLib::cInt>(line.offset), static_cast<ClipperLib::cInt>(y));
  }
  if (line.normalX == 0) {
    const WideAlong x =
        low.X + RoundedQuotient((line.offset - low.Y) * (high.X - low.X), high.Y - low.Y);
    return FixedPoint(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(line.offset));
  }
  if (line.onGridPoints) return GridPointOnLine(line, low, high);
  const long double t = static_cast<long double>(line.offset - lowAlong) /
                        static_cast<long double>(highAlong - lowAlong);
  const auto between = [t](ClipperLib::cInt from, ClipperLib::cInt to) {
    const auto step = static_cast<ClipperLib::cInt>(
        std::llround(t * static_cast<long double>(static_cast<WideAlong>(to) - from)));
    return std::clamp<ClipperLib::cInt>(from + step, std::min(from, to), std::max(from, to));
  };
  return FixedPoint(between(low.X, high.X), between(low.Y, high.Y));
}

}  // namespace korvane
