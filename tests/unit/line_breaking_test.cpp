// Where flowed lines may break: by Pango, as Inkscape breaks them, and by the few rules that
// stand in when Pango cannot be loaded.
#include "full_svg/line_breaking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane {
namespace {

std::vector<std::size_t> Starts(const std::vector<bool>& breaks) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < breaks.size(); ++i)
    if (breaks[i]) starts.push_back(i);
  return starts;
}

std::vector<char32_t> Codes(const std::u32string& text) {
  return {text.begin(), text.end()};
}

struct Case {
  std::u32string text;
  // The characters a line may start at.
  std::vector<std::size_t> pango, builtIn;
};

const Case kCases[] = {
    {U"ab  cd", {4}, {4}},
    {U"drag-and-drop", {5, 9}, {5, 9}},
    {U"and/or", {4}, {4}},
    {U"Ctrl+B 10-20 1/2", {7, 13}, {7, 13}},
    // Where the stand-in rules fall short of Pango's: either side of an em dash, after a soft
    // hyphen, between ")(".
    {U"II\u2014II", {2, 3}, {}},
    {U"II\u00ADII", {3}, {}},
    {U"II)(II", {3}, {}},
    {U"日本語です。「括弧」", {1, 2, 3, 4, 6, 8}, {1, 2, 3, 4, 6, 8}},
    // A code point that is not a character still takes its one place.
    {std::u32string{U'a', 0xD800, U' ', U'b', 0}, {3}, {3}},
};

TEST(LineBreaking, PangoBreaksWhereInkscapeBreaksAndTheBuiltInRulesNearly) {
  LineBreaking breaking;
  for (const Case& test : kCases) {
    const std::vector<char32_t> codes = Codes(test.text);
    const std::vector<bool> pango = breaking.Opportunities(codes);
    ASSERT_EQ(pango.size(), codes.size());
    EXPECT_EQ(Starts(pango), test.pango) << test.text.size();
    EXPECT_EQ(Starts(BuiltInBreakOpportunities(codes)), test.builtIn) << test.text.size();
  }
  EXPECT_EQ(breaking.LoadFailure(), "");
  EXPECT_EQ(breaking.BuiltInParagraphs(), 0u);
}

TEST(LineBreaking, WithoutPangoTheBuiltInRulesBreakAndSayWhy) {
  LineBreaking breaking("libkorvane-no-such-library.so.0");
  const std::vector<char32_t> codes = Codes(U"II\u2014II drag-and-drop");
  EXPECT_EQ(breaking.Opportunities(codes), BuiltInBreakOpportunities(codes));
  EXPECT_EQ(breaking.Opportunities(codes), BuiltInBreakOpportunities(codes));
  EXPECT_NE(breaking.LoadFailure().find("libkorvane-no-such-library.so.0"), std::string::npos)
      << breaking.LoadFailure();
  EXPECT_EQ(breaking.BuiltInParagraphs(), 2u);
}

}  // namespace
}  // namespace korvane
