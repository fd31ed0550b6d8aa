// Line breaks inside East Asian text, as Unicode's line breaking (and so the renderer) allows
// them.
#include "full_svg/ideographic_breaks.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The function is asked about one adjacent pair at a time, so the order of the two counts: 。
// before 「 may break, す before 。 may not.
TEST(IdeographicBreaks, BetweenIdeographsAndKanaButNotBeforeClosingOrAfterOpening) {
  // A bracket allows a break on its outside only: 用 before ( and ) before 用 may break, （ before 入
  // and 字 before ） may not.
  const struct {
    char32_t before, after;
    bool breaks;
  } cases[] = {
      {U'日', U'本', true},  {U'ま', U'す', true},      {U'語', U'A', true},
      {U'A', U'語', true},   {U'。', U'「', true},      {U'」', U'の', true},
      {U'A', U'B', false},   {U'す', U'。', false},     {U'後', U'、', false},
      {U'字', U'）', false}, {U'ス', U'ー', false},     {U'ジ', U'ャ', false},
      {U'「', U'括', false}, {U'（', U'入', false},     {U'用', U'“', false},
      {U'”', U'用', false},  {U'用', U' ', false},      {U' ', U'用', false},
      {U'用', U',', false},  {U'用', U'(', true},       {U')', U'用', true},
      {U'각', U'한', true},  {U'\u3000', U'日', false},
  };
  // A failure prints both code points in hexadecimal, so 用 shows as 7528.
  for (const auto& test : cases)
    EXPECT_EQ(BreaksBetweenIdeographic(test.before, test.after), test.breaks)
        << std::hex << static_cast<unsigned>(test.before) << " "
        << static_cast<unsigned>(test.after);
}

}  // namespace
}  // namespace korvane
