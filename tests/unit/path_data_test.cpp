#include "svg/path_data.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

// Contours in drawing units, converted the way the interpreter converts every new point.
FixedOutline Fixed(const std::vector<std::vector<PointD>>& contours) {
  FixedOutline outline;
  for (const std::vector<PointD>& contour : contours) {
    FixedContour& fixed = outline.emplace_back();
    for (const PointD& point : contour) fixed.push_back(ToFixed(point));
  }
  return outline;
}

struct PathCase {
  const char* data;
  // The closed contours, in the order they were closed.
  std::vector<std::vector<PointD>> contours;
};

TEST(InterpretPathData, KeepsClosedSubPathsAsStraightEdges) {
  const std::vector<PointD> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<PointD> alongX = {{0, 0}, {10, 0}, {20, 0}};
  const PathCase cases[] = {
      {"M10,10L20,10L20,20Z", {{{10, 10}, {20, 10}, {20, 20}}}},
      // The repeated first point is removed, but only once.
      {"M0,0L10,0L10,10L0,0Z", {{{0, 0}, {10, 0}, {10, 10}}}},
      {"M0,0L0,0L0,0Z", {{{0, 0}, {0, 0}}}},
      // Open sub-paths are dropped, at the end or at the next M.
      {"M0,0L10,0L10,10", {}},
      {"M0,0L10,0L10,10ZM20,20L30,20L30,30z",
       {{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 20}, {30, 30}}}},
      {"M0,0L10,0L10,10 M20,20L30,20L30,30Z", {{{20, 20}, {30, 20}, {30, 30}}}},
      {"M0,0L1,1L2,0Z L5,5", {{{0, 0}, {1, 1}, {2, 0}}}},
      // A command after Z starts a new contour without the closed one's first point.
      {"M0,0L1,0L1,1ZL5,5L6,5Z", {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}}}},
      {"M0,0 L10,0L10,10Z", {{{0, 0}, {10, 0}, {10, 10}}}},
      {"\t\n M0,0\r\nL10,0 L10,10 Z \n", {{{0, 0}, {10, 0}, {10, 10}}}},
      // Each relative point is offset from the end of the segment before it, the first from
      // the current point before the command.
      {"m10,10l10,0l0,10z", {{{10, 10}, {20, 10}, {20, 20}}}},
      {"m10,10l10,0 0,10z", {{{10, 10}, {20, 10}, {20, 20}}}},
      {"m1,1 2,0 0,2z", {{{1, 1}, {3, 1}, {3, 3}}}},
      {"M5,5h10 20z", {{{5, 5}, {15, 5}, {35, 5}}}},
      {"M5,5v10 20z", {{{5, 5}, {5, 15}, {5, 35}}}},
      {"M5,5H10 20v1 2z", {{{5, 5}, {10, 5}, {20, 5}, {20, 6}, {20, 8}}}},
      {"M0,0H10V10H0Z", {square}},
      {"M0,0h10v10h-10z", {square}},
      {"m5.25 18.225 9.15-12.45h4.35L9.6 18.225H5.25z",
       {{{5.25, 18.225}, {14.4, 5.775}, {18.75, 5.775}, {9.6, 18.225}}}},
      {"m0,0c1,1 2,2 3,0 1,1 2,2 3,0 1,1 2,2 3,1z", {{{0, 0}, {3, 0}, {6, 0}, {9, 1}}}},
      {"m0,0s5,5 10,0 5,5 10,1z", {{{0, 0}, {10, 0}, {20, 1}}}},
      {"m0,0q5,5 10,0 5,5 10,1z", {{{0, 0}, {10, 0}, {20, 1}}}},
      {"m0,0t10,0 10,0 10,1z", {{{0, 0}, {10, 0}, {20, 0}, {30, 1}}}},
      {"m0,0a5,5 0 0 1 10,0 5,5 0 0 1 10,1z", {{{0, 0}, {10, 0}, {20, 1}}}},
      // Curves and arcs become one edge to each segment's end point.
      {"M0,0C1,1 2,2 3,0 4,1 5,1 6,0Z", {{{0, 0}, {3, 0}, {6, 0}}}},
      {"M0,0Q5,5 10,0T20,0Z", {alongX}},
      {"M0,0T10,0 20,0 30,0Z", {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}}},
      {"M0,0S5,5 10,0 15,5 20,0Z", {alongX}},
      {"M0,0A5,5 0 0 1 10,0 5,5 0 0 1 20,0Z", {alongX}},
      {"m1,1c1,1 2,2 3,0s5,5 10,0q5,5 10,0t20,0a5,5 0 0 1 10,0z",
       {{{1, 1}, {4, 1}, {14, 1}, {24, 1}, {44, 1}, {54, 1}}}},
      // Z on an empty contour changes nothing; on one point it leaves an empty contour.
      {"Z", {}},
      {"zM0,0L1,0L1,1Zz", {{{0, 0}, {1, 0}, {1, 1}}}},
      {"M5,5Z", {{}}},
      {"M5,5Zl1,1 2,0z", {{}, {{6, 6}, {8, 6}}}},
      // Data need not begin with M.
      {"L1,1L2,0L0,0Z", {{{1, 1}, {2, 0}, {0, 0}}}},
      {"M1e1,5L2,2L0,2Z", {{{10, 5}, {2, 2}, {0, 2}}}},
      {"", {}},
      {" \n\t", {}},
  };
  for (const PathCase& c : cases) {
    FixedOutline outline;
    EXPECT_TRUE(InterpretPathData(c.data, outline)) << c.data;
    EXPECT_EQ(outline, Fixed(c.contours)) << c.data;
  }
}

