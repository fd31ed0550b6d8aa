#include "output/diagnostic_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(EscapeControlCharacters, EscapesEveryControlCharacterAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain/path.svg", "plain/path.svg"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1B[2J\x07\x7F", "\\x1B[2J\\x07\\x7F"},
      // U+009B, the one-byte CSI, and U+0085 NEXT LINE; é and 日 stay as they are.
      {"\xC2\x9B"
       "1m\xC2\x85",
       "\\xC2\\x9B1m\\xC2\\x85"},
      {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},
      {"C:\\maps\\plan", "C:\\maps\\plan"},
      {"\xC2", "\xC2"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(EscapeControlCharacters(text), expected);
}

TEST(QuotedField, CutsLongFieldsOutsideUtf8SequencesAndEscapes) {
  EXPECT_EQ(QuotedField("red"), "'red'");
  EXPECT_EQ(QuotedField(std::string(kMaxQuotedField, 'a')),
            "'" + std::string(kMaxQuotedField, 'a') + "'");
  EXPECT_EQ(QuotedField(std::string(1000000, 'a')),
            "'" + std::string(kMaxQuotedField, 'a') + "...'");
  // The cut would fall inside the two bytes of é, so it comes before them.
  const std::string accented = std::string(kMaxQuotedField - 1, 'a') + "\xC3\xA9" + "tail";
  EXPECT_EQ(QuotedField(accented), "'" + std::string(kMaxQuotedField - 1, 'a') + "...'");
  EXPECT_EQ(QuotedField("\x1B[31m"), "'\\x1B[31m'");
}

}  // namespace
}  // namespace korvane
