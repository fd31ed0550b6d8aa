#include "full_svg/style_sheet.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "full_svg/element_index.h"
#include "full_svg/style.h"
#include "full_svg/style_properties.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

std::string Repeat(const std::string& text, std::size_t count) {
  std::string repeated;
  repeated.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// Every case ends with one sound rule that must survive what comes before it, unless the
// junk before it swallows it the way CSS says it does.
TEST(ParseStyleSheet, HostileSheetsCostTheirLengthAndKeepWhatIsSound) {
  constexpr std::size_t kMany = 200000;
  const std::string sound = " .c{fill:lime}";
  struct HostileCase {
    const char* what;
    std::string text;
    std::size_t rules;
  };
  const HostileCase cases[] = {
      {"deeply nested braces", ".x" + Repeat("{", kMany) + Repeat("}", kMany) + sound, 1},
      {"unclosed braces swallow the rest", ".x" + Repeat("{", kMany) + sound, 0},
      {"nested at-rule blocks", "@media x" + Repeat("{", kMany) + Repeat("}", kMany) + sound, 1},
      {"unbalanced parentheses in a prelude", Repeat("(", kMany) + "{fill:red}" + sound, 0},
      {"parentheses nested in :not",
       ".a:not" + Repeat("(", kMany) + Repeat(")", kMany) + "{fill:red}" + sound, 1},
      {"unterminated comment", sound + "/*" + Repeat("x{fill:red}", kMany), 1},
      {"many comments", Repeat("/**/", kMany) + sound, 1},
      {"an unterminated string ends at its line",
       ".a{quotes:\"" + Repeat("x}", kMany) + "\n}" + sound, 1},
      {"a selector too long to match", Repeat("g ", kMany) + "rect{fill:red}" + sound, 1},
      {"very many rules", Repeat(".a,.b{fill:red}", kMany) + sound, 2 * kMany + 1},
      {"very many declarations", ".a{" + Repeat("fill:red;", kMany) + "}" + sound, 2},
      {"stray closing braces", Repeat("}", kMany) + sound, 1},
      {"only an at-rule keyword", "@" + Repeat("x", kMany), 0},
  };
  for (const HostileCase& test : cases) {
    StyleSheet sheet;
    ParseStyleSheet(test.text, sheet);
    EXPECT_EQ(sheet.rules.size(), test.rules) << test.what;
  }
}

TEST(ParseDeclarations, NamesValuesAndImportance) {
  DeclarationBlock block;
  ParseDeclarations(
      " FILL : red ; stroke:url( '#a;b' ) blue!important; cursor:12px x; opacity:; :red; ;"
      "stroke-width:2 ! important",
      block);
  ASSERT_EQ(block.size(), 3u);
  EXPECT_EQ(block[0].property, StyleProperty::kFill);
  EXPECT_EQ(block[0].value, "red");
  EXPECT_FALSE(block[0].important);
  EXPECT_EQ(block[1].property, StyleProperty::kStroke);
  EXPECT_EQ(block[1].value, "url( '#a;b' ) blue");
  EXPECT_TRUE(block[1].important);
  EXPECT_EQ(block[2].value, "2");
  EXPECT_TRUE(block[2].important);
}

// Each selector in the chain fails only at the root: a matcher that tried every assignment
// of compounds to ancestors would take depth^compounds steps here.
TEST(StyleResolver, DescendantSelectorsOnADeepTreeStayLinear) {
  constexpr int kDepth = 2000;
  const std::string sheet =
      "<style>q g g g g g g g g g rect{fill:red} g > g > g g > g rect{fill:lime}</style>";
  const auto document = ParseDocument("<svg>" + sheet + Repeat("<g>", kDepth) +
                                      R"(<rect id="t"/>)" + Repeat("</g>", kDepth) + "</svg>");
  const TiXmlElement& root = *document->RootElement();
  const ElementIndex index(root);
  const StyleResolver resolver(root, index);
  const ComputedStyle style = resolver.Compute(*index.Find("t"), ComputedStyle{}, {});
  EXPECT_EQ(style.fill.colour.green, 255);
  EXPECT_EQ(style.fill.colour.red, 0);
}

// Every property is found by its own name, whatever the order of the rows; what is no
// property (a geometry attribute, a name cut short or run on) is found as none.
TEST(StyleProperties, EveryRowIsFoundByItsNameAndNothingElseIs) {
  for (const PropertyRow& row : PropertyRows()) {
    StyleProperty found;
    ASSERT_TRUE(LookUpStyleProperty(row.name, found)) << row.name;
    EXPECT_EQ(found, row.property) << row.name;
  }
  for (const char* name : {"", "x", "width", "d", "fil", "fills", "stroke-", "zzz", "FILL"}) {
    StyleProperty found;
    EXPECT_FALSE(LookUpStyleProperty(name, found)) << name;
  }
}

}  // namespace
}  // namespace korvane