TEST(InterpretPathData, CurrentPointAfterZCarriesTheFixedPointQuantisation) {
  // 0.000019 is stored as 1 unit; after Z the current point is 0.00001, so adding 0.000019
  // gives 0.000029, 2 units. Without the Z the unrounded 0.000038 gives 3 units.
  FixedOutline afterClose;
  ASSERT_TRUE(InterpretPathData("M0.000019,0L1,0L1,1Zm0.000019,0L1,1L0,1Z", afterClose));
  ASSERT_EQ(afterClose.size(), 2u);
  EXPECT_EQ(afterClose[1][0], FixedPoint(2, 0));

  FixedOutline withoutClose;
  ASSERT_TRUE(InterpretPathData("M0.000019,0m0.000019,0L1,1L0,1Z", withoutClose));
  ASSERT_EQ(withoutClose.size(), 1u);
  EXPECT_EQ(withoutClose[0][0], FixedPoint(3, 0));
}

struct FailureCase {
  const char* data;
  PathDataFailure failure;
};

TEST(InterpretPathData, OneErrorAnywhereFailsTheWholePath) {
  const PathDataFailure kSyntax = PathDataFailure::kSyntax;
  const FailureCase cases[] = {
      // The first number must follow its letter directly.
      {"M 0,0L10,0L10,10Z", kSyntax},
      {"M,0,0L1,0L1,1Z", kSyntax},
      {"M0,0L1,0L1,1ZM", kSyntax},
      {"ML1,1L2,2Z", kSyntax},
      // A number left over after a complete pair list stands where a letter belongs.
      {"M10,20,30", kSyntax},
      {"M0,0L1,0L1,1Z5", kSyntax},
      {"M0,0L1,0L1,1Z,", kSyntax},
      {"M0,0L1,0L1,1Z M5", kSyntax},
      {"M0,0+1,1", kSyntax},
      // Letters outside the twenty, and bytes that are no letter at all.
      {"M0,0B1,1Z", kSyntax},
      {"M0,0L1,1R2,2Z", kSyntax},
      {"M0,0L1,1\xC3\x9C", kSyntax},
      {"1,1", kSyntax},
      {".", kSyntax},
      // Counts that break a letter's rule.
      {"M0,0C1,1 2,2Z", kSyntax},
      {"M0,0c1,1 2,2 3,3 4,4Z", kSyntax},
      {"M0,0S5,5Z", kSyntax},
      {"M0,0q5,5Z", kSyntax},
      {"M0,0A5,5 0 0 1 10Z", kSyntax},
      {"M0,0a5,5 0 0 1 10,0 1Z", kSyntax},
      {"M0,0HZ", kSyntax},
      {"M0,0v", kSyntax},
      {"M0,0T", kSyntax},
      // Points with no fixed-point form, read or made by a relative offset.
      {"M0,0L1e999,0L1,1Z", PathDataFailure::kOutOfRange},
      {"M0,0L1,1Z M0,0L4.7e13,0L1,1Z", PathDataFailure::kOutOfRange},
      {"m4e13,0l4e13,0l0,1z", PathDataFailure::kOutOfRange},
      {"m0,0l3e13,0 3e13,0z", PathDataFailure::kOutOfRange},
      {"m1e308,0h1e308", PathDataFailure::kOutOfRange},
      {"M0,0A1,1 0 0 1 1e999,0Z", PathDataFailure::kOutOfRange},
  };
  for (const FailureCase& c : cases) {
    FixedOutline outline;
    PathDataFailure failure = PathDataFailure::kNone;
    EXPECT_FALSE(InterpretPathData(c.data, outline, failure)) << c.data;
    EXPECT_EQ(failure, c.failure) << c.data;
  }
}

TEST(ProcessPath, AddsOneShapeOrNothing) {
  struct ElementCase {
    const char* element;
    bool produced;
    std::size_t contours;
    const char* rejection;
  };
  const ElementCase cases[] = {
      {R"(<path d="M0,0L1,0L1,1ZM2,2L3,2L3,3Z" fill="#FF8000"/>)", true, 2, nullptr},
      // Data that closes nothing still makes a shape, one without contours.
      {R"(<path d="M0,0L1,0L1,1"/>)", true, 0, nullptr},
      {R"(<path d="  "/>)", true, 0, nullptr},
      {R"(<path/>)", false, 0, "path elements without d"},
      {R"(<path d=""/>)", false, 0, "path elements without d"},
      {R"(<path D="M0,0L1,0L1,1Z"/>)", false, 0, "path elements without d"},
      // Not even the sub-path closed before the error survives.
      {R"(<path d="M0,0L1,0L1,1ZM 5,5"/>)", false, 0, "path elements with unreadable path data"},
      {R"(<path d="M0,0L1,0L1e999,1Z"/>)", false, 0, "path elements with coordinates out of range"},
  };
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.element);
    const auto document = ParseDocument(c.element);
    SvgLoader drawing;
    EXPECT_EQ(drawing.ProcessElement(*document->RootElement()), c.produced);
    ASSERT_EQ(drawing.shapes.size(), c.produced ? 1u : 0u);
    if (c.produced) {
      EXPECT_EQ(drawing.shapes[0].outline.size(), c.contours);
      EXPECT_TRUE(drawing.rejections.empty());
    } else {
      EXPECT_EQ(drawing.rejections, (std::map<std::string, int>{{c.rejection, 1}}));
    }
  }
  const auto coloured = ParseDocument(R"(<path d="M0,0L1,0L1,1Z" fill="#FF8000"/>)");
  SvgLoader drawing;
  ASSERT_TRUE(drawing.ProcessElement(*coloured->RootElement()));
  EXPECT_EQ(drawing.shapes[0].colour, 0x2FF8000);
}

}  // namespace
}  // namespace korvane
