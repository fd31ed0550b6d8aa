/*
 * Holds ReadAttributeNumber and FillColourFromText to what sscanf makes of the same texts, with
 * %lf for attribute numbers and %x for hex colours. No expected value is written in the tables:
 * sscanf computes it in the loop, so a new case needs just its text.
 */
#include "svg/attribute_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/fill_colour.h"
#include "drawing/shape.h"

namespace korvane {
namespace {

// The attribute readers take short cuts for plain numbers; every text must still give what
// the C library's scanf gives it, bit for bit, and fail where scanf fails.
TEST(AttributeNumber, ReadsEveryTextAsScanfDoes) {
  const std::vector<std::string> texts = {
      "12",
      "-3.5",
      "+0.25px",
      " \t\n\v\f\r7",
      "-0",
      "+-1",
      "-+1",
      ".5",
      "5.",
      "-.5e1",
      ".",
      "-",
      "",
      "   ",
      "1e",
      "1e5",
      "1E-5",
      "2.5e+3x",
      "0x1A",
      "0X1p3",
      "1p3",
      "inf",
      "-nan",
      "Infinity",
      "1.5.3",
      "1,5",
      "007",
      "1e400",
      "1e-400",
      std::string(400, '9'),
      "0." + std::string(400, '0') + "1",
      "0.1000000000000000055511151231257827",
      "9007199254740993",
      "123456789012345678901234567890.5",
      "4.9406564584124654e-324",
      "%",
      "px1",
      "1\xC2\xA0",
      "\xC2\xA0"
      "1",
  };
  for (const std::string& text : texts) {
    // Both start at -7, a value no text in the list spells, so a reader that reports success
    // without storing a number shows up as a mismatch.
    double expected = -7.0, read = -7.0;
    const bool scanned = std::sscanf(text.c_str(), "%lf", &expected) == 1;
    ASSERT_EQ(ReadAttributeNumber(text.c_str(), read), scanned) << text;
    if (!scanned) continue;
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(read)) << text;
    } else {
      // Comparing bytes tells -0 from 0, which == would call equal; NaN went the other way because
      // it never equals itself.
      EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << " " << read;
    }
  }
}

TEST(FillColour, ReadsEveryHexTextAsScanfDoes) {
  const std::vector<std::string> texts = {
      "A27A66", "5cf0ab", "000",  "0",         "f",        "FFFFFFFF",  "123456789",
      "0x12",   "0X12",   "00x5", "0xg",       " 12",      "-12",       "+ff",
      "12zz",   "zz",     "",     "ffffffff0", "7fffffff", "1234567 8",
  };
  for (const std::string& text : texts) {
    unsigned int number = 0;
    // The sum is formed unsigned so that large numbers wrap: FFFFFFFF gives one less than the
    // base. A text without a leading hex number, such as "zz", gives the bare base.
    const std::int32_t expected =
        std::sscanf(text.c_str(), "%x", &number) == 1
            ? static_cast<std::int32_t>(number + static_cast<std::uint32_t>(kDirectColourBase))
            : kDirectColourBase;
    EXPECT_EQ(FillColourFromText(("#" + text).c_str()), expected) << text;
  }
}

}  // namespace
}  // namespace korvane
