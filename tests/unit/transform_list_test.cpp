/*
 * Holds ParseTransform to tables of texts and the six-term maps worked out for them. Accepted
 * lists go through ExpectMap, which asks for a true result and each term within 1e-12, so the sine
 * and cosine of a quarter turn may miss 0 by rounding. Rejected lists must return false and leave
 * the terms of the caller's map that are checked as they were.
 */
#include "full_svg/transform_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace korvane {
namespace {

struct TransformCase {
  const char* text;
  Affine expected;
};

// Where each list takes the points (1, 0) and (0, 1) and the origin says all of the map.
void ExpectMap(const std::string& text, const Affine& expected) {
  // No expected map holds a 9, so a term that the parser leaves unwritten shows.
  Affine parsed{9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(ParseTransform(text, parsed)) << text;
  const double got[] = {parsed.a, parsed.b, parsed.c, parsed.d, parsed.e, parsed.f};
  const double want[] = {expected.a, expected.b, expected.c, expected.d, expected.e, expected.f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << text << " term " << i;
}

TEST(TransformList, NumbersRunTogetherAsMinifiersWriteThem) {
  // The rightmost transform reaches the point first: translate(10)scale(2) takes x = 1 to 2 and
  // then to 12, while the other order would give e = 20.
  const TransformCase cases[] = {
      {"translate(-10-20)", {1, 0, 0, 1, -10, -20}},
      {"translate(-384.57-499.8)", {1, 0, 0, 1, -384.57, -499.8}},
      {"scale(.5.5)", {0.5, 0, 0, 0.5, 0, 0}},
      {"matrix(1 0 0 1-10-20)", {1, 0, 0, 1, -10, -20}},
      {"matrix(1,0,0,1,5e1,-.5e1)", {1, 0, 0, 1, 50, -5}},
      {"translate(10)scale(2)", {2, 0, 0, 2, 10, 0}},
      {" translate( 10 , 20 ) , scale( 2 3 ) ", {2, 0, 0, 3, 10, 20}},
      {"rotate(90 10 10)", {0, 1, -1, 0, 20, 0}},
      {"skewX(45)", {1, 0, 1, 1, 0, 0}},
      {"skewY(45)", {1, 1, 0, 1, 0, 0}},
      {"", {}},
      {"none", {}},
  };
  for (const TransformCase& c : cases) ExpectMap(c.text, c.expected);
}

TEST(TransformList, TheCssPropertyFormsWithTheirUnits) {
  const TransformCase cases[] = {
      {"translate(10px, 20px)", {1, 0, 0, 1, 10, 20}},
      {"translateX(5px) translateY(7px)", {1, 0, 0, 1, 5, 7}},
      {"scaleX(2) scaleY(3)", {2, 0, 0, 3, 0, 0}},
      {"rotate(0.25turn)", {0, 1, -1, 0, 0, 0}},
      {"rotate(100grad)", {0, 1, -1, 0, 0, 0}},
      {"rotate(1.5707963267948966rad)", {0, 1, -1, 0, 0, 0}},
      {"skew(45deg, 45deg)", {1, 1, 1, 1, 0, 0}},
      {"ROTATE(90DEG)", {0, 1, -1, 0, 0, 0}},
  };
  for (const TransformCase& c : cases) ExpectMap(c.text, c.expected);
}

TEST(TransformList, WhatIsNoTransformListLeavesTheMapAsItWas) {
  for (const char* text :
       {"spin(3)", "translate(10", "translate 10 20", "translate(,10)", "translate(10,)",
        "translate(10,,20)", "translate(1 2 3)", "matrix(1 0 0 1 0)", "rotate(1 2)", "scale()",
        "translate(10deg)", "rotate(10px)", "translate(10) ,", "translate(1e999)",
        "translate(10)x"}) {
    // A parser that stored as it read would show here: translate(10) before the stray comma would
    // already make a 1 and e 10.
    Affine transform{2, 0, 0, 2, 1, 1};
    EXPECT_FALSE(ParseTransform(text, transform)) << text;
    EXPECT_EQ(transform.a, 2) << text;
    EXPECT_EQ(transform.e, 1) << text;
  }
}

}  // namespace
}  // namespace korvane
