// The user's palette: the colour difference against published data, the colour file's lines, and
// the choice of the nearest numbered colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "output/colour_difference.h"
#include "output/ldraw_palette.h"
#include "output/palette_choice.h"
#include "support/files.h"

namespace korvane {
namespace {

// The 34 pairs of Sharma, Wu and Dalal (2005), Table 1, with their expected differences.
TEST(Ciede2000, GivesThePublishedDifferenceForEveryTestPairInBothOrders) {
  // Each data row holds lightness, a and b of the first colour, the same three of the second, then
  // the expected difference.
  std::istringstream table(test::ReadFile(test::FixturePath("colour/ciede2000-sharma-2005.tsv")));
  int pairs = 0;
  for (std::string line; std::getline(table, line);) {
    // Blank lines and lines starting with '#' or 'L' carry no numbers, so they are passed over
    // before the parse that would fail on them.
    if (line.empty() || line[0] == '#' || line[0] == 'L') continue;
    std::istringstream fields(line);
    LabColour first, second;
    double expected = 0;
    fields >> first.lightness >> first.a >> first.b >> second.lightness >> second.a >> second.b >>
        expected;
    // A row with too few numbers, or with text among them, sets the fail bit. Stopping here keeps
    // a half-read row from being compared as if its zeros were data.
    ASSERT_FALSE(fields.fail()) << line;
    EXPECT_NEAR(Ciede2000(first, second), expected, 0.00005) << line;
    // The difference has to be symmetric, so the swapped pair is held to the same value. The
    // tolerance is half a unit in the fourth decimal.
    EXPECT_NEAR(Ciede2000(second, first), expected, 0.00005) << line;
    ++pairs;
  }
  // Without this count a table that is empty or wrongly skipped would pass, since the loop would
  // compare nothing.
  EXPECT_EQ(pairs, 34);
}

// White, black and grey must come out with a and b at zero, which holds only if the conversion's
// white point matches the RGB white. The tolerance is one unit in the last decimal given.
TEST(LabFromSrgb, HasTheD65WhiteAndTheKnownPrimaries) {
  const struct {
    RgbColour rgb;
    LabColour lab;
  } cases[] = {
      {{255, 255, 255}, {100.0, 0.0, 0.0}},         {{0, 0, 0}, {0.0, 0.0, 0.0}},
      {{255, 0, 0}, {53.2408, 80.0925, 67.2032}},   {{0, 255, 0}, {87.7347, -86.1827, 83.1793}},
      {{0, 0, 255}, {32.2970, 79.1875, -107.8602}}, {{128, 128, 128}, {53.5850, 0.0, 0.0}},
  };
  for (const auto& [rgb, lab] : cases) {
    const LabColour found = LabFromSrgb(rgb);
    const std::string name =
        std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue);
    EXPECT_NEAR(found.lightness, lab.lightness, 0.0001) << name;
    EXPECT_NEAR(found.a, lab.a, 0.0001) << name;
    EXPECT_NEAR(found.b, lab.b, 0.0001) << name;
  }
}

LDrawPalette FixturePalette() {
  return ReadPalette(test::ReadFile(test::FixturePath("colour/palette.ldr")));
}

TEST(ReadPalette, ReadsColourLinesInAnyOrderAndTellsWhichMayStandForAFill) {
  const LDrawPalette palette = FixturePalette();
  // The rows stand in the order the palette keeps its colours, because the loop below compares by
  // index. Sorting the palette by code would break the test: 16 and 24 come before 0.
  const struct {
    std::int32_t code;
    const char* name;
    std::uint32_t value;
    bool candidate;
  } expected[] = {
      {16, "Main_Colour", 0xFFFF80, false},
      {24, "Edge_Colour", 0x7F7F7F, false},
      {0, "Black", 0x1B2A34, true},
      {1, "Blue", 0x1E5AA8, true},
      {2, "Green", 0x00852B, true},
      {4, "Red", 0xB40000, true},
      {14, "Yellow", 0xFAC80A, true},
      {15, "White", 0xF4F4F4, true},
      {25, "Orange", 0xD67923, true},
      {320, "Red_Twin", 0xB40000, true},
      {22, "Opaque_Purple", 0x81007B, true},
      {36, "Trans_Red", 0xC91A09, false},
      {21, "Glow_In_Dark_Opaque", 0xE0FFB0, false},
      {334, "Chrome_Gold", 0xDFC176, false},
      {183, "Pearl_White", 0xF2F3F2, false},
      {256, "Rubber_Black", 0x212121, false},
      {80, "Metallic_Silver", 0x767676, false},
      {129, "Glitter_Trans_Purple", 0x640061, false},
      {132, "Speckle_Black_Gold", 0x000000, false},
  };
  // Fatal on purpose: the loop indexes the expected rows by the palette's size and would run past
  // them if the palette were longer.
  ASSERT_EQ(palette.colours.size(), std::size(expected));
  for (std::size_t index = 0; index < palette.colours.size(); ++index) {
    const PaletteColour& colour = palette.colours[index];
    EXPECT_EQ(colour.code, expected[index].code);
    EXPECT_EQ(colour.name, expected[index].name);
    // Packs the three channels into one number to compare with the table: red 0x1B, green 0x2A and
    // blue 0x34 give 0x1B2A34.
    EXPECT_EQ(
        (std::uint32_t{colour.value.red} << 16) | (colour.value.green << 8) | colour.value.blue,
        expected[index].value)
        << colour.name;
    EXPECT_EQ(IsCandidate(colour), expected[index].candidate) << colour.name;
  }
  ASSERT_EQ(palette.unreadableLines.size(), 4u);
  // A bad line is reported with its number, counted from 1, and reading goes on. For a code
  // defined twice the first definition stands: code 1 is still Blue above, and the later line is
  // listed here.
  const std::pair<std::size_t, const char*> problems[] = {
      {32, "unreadable CODE 'x4'"},
      {33, "unreadable VALUE '#12345'"},
      {34, "a !COLOUR line needs a CODE and a VALUE"},
      {35, "code 1 is defined on line 9 already"},
  };
  for (std::size_t index = 0; index < std::size(problems); ++index) {
    EXPECT_EQ(palette.unreadableLines[index].lineNumber, problems[index].first);
    EXPECT_EQ(palette.unreadableLines[index].reason, problems[index].second);
  }
}

TEST(ReadPalette, NamesEveryKindOfUnreadableColourLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 !COLOUR", "a !COLOUR line without a name"},
      {"0 !COLOUR Red CODE 4 VALUE", "VALUE without a value"},
      {"0 !COLOUR Red CODE -4 VALUE #FF0000", "unreadable CODE '-4'"},
      {"0 !COLOUR Red CODE 99999999999 VALUE #FF0000", "unreadable CODE '99999999999'"},
      {"0 !COLOUR Red CODE 4 VALUE #GG0000", "unreadable VALUE '#GG0000'"},
      {"0 !COLOUR Red CODE 4 VALUE #+F0000", "unreadable VALUE '#+F0000'"},
      {"0 !COLOUR Red CODE 4 VALUE FF0000", "unreadable VALUE 'FF0000'"},
      {"0 !COLOUR Red CODE 4 VALUE #FF0000 ALPHA 256", "unreadable ALPHA '256'"},
      {"0 !COLOUR Red CODE 4 VALUE #FF0000 LUMINANCE x", "unreadable LUMINANCE 'x'"},
  };
  for (const auto& [line, reason] : cases) {
    // The header line in front puts the faulty line second, so the expected number 2 shows that
    // lines before it are counted even when they define nothing.
    const LDrawPalette palette = ReadPalette(std::string("0 header\n") + line + "\n");
    EXPECT_TRUE(palette.colours.empty()) << line;
    ASSERT_EQ(palette.unreadableLines.size(), 1u) << line;
    EXPECT_EQ(palette.unreadableLines[0].lineNumber, 2u);
    EXPECT_EQ(palette.unreadableLines[0].reason, reason);
  }
  // Lines that are not colour definitions are none of its business.
  const LDrawPalette others = ReadPalette(
      "\xEF\xBB\xBF"
      "0 !COLOUR Red CODE 4 VALUE #FF0000\n"
      "0 !COLOURS x\n1 16 0 0 0 1 0 0 0 1 0 0 0 1 a.dat\n"
      "0 // !COLOUR Blue\n");
  // Just the first line counts as a colour. The byte order mark before it must not hide it,
  // "!COLOURS" is a different word from "!COLOUR", and the last line has "//" before the keyword.
  ASSERT_EQ(others.colours.size(), 1u);
  EXPECT_TRUE(others.unreadableLines.empty());
}

