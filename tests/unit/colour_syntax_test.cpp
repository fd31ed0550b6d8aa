/*
 * Runs ParseColour over a table of colour texts: hex, rgb and hsl functions, and names. For an
 * accepted text the channels must match exactly and alpha closely, and the text is then read again
 * through the call that takes no alpha. For a refused text the loop checks that the values passed
 * in were left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "full_svg/style.h"

namespace korvane {
namespace {

// In refused rows just the text and the flag count; the channels and alpha are fillers.
struct ColourCase {
  std::string text;
  bool valid;
  int red, green, blue;
  double alpha;
};

TEST(ParseColour, ReadsEverySyntaxDrawingProgramsWrite) {
  // Short hex doubles each digit, so #f80 is ff, 88, 00. Fractions round to nearest: 50% of 255 is
  // 127.5, giving 128. Finite values out of range are clamped, 300 to 255 and an alpha of 2 to 1,
  // but infinite ones are refused, as is mixing percentages with plain numbers among the channels.
  // Hues wrap, so -120 is the blue of 240.
  const ColourCase cases[] = {
      {"#ff8000", true, 255, 128, 0, 1},
      {"#FF8000", true, 255, 128, 0, 1},
      {"#f80", true, 255, 136, 0, 1},
      {"#f808", true, 255, 136, 0, 0x88 / 255.0},
      {"#ff800080", true, 255, 128, 0, 0x80 / 255.0},
      {"  #123456 ", true, 0x12, 0x34, 0x56, 1},
      {"rgb(255,128,0)", true, 255, 128, 0, 1},
      {"rgb( 255 , 128 , 0 )", true, 255, 128, 0, 1},
      {"RGB(1,2,3)", true, 1, 2, 3, 1},
      {"rgb(100%, 50%, 0%)", true, 255, 128, 0, 1},
      {"rgb(12.6, 0.4, 300)", true, 13, 0, 255, 1},
      {"rgb(-5, 0, 0)", true, 0, 0, 0, 1},
      {"rgb(255 128 0)", true, 255, 128, 0, 1},
      {"rgb(255 128 0 / 25%)", true, 255, 128, 0, 0.25},
      {"rgba(255,128,0,0.5)", true, 255, 128, 0, 0.5},
      {"rgba(255,128,0,2)", true, 255, 128, 0, 1},
      {"hsl(0, 100%, 50%)", true, 255, 0, 0, 1},
      {"hsl(120, 100%, 25%)", true, 0, 128, 0, 1},
      {"hsl(240deg 100% 50%)", true, 0, 0, 255, 1},
      {"hsl(0.5turn, 100%, 50%)", true, 0, 255, 255, 1},
      {"hsla(-120, 100%, 50%, 0.3)", true, 0, 0, 255, 0.3},
      {"hsl(0, 0%, 100%)", true, 255, 255, 255, 1},
      {"red", true, 255, 0, 0, 1},
      {"RoyalBlue", true, 65, 105, 225, 1},
      {"grey", true, 128, 128, 128, 1},
      {"lightgoldenrodyellow", true, 250, 250, 210, 1},
      {"yellowgreen", true, 154, 205, 50, 1},
      {"aliceblue", true, 240, 248, 255, 1},
      {"darkslategrey", true, 47, 79, 79, 1},
      {"rebeccapurple", true, 102, 51, 153, 1},
      {"transparent", true, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 1},
      {"#", false, 0, 0, 0, 1},
      {"#12", false, 0, 0, 0, 1},
      {"#12345", false, 0, 0, 0, 1},
      {"#1234567", false, 0, 0, 0, 1},
      {"#ggg", false, 0, 0, 0, 1},
      {"#fff icc-color(x)", false, 0, 0, 0, 1},
      {"rgb(1,2)", false, 0, 0, 0, 1},
      {"rgb(1,2,3,4,5)", false, 0, 0, 0, 1},
      {"rgb(1,2,3", false, 0, 0, 0, 1},
      {"rgb(1,,2,3)", false, 0, 0, 0, 1},
      {"rgb(1px,2,3)", false, 0, 0, 0, 1},
      {"rgb(1,2,3,4px)", false, 0, 0, 0, 1},
      {"rgba(0, 50%, 0, .5)", false, 0, 0, 0, 1},
      {"rgb(100%, 0, 0)", false, 0, 0, 0, 1},
      {"#12345g", false, 0, 0, 0, 1},
      {"rgb(inf,2,3)", false, 0, 0, 0, 1},
      {"rgb(1e999,2,3)", false, 0, 0, 0, 1},
      {"cmyk(1,2,3)", false, 0, 0, 0, 1},
      {"reddish", false, 0, 0, 0, 1},
      {"currentColor", false, 0, 0, 0, 1},
      {"none", false, 0, 0, 0, 1},
      {"url(#g)", false, 0, 0, 0, 1},
  };
  for (const ColourCase& test : cases) {
    // No accepted row expects 7, so it marks an untouched channel. "rgb(1,2,3" has three good
    // numbers before the missing bracket and must still leave it.
    Rgb colour{7, 7, 7};
    double alpha = 1;
    const bool valid = ParseColour(test.text, colour, alpha);
    EXPECT_EQ(valid, test.valid) << test.text;
    if (!valid) {
      EXPECT_EQ(colour.red, 7) << test.text << " changed the colour it could not read";
      EXPECT_EQ(alpha, 1) << test.text;
    }
    // A text accepted against expectation has already failed above; its row holds no real colour
    // to compare.
    if (!valid || !test.valid) continue;
    EXPECT_EQ(colour.red, test.red) << test.text;
    EXPECT_EQ(colour.green, test.green) << test.text;
    EXPECT_EQ(colour.blue, test.blue) << test.text;
    EXPECT_NEAR(alpha, test.alpha, 1e-9) << test.text;
    // Texts that carry an alpha, such as "transparent", must be accepted by this call as well.
    Rgb opaque;
    EXPECT_TRUE(ParseColour(test.text, opaque)) << test.text;
  }
}

}  // namespace
}  // namespace korvane
