/*
 * Pins the exact numbers of the drawing model: points converted between doubles and an integer
 * grid of 100000 steps per unit, and fill attributes turned into colour integers. AddShape joins
 * the two, taking grid outlines and storing them as doubles beside the colour read from the
 * element. Most comparisons are exact rather than near, because a change in the last bit or in
 * rounding counts as a failure.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <limits>

#include "drawing/fill_colour.h"
#include "drawing/svg_loader.h"

namespace korvane {
namespace {

struct FixedCase {
  double input;
  std::int64_t expected;
};

// In doubles 0.29 * 100000 comes out just below 29000, so truncation gives 28999 where rounding
// would give 29000. Y gets the negated input, which checks that both signs move toward zero.
TEST(ToFixed, TruncatesTowardZeroAfterTheProduct) {
  const FixedCase cases[] = {
      {0.29, 28999},   {-0.29, -28999}, {-1.23456789, -123456}, {1.23456789, 123456}, {0.000019, 1},
      {-0.000019, -1}, {0.1, 10000},    {0.7, 70000},           {10.0, 1000000},      {0.0, 0},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(ToFixed(PointD{c.input, -c.input}).X, c.expected) << c.input;
    EXPECT_EQ(ToFixed(PointD{c.input, -c.input}).Y, -c.expected) << c.input;
  }
}

TEST(ToPointD, DividesRatherThanMultiplies) {
  const PointD point = ToPointD(FixedPoint(3, 28999));
  EXPECT_EQ(point.x, 3.0 / 100000.0);
  EXPECT_NE(point.x, 3.0 * 0.00001);  // the two differ in the last bit here
  EXPECT_EQ(point.y, 28999.0 / 100000.0);
  // Both operands are exact in a double, so the one rounding of the division lands on the same
  // value as the literal.
  EXPECT_EQ(point.y, 0.28999);
}

// The limit is on the scaled value: 4.6e13 becomes 4.6e18, just under 2^62 (about 4.61e18), while
// 4.7e13 becomes 4.7e18 and is over it.
TEST(HasFixedForm, RejectsWhatTheClippingLibraryCannotHold) {
  EXPECT_TRUE(HasFixedForm(0.0));
  EXPECT_TRUE(HasFixedForm(4.6e13));
  EXPECT_TRUE(HasFixedForm(-4.6e13));
  EXPECT_FALSE(HasFixedForm(4.7e13));
  EXPECT_FALSE(HasFixedForm(-4.7e13));
  EXPECT_FALSE(HasFixedForm(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(HasFixedForm(std::nan("")));
  EXPECT_FALSE(HasFixedForm(1e300));
  // The largest value that passes still truncates inside the library's range.
  const double largest = std::nextafter(4611686018427387904.0, 0.0) / kFixedScale;
  ASSERT_TRUE(HasFixedForm(largest));
  EXPECT_LE(ToFixed(PointD{largest, 0}).X, kFixedLimit);
}

TEST(OutlineConversions, ReplaceOrAppendAndKeepOrder) {
  Outline outline = {{{9, 9}}};
  OutlineFromFixed(outline, FixedOutline{{FixedPoint(1, 2), FixedPoint(3, 4)}, {}});
  ASSERT_EQ(outline.size(), 2u);
  EXPECT_EQ(outline[0][1], (PointD{3e-5, 4e-5}));
  EXPECT_TRUE(outline[1].empty());
  // Converting an empty outline must still clear what the target held.
  OutlineFromFixed(outline, FixedOutline{});
  EXPECT_TRUE(outline.empty());

  // This direction appends: the contour already in the target stays first, so a caller reusing a
  // target has to clear it.
  FixedOutline target = {{FixedPoint(7, 7)}};
  OutlineToFixed(Outline{{{0.29, 1}}, {{2, 3}, {4, 5}}}, target);
  ASSERT_EQ(target.size(), 3u);
  EXPECT_EQ(target[0][0], FixedPoint(7, 7));
  EXPECT_EQ(target[1][0], FixedPoint(28999, 100000));
  EXPECT_EQ(target[2][1], FixedPoint(400000, 500000));
}

// A shape without any contour is still stored, so indexes follow the calls. An empty contour is
// kept as one empty contour, which differs from an outline with none.
TEST(AddShape, AppendsInCallOrderWithEachElementsOwnColour) {
  SvgLoader drawing;
  TiXmlElement red("rect"), none("circle"), green("path");
  red.SetAttribute("fill", "#FF0000");
  green.SetAttribute("fill", "#00ff00");
  drawing.AddShape(FixedContour{ToFixed(PointD{0.29, 0})}, red);
  drawing.AddShape(FixedOutline{}, none);
  drawing.AddShape(FixedContour{}, green);
  ASSERT_EQ(drawing.shapes.size(), 3u);
  EXPECT_EQ(drawing.shapes[0].colour, 0x2FF0000);
  EXPECT_EQ(drawing.shapes[0].outline[0][0].x, 0.28999);  // the round trip is not the identity
  EXPECT_EQ(drawing.shapes[1].colour, 0x2000000);
  EXPECT_TRUE(drawing.shapes[1].outline.empty());
  EXPECT_EQ(drawing.shapes[2].colour, 0x200FF00);
  ASSERT_EQ(drawing.shapes[2].outline.size(), 1u);
  EXPECT_TRUE(drawing.shapes[2].outline[0].empty());
  EXPECT_EQ(Shape{}.colour, 16);
}

struct FillCase {
  const char* fill;  // null: no attribute
  std::uint32_t expected;
};

// The number after '#' is added to 0x2000000 in 32 bits: 0x12345678 gives 0x14345678, and
// 0xFFFFFFFF wraps to 0x1FFFFFF, as does -1. Short forms are not expanded, so "#fff" is just
// 0xFFF. The scan skips blanks after '#', accepts a sign or 0x and stops at the first character
// that is no digit; without a leading '#' or any digits the result is 0x2000000.
TEST(ReadFillColour, FollowsTheHexadecimalScan) {
  const FillCase cases[] = {
      {nullptr, 0x2000000},       {"#FF8000", 0x2FF8000},   {"#ff8000", 0x2FF8000},
      {"#000000", 0x2000000},     {"#fff", 0x2000FFF},      {"#12345678", 0x14345678},
      {"#112345678", 0x14345678}, {"#FFFFFFFF", 0x1FFFFFF}, {"#FF8000 and more", 0x2FF8000},
      {"none", 0x2000000},        {"red", 0x2000000},       {"rgb(255,128,0)", 0x2000000},
      {"url(#grad)", 0x2000000},  {"#", 0x2000000},         {"#xyz", 0x2000000},
      {"# ff", 0x20000FF},        {"#0x10", 0x2000010},     {"#-1", 0x1FFFFFF},
      {"#+10", 0x2000010},        {"", 0x2000000},          {" #ff0000", 0x2000000},
  };
  for (const FillCase& c : cases) {
    TiXmlElement element("rect");
    if (c.fill != nullptr) element.SetAttribute("fill", c.fill);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadFillColour(element)), c.expected)
        << (c.fill ? c.fill : "(absent)");
  }
}

TEST(ReadFillColour, IgnoresStyleAndOtherAttributeCases) {
  TiXmlElement element("rect");
  element.SetAttribute("style", "fill:#FF0000");
  element.SetAttribute("Fill", "#FF0000");
  EXPECT_EQ(ReadFillColour(element), 0x2000000);
}

}  // namespace
}  // namespace korvane