// Makes a direct colour code from 24-bit RGB: 0xFF0000 becomes 0x2FF0000. The argument must not
// exceed 0xFFFFFF; 0x1000000 would give 0x3000000, which the cases below treat as no direct
// colour.
std::int32_t Direct(std::uint32_t rgb) {
  return static_cast<std::int32_t>(0x2000000 + rgb);
}

TEST(NearestPaletteColour, TakesTheNearestOpaqueSolidColourAndTheSmallerCodeOnATie) {
  const LDrawPalette palette = FixturePalette();
  const NearestPaletteColour nearest(palette);
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {Direct(0xFF0000), 4},
      {Direct(0xB40000), 4},   // Red and Red_Twin are the same colour: the smaller code
      {Direct(0xC91A09), 4},   // Trans_Red's own value, but that one is not opaque
      {Direct(0xDFC176), 14},  // Chrome_Gold's own value: no finish stands for a fill
      {Direct(0xFFFF80), 14},  // the main colour's value: code 16 is never chosen
      {Direct(0x7F7F7F), 2},   // nor the edge colour, 24 (no grey here)
      {Direct(0x000000), 0},
      {Direct(0xFFFFFF), 15},
      {Direct(0x008000), 2},
      {Direct(0x000080), 0},
      {Direct(0xFF8000), 25},
      {Direct(0x800080), 22},
      // No direct colour: drawn black by the reading, so chosen like #000000.
      {0x1FFFFFF, 0},
      {16, 0},
      {0x3000000, 0},
      {-1, 0},
  };
  for (const auto& [fill, code] : cases)
    EXPECT_EQ(nearest.NearestCode(fill), code) << std::hex << fill;
}

