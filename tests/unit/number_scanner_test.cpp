/*
 * Pins down how numbers, number lists and point lists are read from text through a cursor that the
 * scanners move forward. Tables give the exact distance moved along with the values, since a
 * caller resumes reading at the cursor. Random and extreme tokens are compared with strtod, and
 * the character and space rules that the scanners' results reflect are tested by themselves.
 */
#include "svg/number_scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "svg_test_support.h"

namespace korvane {
namespace {

struct NumberCase {
  const char* text;
  bool succeeds;
  double value;
  // Bytes the cursor must move, counted over the whole token and not just the part that gives the
  // value; 0 when the scan fails.
  std::size_t advance;
};

TEST(ScanNumber, ReadsTheNarrowTokenAndItsLeadingNumber) {
  // The token may be longer than the number read from it: "1.2.3" is taken whole, 5 bytes, but
  // gives 1.2. A plus always ends a token, so "1e+5" stops after "1e" and gives 1.
  const NumberCase cases[] = {
      {"12", true, 12, 2},        {"-.5", true, -0.5, 3},    {"5.", true, 5, 2},
      {"1e3", true, 1000, 3},     {"2E-2", true, 0.02, 4},   {"1e", true, 1, 2},
      {"1e+5", true, 1, 2},       {"1e-x", true, 1, 3},      {"1.2.3", true, 1.2, 5},
      {"1e5e3", true, 100000, 5}, {"5-3", true, 5, 1},       {"--5", false, 0, 0},
      {"-", false, 0, 0},         {".", false, 0, 0},        {"e5", false, 0, 0},
      {"-e5", false, 0, 0},       {".e1", false, 0, 0},      {"..5", false, 0, 0},
      {".5.5", true, 0.5, 4},     {"+5", false, 0, 0},       {" 5", false, 0, 0},
      {"", false, 0, 0},          {"0x10", true, 0, 1},      {"1E-", true, 1, 3},
      {"7,8", true, 7, 1},        {"3\xC2\xB5", true, 3, 1},
  };
  for (const NumberCase& c : cases) {
    const char* cursor = c.text;
    double value = -999;
    EXPECT_EQ(ScanNumber(cursor, value), c.succeeds) << c.text;
    EXPECT_EQ(cursor - c.text, static_cast<std::ptrdiff_t>(c.advance)) << c.text;
    if (c.succeeds) {
      EXPECT_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, -999) << c.text << ": a failed scan stores nothing";
    }
  }
}

TEST(ScanNumber, GivesOutOfRangeValuesAsStrtodDoes) {
  // Overflow still counts as a successful scan, with infinity as the value.
  const char* text = "1e999";
  double value = 0;
  ASSERT_TRUE(ScanNumber(text, value));
  EXPECT_TRUE(std::isinf(value));
}

// Long mantissas, extreme exponents and malformed tails: the value is what strtod reads from
// the scanned token alone.
TEST(ScanNumber, ReadsEveryTokenAsStrtodReadsItAlone) {
  std::mt19937 engine(8);
  // Digits are repeated so that they outnumber dots, exponent letters and minus signs, which gives
  // long mantissas. The terminating null is kept out of the draw by the "- 1" below.
  const char alphabet[] = "0123456789012345678901234567890123456789..eE-";
  for (int k = 0; k < 50000; ++k) {
    std::string text;
    for (std::size_t length = 1 + engine() % 30; text.size() < length;)
      text += alphabet[engine() % (sizeof alphabet - 1)];
    const char* cursor = text.c_str();
    double value = 0;
    if (!ScanNumber(cursor, value)) continue;
    const std::string token(text.c_str(), cursor);
    const double expected = std::strtod(token.c_str(), nullptr);
    EXPECT_TRUE(value == expected || (std::isnan(value) && std::isnan(expected)))
        << token << ": " << value << " vs " << expected;
  }
  // The ends of the double range: underflow to zero, subnormals down to the smallest, and the
  // largest finite value.
  for (const char* text : {"1e-400", "-1e-320", "4.9e-324", "1.7976931348623159e308", "1e308"}) {
    const char* cursor = text;
    double value = 0;
    ASSERT_TRUE(ScanNumber(cursor, value)) << text;
    EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
  }
}

TEST(IsNumberChar, AcceptsMinusOnlyFirstOrAfterAnExponentLetter) {
  // The second argument is the character before, with a null character where there is none.
  EXPECT_TRUE(IsNumberChar('-', '\0'));
  EXPECT_TRUE(IsNumberChar('-', 'e'));
  EXPECT_TRUE(IsNumberChar('-', 'E'));
  EXPECT_FALSE(IsNumberChar('-', '1'));
  EXPECT_FALSE(IsNumberChar('-', '-'));
  EXPECT_FALSE(IsNumberChar('+', '\0'));
  EXPECT_FALSE(IsNumberChar('+', 'e'));
  for (char other : std::string(" \t\n\r\v\f,xX")) EXPECT_FALSE(IsNumberChar(other, '1')) << other;
}

TEST(SkipSpaces, SkipsOnlyTabLineFeedCarriageReturnAndSpace) {
  // The vertical tab is not among the skipped characters, so the cursor must stop on it and not
  // reach the 5.
  const char* text = " \t\r\n\v5";
  SkipSpaces(text);
  EXPECT_EQ(*text, '\v');
}

struct ListCase {
  const char* text;
  std::vector<double> numbers;
  std::size_t advance;
};

TEST(ScanNumberList, TakesSeparatorsAfterEachNumberButNotInFront) {
  // One comma, with spaces around it, may follow a number. In "1,,2" the first comma is taken and
  // the second ends the list, so the cursor stops at 2.
  const ListCase cases[] = {
      {"1,2 3", {1, 2, 3}, 5}, {"1 , 2 , ", {1, 2}, 8}, {"1-2", {1, -2}, 3},
      {"1,,2", {1}, 2},        {"10 20x", {10, 20}, 5}, {" 1", {}, 0},
      {",1", {}, 0},           {"a1", {}, 0},           {"", {}, 0},
      {"1\t\n\r2", {1, 2}, 5},
  };
  for (const ListCase& c : cases) {
    const char* cursor = c.text;
    std::vector<double> numbers;
    // Success means that at least one number was read.
    EXPECT_EQ(ScanNumberList(cursor, numbers), !c.numbers.empty()) << c.text;
    EXPECT_EQ(numbers, c.numbers) << c.text;
    EXPECT_EQ(cursor - c.text, static_cast<std::ptrdiff_t>(c.advance)) << c.text;
  }
}

struct PointCase {
  const char* text;
  std::vector<PointD> points;
  std::size_t advance;
};

TEST(ScanPointList, TakesNumbersTwoAtATimeAndGivesBackAnIncompletePair) {
  const std::vector<PointD> twoPairs = {{10, 20}, {30, 40}};
  // A lone last number is handed back: in "10,20 30" the cursor returns to 6, where the 30 starts.
  // In "1e+5,2" the plus ends the first token and cannot start another, so no pair forms and the
  // cursor stays at 0.
  const PointCase cases[] = {
      {"10,20 30,40", twoPairs, 11},
      {"10 20 30 40", twoPairs, 11},
      {"10,20,30,40", twoPairs, 11},
      {"10 , 20 , 30 , 40 , ", twoPairs, 20},
      {"10-20-30-40", {{10, -20}, {-30, -40}}, 11},
      {"10,20 30", {{10, 20}}, 6},
      {"10,20L30,40", {{10, 20}}, 5},
      {"10", {}, 0},
      {" 10,20", {}, 0},
      {"1e+5,2", {}, 0},
      {"", {}, 0},
      {"1,2,,3,4", {{1, 2}}, 4},
  };
  for (const PointCase& c : cases) {
    const char* cursor = c.text;
    std::vector<PointD> points;
    EXPECT_EQ(ScanPointList(cursor, points), !c.points.empty()) << c.text;
    EXPECT_EQ(points, c.points) << c.text;
    EXPECT_EQ(cursor - c.text, static_cast<std::ptrdiff_t>(c.advance)) << c.text;
  }
}

}  // namespace
}  // namespace korvane
