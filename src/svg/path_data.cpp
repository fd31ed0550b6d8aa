#include "svg/path_data.h"

#include <cctype>
#include <vector>

#include "svg/number_scanner.h"

namespace korvane {

namespace {

// What one run of the interpreter carries from command to command.
struct PathState {
  // Relative coordinates are offset from it. A double, except after Z, where it is the closed
  // contour's first point brought back from fixed point.
  PointD currentPoint;
  // The sub-path being built; dropped unless a Z closes it.
  FixedContour currentContour;
  FixedOutline& closedContours;
};

// Keeps every `step`-th pair, starting with pair number `step`: the end points of curve
// segments whose control points are read and dropped.
bool KeepEndPoints(std::vector<PointD>& pairs, std::size_t step, std::vector<PointD>& newPoints) {
  if (pairs.size() % step != 0) return false;
  for (std::size_t i = step - 1; i < pairs.size(); i += step) newPoints.push_back(pairs[i]);
  return true;
}

// H and V carry their own offset: each number of h or v moves on from the point the number
// before it reached, and the other coordinate stays the current one.
bool ReadLineCoordinates(char letter, const char*& cursor, PointD current,
                         std::vector<PointD>& newPoints) {
  std::vector<double> numbers;
  if (!ScanNumberList(cursor, numbers)) return false;
  const bool relative = std::islower(static_cast<unsigned char>(letter)) != 0;
  const bool horizontal = letter == 'H' || letter == 'h';
  for (double number : numbers) {
    if (horizontal) {
      current.x = relative ? number + current.x : number;
    } else {
      current.y = relative ? number + current.y : number;
    }
    newPoints.push_back(current);
  }
  return true;
}

// Of each group of seven arc numbers (radii, rotation, two flags, end point) only the end point.
bool ReadArcEndPoints(const char*& cursor, std::vector<PointD>& newPoints) {
  constexpr std::size_t kArcNumbers = 7;
  std::vector<double> numbers;
  if (!ScanNumberList(cursor, numbers) || numbers.size() % kArcNumbers != 0) return false;
  for (std::size_t i = 0; i < numbers.size(); i += kArcNumbers) {
    newPoints.push_back(PointD{numbers[i + 5], numbers[i + 6]});
  }
  return true;
}

// Reads the arguments of every letter but Z directly after it and gives the command's new
// points before any relative offset. False for an unknown letter or arguments that break the
// letter's count rule.
bool ReadCommandPoints(char letter, const char*& cursor, PointD current,
                       std::vector<PointD>& newPoints) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper == 'H' || upper == 'V') return ReadLineCoordinates(letter, cursor, current, newPoints);
  if (upper == 'A') return ReadArcEndPoints(cursor, newPoints);
  std::vector<PointD> pairs;
  switch (upper) {
    case 'M':
    case 'L':
    case 'T':
      if (!ScanPointList(cursor, pairs)) return false;
      newPoints = std::move(pairs);
      return true;
    case 'C':
      return ScanPointList(cursor, pairs) && KeepEndPoints(pairs, 3, newPoints);
    case 'S':
    case 'Q':
      return ScanPointList(cursor, pairs) && KeepEndPoints(pairs, 2, newPoints);
    default:
      return false;
  }
}

// Z: the contour goes to the result without a repeated first point (only the one last point
// is removed), and the current point carries the fixed-point quantisation of that first point.
void CloseContour(PathState& state) {
  FixedContour& contour = state.currentContour;
  if (contour.empty()) return;
  const FixedPoint first = contour.front();
  if (contour.back() == first) contour.pop_back();
  state.closedContours.push_back(std::move(contour));
  contour.clear();
  state.currentPoint = ToPointD(first);
}

// Each new point of a relative command is offset from the end of the segment before it, as
// every SVG viewer reads "l10,0 10,0": two steps of 10. The control points that were dropped
// share their segment's start, so chaining the end points alone places every segment.
bool AppendCommandPoints(char letter, std::vector<PointD>& newPoints, PathState& state) {
  const bool relative = std::islower(static_cast<unsigned char>(letter)) != 0;
  if (relative && letter != 'h' && letter != 'v') {
    PointD segmentStart = state.currentPoint;
    for (PointD& point : newPoints) {
      point.x += segmentStart.x;
      point.y += segmentStart.y;
      segmentStart = point;
    }
  }
  for (const PointD& point : newPoints) {
    if (!HasFixedForm(point)) return false;
  }
  if (letter == 'M' || letter == 'm') state.currentContour.clear();
  for (const PointD& point : newPoints) state.currentContour.push_back(ToFixed(point));
  state.currentPoint = newPoints.back();
  return true;
}

}  // namespace

bool InterpretPathData(const char* data, FixedOutline& outline) {
  PathDataFailure failure = PathDataFailure::kNone;
  return InterpretPathData(data, outline, failure);
}

bool InterpretPathData(const char* data, FixedOutline& outline, PathDataFailure& failure) {
  PathState state{PointD{0.0, 0.0}, FixedContour{}, outline};
  const char* cursor = data;
  failure = PathDataFailure::kNone;
  while (true) {
    SkipSpaces(cursor);
    if (*cursor == '\0') break;
    const char letter = *cursor++;
    if (letter == 'Z' || letter == 'z') {
      CloseContour(state);
      continue;
    }
    std::vector<PointD> newPoints;
    if (!ReadCommandPoints(letter, cursor, state.currentPoint, newPoints)) {
      failure = PathDataFailure::kSyntax;
      return false;
    }
    if (!AppendCommandPoints(letter, newPoints, state)) {
      failure = PathDataFailure::kOutOfRange;
      return false;
    }
  }
  // A sub-path left open is dropped with the state.
  return true;
}

}  // namespace korvane
