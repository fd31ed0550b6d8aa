// Path data in the compact dialect: all twenty command letters, straight edges only, and only
// sub-paths closed with Z or z kept.
#pragma once

#include "drawing/point_types.h"

namespace korvane {

enum class PathDataFailure {
  kNone,
  // A character where a command letter belongs, a missing argument or a wrong argument count.
  kSyntax,
  // A point with no fixed-point form (not finite, or beyond the clipping library's range).
  kOutOfRange,
};

// Appends the closed sub-paths to `outline` in the order they were closed. On false the
// outline's contents are meaningless: one error anywhere drops the whole path.
bool InterpretPathData(const char* data, FixedOutline& outline);
bool InterpretPathData(const char* data, FixedOutline& outline, PathDataFailure& failure);

}  // namespace korvane