TEST(ChoosePaletteCodes, ChoosesEachDistinctColourOnceTheSameOnAnyNumberOfThreads) {
  const LDrawPalette palette = FixturePalette();
  const NearestPaletteColour nearest(palette);
  SvgLoader drawing;
  // The product wraps modulo 2^32 and the mask keeps its low 24 bits. As the multiplier is odd,
  // different steps below 2^24 give different colours, so the 5000 steps give 5000 distinct ones,
  // scattered over the RGB range.
  for (std::uint32_t step = 0; step < 5000; ++step)
    drawing.shapes.emplace_back().colour = Direct((step * 2654435761u) & 0xFFFFFF);
  drawing.shapes.emplace_back().colour = Direct(0xFF0000);
  drawing.shapes.emplace_back().colour = 16;
  const auto one = ChoosePaletteCodes(drawing, palette, 1);
  // 5000 scattered colours, pure red and code 16 make 5002 entries. Code 16 is no direct colour
  // but still gets an entry of its own.
  EXPECT_EQ(one.size(), 5002u);
  // The single lookup serves as the reference for the one-thread result, which in turn is the
  // reference for the other thread counts, 0 included.
  for (const auto& [colour, code] : one) EXPECT_EQ(code, nearest.NearestCode(colour));
  for (unsigned threads : {2u, 7u, 0u})
    EXPECT_EQ(ChoosePaletteCodes(drawing, palette, threads), one);
}

TEST(NearestPaletteColour, ComparesByCiede2000NotByRgbDistance) {
  // Pure green is half as far from dark green as from yellow in RGB, but looks nearer yellow:
  // 23.4 against 34.5 by CIEDE2000.
  const LDrawPalette palette = ReadPalette(
      "0 !COLOUR Dark_Green CODE 288 VALUE #008000\n"
      "0 !COLOUR Yellow CODE 14 VALUE #FFFF00\n");
  const NearestPaletteColour nearest(palette);
  // By RGB distance dark green would win here, 127 against 255, so this line fails if the choice
  // falls back to RGB. The next line shows that dark green can still be chosen.
  EXPECT_EQ(nearest.NearestCode(Direct(0x00FF00)), 14);
  EXPECT_EQ(nearest.NearestCode(Direct(0x004000)), 288);
}

// The search by lightness stops early; it must still take what trying every colour takes,
// ties to the smaller code included, on a palette large enough that it stops early often and
// with every colour given twice so that ties are many.
TEST(NearestPaletteColour, TakesWhatTryingEveryColourTakes) {
  std::string text;
  std::uint32_t state = 12345;
  // The seed is fixed and the arithmetic wraps at 32 bits, so each run tests the same colours and
  // a failure can be repeated.
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  constexpr int kColours = 1000;
  std::vector<std::pair<std::int32_t, LabColour>> colours;
  for (int i = 0; i < kColours; ++i) {
    // The shift leaves 24 bits, so the value prints as exactly six hex digits and fits the buffer
    // with its terminator.
    const std::uint32_t rgb = next() >> 8;
    char value[8];
    std::snprintf(value, sizeof value, "%06X", rgb);
    // Each colour is given under two codes at equal distance from 3000, such as 2999 and 3001, and
    // the smaller has to win. For i = 0 both are 3000: the second line repeats a code and is
    // refused, while the reference list holds the same entry twice, which changes nothing.
    for (const int code : {3000 - i, 3000 + i}) {
      text += "0 !COLOUR c CODE " + std::to_string(code) + " VALUE #" + value + "\n";
      colours.push_back({code, LabFromSrgb({static_cast<std::uint8_t>(rgb >> 16),
                                            static_cast<std::uint8_t>(rgb >> 8),
                                            static_cast<std::uint8_t>(rgb)})});
    }
  }
  const NearestPaletteColour nearest(ReadPalette(text));
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t rgb = next() >> 8;
    const LabColour lab =
        LabFromSrgb({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb)});
    // Zero means that nothing has been chosen yet. It cannot clash with a real code, as the codes
    // here run from 2001 to 3999.
    std::int32_t best = 0;
    double bestDifference = 0;
    for (const auto& [code, candidate] : colours) {
      const double difference = Ciede2000(lab, candidate);
      // Comparing doubles for equality works here because twins have the same Lab values and so
      // give the same difference to the last bit.
      if (best == 0 || difference < bestDifference ||
          (difference == bestDifference && code < best)) {
        best = code;
        bestDifference = difference;
      }
    }
    ASSERT_EQ(nearest.NearestCode(Direct(rgb)), best) << std::hex << rgb;
  }
}

}  // namespace
}  // namespace korvane
