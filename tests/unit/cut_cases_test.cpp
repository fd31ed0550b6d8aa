// The cut and removal cases of tests/fixtures/geometry/cut_cases.txt, one test for all: each
// case is a few shapes, an operation, and the area and count it must give, so that a new
// regression is a few lines of data. The file says how to write a case.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/outline_pieces.h"
#include "geometry/removal_cells.h"
#include "support/outline_measures.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct CutCase {
  std::string name;
  int line = 0;
  std::vector<std::string> operation;  // its words
  std::vector<FixedOutline> shapes;
  double area = 0, allowance = 0;
  std::size_t count = 0;
};

FixedPoint OnGrid(double x, double y) {
  return FixedPoint(std::llround(x * kFixedScale), std::llround(y * kFixedScale));
}

// One contour from its words: rect, ring, star or polygon (see the file).
bool ReadContour(std::istringstream& words, FixedContour& contour) {
  std::string kind;
  if (!(words >> kind)) return false;
  const bool reversed = kind[0] == '-';
  if (reversed) kind.erase(0, 1);
  if (kind == "rect") {
    double x, y, width, height;
    if (!(words >> x >> y >> width >> height)) return false;
    contour = {OnGrid(x, y), OnGrid(x + width, y), OnGrid(x + width, y + height),
               OnGrid(x, y + height)};
  } else if (kind == "ring") {
    double x, y, outer, inner;
    int points, turns;
    if (!(words >> x >> y >> outer >> inner >> points >> turns)) return false;
    for (int k = 0; k < points * turns; ++k) {
      const double angle = 2 * kPi * k / points, radius = k % 2 == 0 ? outer : inner;
      contour.push_back(OnGrid(x + radius * std::cos(angle), y + radius * std::sin(angle)));
    }
  } else if (kind == "star") {
    double x, y, radius;
    int points;
    if (!(words >> x >> y >> radius >> points)) return false;
    for (int k = 0; k < points; ++k) {
      const double angle = 2 * kPi * k * (points / 2) / points;
      contour.push_back(OnGrid(x + radius * std::cos(angle), y + radius * std::sin(angle)));
    }
  } else if (kind == "polygon") {
    double x, y;
    char comma;
    while (words >> x >> comma >> y) contour.push_back(OnGrid(x, y));
    words.clear();
  } else {
    return false;
  }
  if (reversed) std::reverse(contour.begin(), contour.end());
  return contour.size() >= 3;
}

// A shape's contours, separated by ";".
bool ReadShape(const std::string& text, FixedOutline& shape) {
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, ';');) {
    std::istringstream words(part);
    FixedContour contour;
    if (!ReadContour(words, contour)) return false;
    shape.push_back(std::move(contour));
  }
  return !shape.empty();
}

std::vector<CutCase> ReadCases(const std::string& path) {
  std::vector<CutCase> cases;
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::string rest;
    std::getline(words, rest);
    if (key == "case") {
      cases.emplace_back().name = rest.substr(rest.find_first_not_of(' '));
      cases.back().line = number;
      continue;
    }
    EXPECT_FALSE(cases.empty()) << "line " << number << " before any case";
    if (cases.empty()) continue;
    CutCase& c = cases.back();
    std::istringstream values(rest);
    bool read = true;
    if (key == "cut") {
      for (std::string word; values >> word;) c.operation.push_back(word);
      read = !c.operation.empty();
    } else if (key == "shape") {
      read = ReadShape(rest, c.shapes.emplace_back());
    } else if (key == "area") {
      read = static_cast<bool>(values >> c.area >> c.allowance);
    } else if (key == "count") {
      read = static_cast<bool>(values >> c.count);
    } else {
      read = false;
    }
    EXPECT_TRUE(read) << path << ":" << number << ": " << line;
  }
  return cases;
}

// The area the rule fills, in square drawing units.
double FilledArea(const FixedOutline& outline, ClipperLib::PolyFillType rule) {
  return test::FilledArea(outline, rule) / (kFixedScale * kFixedScale);
}

struct Outcome {
  double area = 0;
  std::size_t count = 0;
};

// cut pieces parity|windings MAX: the pieces' areas by the rule they keep, and how many.
Outcome CutPieces(const CutCase& c) {
  const bool windings = c.operation.at(1) == "windings";
  std::vector<FixedOutline> pieces;
  CutIntoPieces(c.shapes.at(0), pieces,
                windings ? PieceRule::kKeepWindings : PieceRule::kKeepParity,
                std::stoul(c.operation.at(2)));
  Outcome outcome{0, pieces.size()};
  for (const FixedOutline& piece : pieces)
    outcome.area += FilledArea(piece, windings ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd);
  return outcome;
}

// cut cells: every part's nonzero area, and how many cells.
Outcome CutCells(const CutCase& c) {
  const std::vector<RemovalCell> cells = CutIntoRemovalCells(c.shapes, 1);
  Outcome outcome{0, cells.size()};
  for (const RemovalCell& cell : cells)
    for (const FixedOutline& part : cell.parts)
      outcome.area += FilledArea(part, ClipperLib::pftNonZero);
  return outcome;
}

// cut removal: what the later shapes leave of the first, by the odd rule the triangulation
// fills, and its contours.
Outcome RemoveHidden(const CutCase& c) {
  SvgLoader drawing;
  TiXmlElement element("path");
  element.SetAttribute("fill", "#405060");
  for (const FixedOutline& shape : c.shapes) drawing.AddShape(shape, element);
  RemoveHiddenAreas(drawing, 1);
  FixedOutline visible;
  OutlineToFixed(drawing.shapes.at(0).outline, visible);
  return Outcome{FilledArea(visible, ClipperLib::pftEvenOdd), visible.size()};
}

TEST(CutCases, EachGivesItsAreaAndCount) {
  const std::vector<CutCase> cases =
      ReadCases(std::string(KORVANE_FIXTURE_DIR) + "/geometry/cut_cases.txt");
  EXPECT_FALSE(cases.empty());
  for (const CutCase& c : cases) {
    const std::string where = "line " + std::to_string(c.line) + ", " + c.name;
    ASSERT_FALSE(c.operation.empty() || c.shapes.empty()) << where;
    const std::string& kind = c.operation[0];
    ASSERT_TRUE(kind == "pieces" || kind == "cells" || kind == "removal") << where;
    const Outcome outcome = kind == "pieces"  ? CutPieces(c)
                            : kind == "cells" ? CutCells(c)
                                              : RemoveHidden(c);
    EXPECT_NEAR(outcome.area, c.area, c.allowance) << where;
    EXPECT_EQ(outcome.count, c.count) << where;
  }
}

}  // namespace
}  // namespace korvane
