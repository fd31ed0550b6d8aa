/*
 * Feeds small SVG elements to an SvgLoader and checks the shapes, colours and rejection counts it
 * is left with. Expected vertices are fixed-point integers, 100000 to one drawing unit, so x="10"
 * appears as 1000000. The table-driven tests pass each row to CheckShapeCase, which makes a fresh
 * loader, so no shape or count carries over from one row to the next. The remaining tests drive a
 * loader directly, for a negative radius and for fills inside a group.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "drawing/svg_loader.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

struct ShapeCase {
  const char* element;
  // The expected vertices, or none when the element is rejected with `rejection`.
  FixedContour vertices;
  // Null when the element must be accepted. When it is set, the vertices are not looked at, so
  // rejected rows leave them empty.
  const char* rejection;
};

// Runs one shape element through the dispatch and checks the one shape it must make, or that
// it made none and was counted under its reason.
void CheckShapeCase(const ShapeCase& c) {
  // The checks below are shared by every row, so a failure message needs the element's text to
  // tell which row it came from.
  SCOPED_TRACE(c.element);
  const auto document = ParseDocument(c.element);
  SvgLoader drawing;
  const bool produced = drawing.ProcessElement(*document->RootElement());
  if (c.rejection != nullptr) {
    EXPECT_FALSE(produced);
    EXPECT_TRUE(drawing.shapes.empty());
    // Comparing the whole map also proves that no second reason was counted for the same element.
    EXPECT_EQ(drawing.rejections, (std::map<std::string, int>{{c.rejection, 1}}));
    return;
  }
  // These assertions guard the indexing that follows. A failing one leaves this function only, so
  // the caller's loop still runs the remaining rows.
  ASSERT_TRUE(produced);
  ASSERT_EQ(drawing.shapes.size(), 1u);
  ASSERT_EQ(drawing.shapes[0].outline.size(), 1u);
  EXPECT_EQ(drawing.shapes[0].outline[0], StoredContour(c.vertices));
  EXPECT_TRUE(drawing.rejections.empty());
}

TEST(ProcessRect, BuildsFourVerticesWithoutDefaults) {
  // An empty attribute counts as missing, just like an absent one, while a blank one is present
  // but unreadable: x="" falls under the first reason and height=" " under the second. Attribute
  // names are case-sensitive, so X does not stand in for x.
  const char* kMissing = "rect elements without x, y, width or height";
  const char* kUnreadable = "rect elements with unreadable numbers";
  // In the row with x="0.29", 0.29 * 100000 comes out just under 29000 and truncates to 28999. The
  // right edge is 0.29 + 1 = 1.29, giving 129000; adding the truncated parts would give 128999.
  // Truncation goes towards zero, hence -28999 for y. Negative and zero sizes are kept as they
  // are, without swapping corners. The far x of the last row, 8e13, scales to 8e18, which a signed
  // 64-bit integer could still hold, so the accepted range has to end below that type's own.
  const ShapeCase cases[] = {
      {R"(<rect x="10" y="20" width="30" height="40"/>)",
       {{1000000, 2000000}, {4000000, 2000000}, {4000000, 6000000}, {1000000, 6000000}},
       nullptr},
      // Each coordinate is truncated after the sum is formed.
      {R"(<rect x="0.29" y="-0.29" width="1" height="1"/>)",
       {{28999, -28999}, {129000, -28999}, {129000, 71000}, {28999, 71000}},
       nullptr},
      {R"(<rect x="10" y="0" width="-5" height="1"/>)",
       {{1000000, 0}, {500000, 0}, {500000, 100000}, {1000000, 100000}},
       nullptr},
      // "%lf" skips leading blanks and ignores units.
      {R"(<rect x=" 1" y="2" width="30px" height="4%"/>)",
       {{100000, 200000}, {3100000, 200000}, {3100000, 600000}, {100000, 600000}},
       nullptr},
      {R"(<rect x="0" y="0" width="0" height="0"/>)", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, nullptr},
      {R"(<rect y="0" width="1" height="1"/>)", {}, kMissing},
      {R"(<rect x="" y="0" width="1" height="1"/>)", {}, kMissing},
      {R"(<rect x="0" y="0" width="1"/>)", {}, kMissing},
      {R"(<rect X="0" y="0" width="1" height="1"/>)", {}, kMissing},
      {R"(<rect x="0" y="0" width="1" height=" "/>)", {}, kUnreadable},
      {R"(<rect x="0" y="0" width="1" height="abc"/>)", {}, kUnreadable},
      // A missing attribute is found before an unreadable one is read.
      {R"(<rect x="abc" y="0" width="1"/>)", {}, kMissing},
      {R"(<rect x="1e999" y="0" width="1" height="1"/>)",
       {},
       "rect elements with coordinates out of range"},
      {R"(<rect x="nan" y="0" width="1" height="1"/>)",
       {},
       "rect elements with coordinates out of range"},
      // Each corner fits, the far one does not.
      {R"(<rect x="4e13" y="0" width="4e13" height="1"/>)",
       {},
       "rect elements with coordinates out of range"},
  };
  for (const ShapeCase& c : cases) CheckShapeCase(c);
}

// Vertex k lies at the centre plus r times the cosine and sine of k * pi / 8, truncated to fixed
// point. For cx=10, cy=20, r=5 and k=1 that is 14.61939 and 21.91341, stored as 1461939 and
// 2191341. Reordering the arithmetic can move a result across an integer and change the last
// digit.
TEST(ProcessCircle, BuildsTheSixteenVerticesExactlyAsComputed) {
  // Around a centre of 0 the same tiny cosine error truncates to 0, so the second circle's
  // thirteenth x is exact. A zero radius is accepted and yields sixteen equal points.
  const ShapeCase cases[] = {
      // The thirteenth x is 999999: cos(3 pi / 2) * 5 is a tiny negative number.
      {R"(<circle cx="10" cy="20" r="5"/>)",
       {{1500000, 2000000},
        {1461939, 2191341},
        {1353553, 2353553},
        {1191341, 2461939},
        {1000000, 2500000},
        {808658, 2461939},
        {646446, 2353553},
        {538060, 2191341},
        {500000, 2000000},
        {538060, 1808658},
        {646446, 1646446},
        {808658, 1538060},
        {999999, 1500000},
        {1191341, 1538060},
        {1353553, 1646446},
        {1461939, 1808658}},
       nullptr},
      {R"(<circle cx="0" cy="0" r="1"/>)",
       {{100000, 0},
        {92387, 38268},
        {70710, 70710},
        {38268, 92387},
        {0, 100000},
        {-38268, 92387},
        {-70710, 70710},
        {-92387, 38268},
        {-100000, 0},
        {-92387, -38268},
        {-70710, -70710},
        {-38268, -92387},
        {0, -100000},
        {38268, -92387},
        {70710, -70710},
        {92387, -38268}},
       nullptr},
      {R"(<circle cx="2" cy="3" r="0"/>)", FixedContour(16, FixedPoint(200000, 300000)), nullptr},
      {R"(<circle cx="0" cy="0"/>)", {}, "circle elements without cx, cy or r"},
      {R"(<circle cx="0" cy="0" r=""/>)", {}, "circle elements without cx, cy or r"},
      {R"(<circle cx="0" cy="x" r="1"/>)", {}, "circle elements with unreadable numbers"},
      {R"(<circle cx="1e999" cy="0" r="1"/>)", {}, "circle elements with coordinates out of range"},
      {R"(<circle cx="0" cy="0" r="-1e300"/>)",
       {},
       "circle elements with coordinates out of range"},
  };
  for (const ShapeCase& c : cases) CheckShapeCase(c);
}

TEST(ProcessCircle, NegativeRadiusTurnsThePolygonByHalfATurn) {
  const auto document = ParseDocument(R"(<circle cx="10" cy="0" r="-2"/>)");
  SvgLoader drawing;
  ASSERT_TRUE(drawing.ProcessElement(*document->RootElement()));
  const Contour& contour = drawing.shapes.at(0).outline.at(0);
  // At angle 0 the cosine is 1, so the first vertex is 10 + (-2) * 1 = 8, where a radius of 2
  // would put it at 12.
  EXPECT_EQ(ToFixed(contour[0]), ToFixed(PointD{8, 0}));
  EXPECT_EQ(contour.size(), 16u);
}

// Reading stops at the first text that is not a complete pair, and one pair before it is enough to
// make a shape. A pair that reads well but lies out of range is treated differently: it rejects
// the whole element, even after a good first pair.
TEST(ProcessPolygon, TakesEveryCompletePairAsRead) {
  const char* kMissing = "polygon elements without points";
  const char* kUnreadable = "polygon elements with unreadable points";
  const ShapeCase cases[] = {
      {R"(<polygon points="0,0 10,0 10,10"/>)",
       {{0, 0}, {1000000, 0}, {1000000, 1000000}},
       nullptr},
      // A repeated first point stays.
      {R"(<polygon points="0,0 10,0 10,10 0,0"/>)",
       {{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 0}},
       nullptr},
      // The lone trailing number and everything after the last complete pair is dropped.
      {R"(<polygon points="0,0 10,0 10"/>)", {{0, 0}, {1000000, 0}}, nullptr},
      {R"(<polygon points="0,0 1,1 x 5,5"/>)", {{0, 0}, {100000, 100000}}, nullptr},
      {R"(<polygon points="5,5"/>)", {{500000, 500000}}, nullptr},
      {R"(<polygon points=""/>)", {}, kMissing},
      {R"(<polygon/>)", {}, kMissing},
      {R"(<polygon points="abc"/>)", {}, kUnreadable},
      // Unlike "%lf", the point list does not skip leading white space.
      {R"(<polygon points=" 0,0 10,0 10,10"/>)", {}, kUnreadable},
      {"<polygon points=\"\n0,0 10,0 10,10\"/>", {}, kUnreadable},
      {R"(<polygon points="0,0 1e999,0 1,1"/>)",
       {},
       "polygon elements with coordinates out of range"},
  };
  for (const ShapeCase& c : cases) CheckShapeCase(c);
}

TEST(BasicShapes, TakeTheColourFromTheirOwnFillOnly) {
  // The group's red and the circle's style are there to be ignored: a shape that took either would
  // come out as 0x2FF0000.
  const auto document = ParseDocument(
      R"(<g fill="#FF0000"><rect x="0" y="0" width="1" height="1" fill="#00ff00"/>)"
      R"(<circle cx="0" cy="0" r="1" style="fill:#FF0000"/><polygon points="0,0" fill="none"/></g>)");
  SvgLoader drawing;
  ASSERT_TRUE(drawing.WalkGroup(*document->RootElement()));
  ASSERT_EQ(drawing.shapes.size(), 3u);
  // The colour is the base 0x2000000 plus the hex number, here 0x00FF00.
  EXPECT_EQ(drawing.shapes[0].colour, 0x200FF00);
  // Without a fill attribute of its own the circle gets the bare base, the same value that
  // fill="none" gives the polygon.
  EXPECT_EQ(drawing.shapes[1].colour, 0x2000000);
  EXPECT_EQ(drawing.shapes[2].colour, 0x2000000);
}

}  // namespace
}  // namespace korvane
