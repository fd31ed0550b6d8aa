// Text through the whole full reading: styled, painted, clipped and hidden as any shape is.
// DejaVu Sans's I is the rectangle from (201, 0) to (403, 1493) in its 2048 units to the em
// (the bold face's from 188 to 573), so at a font size of 20.48 it covers 2.02 by 14.93 user
// units above the baseline.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "drawing/svg_loader.h"

namespace korvane {
namespace {

constexpr double kStemArea = 2.02 * 14.93;
constexpr double kBoldStemArea = 3.85 * 14.93;
// The outline is exact: only the fixed-point grid and the triangles' sums differ.
constexpr double kAreaSlack = 1e-3;

struct Converted {
  SvgLoader drawing;
  bool loaded = false;
  std::map<std::int32_t, double> areaByColour;
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
};

void Convert(const std::string& content, Converted& converted) {
  converted.drawing.readingOptions.fullSvg = true;
  converted.loaded = converted.drawing.LoadFromText(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>" + content + "</svg>");
  for (const Shape& shape : converted.drawing.shapes) {
    for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
      const PointD& a = shape.triangles[i];
      const PointD& b = shape.triangles[i + 1];
      const PointD& c = shape.triangles[i + 2];
      converted.areaByColour[shape.colour] +=
          std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
      for (const PointD& point : {a, b, c}) {
        converted.minX = std::min(converted.minX, point.x);
        converted.minY = std::min(converted.minY, point.y);
        converted.maxX = std::max(converted.maxX, point.x);
        converted.maxY = std::max(converted.maxY, point.y);
      }
    }
  }
}

constexpr char kDejaVu[] = "font-family='DejaVu Sans' font-size='20.48'";

// One paragraph flowed into a region in DejaVu Sans at 20.48 px, the size whose metrics the
// expected numbers below are worked out from.
void ConvertFlowed(const std::string& region, const std::string& paragraph, Converted& converted,
                   const std::string& before = "") {
  Convert(before + "<flowRoot style=\"font-family:'DejaVu Sans';font-size:20.48px\">" + region +
              "<flowPara>" + paragraph + "</flowPara></flowRoot>",
          converted);
}

TEST(TextReading, GlyphsStandOnTheBaselineInTheFontAndSizeTheStyleAsks) {
  struct Case {
    const char* what;
    std::string content;
    double area, minX, width;
  };
  const Case cases[] = {
      {"attributes", std::string("<text x='10' y='50' ") + kDejaVu + ">I</text>", kStemArea, 12.01,
       2.02},
      {"a sheet's font shorthand, bold",
       "<style>text{font:bold 20.48px 'No Such Font', 'DejaVu Sans', sans-serif}</style>"
       "<text x='10' y='50'>I</text>",
       kBoldStemArea, 11.88, 3.85},
      {"size in em of the parent's, weight from a group",
       "<g font-weight='bold' font-size='10.24' font-family='DejaVu Sans'>"
       "<text x='10' y='50' font-size='2em'>I</text></g>",
       kBoldStemArea, 11.88, 3.85},
      {"anchored at its end",
       std::string("<text x='10' y='50' text-anchor='end' ") + kDejaVu + ">I</text>", kStemArea,
       10 - 6.04 + 2.01, 2.02},
  };
  for (const Case& test : cases) {
    Converted converted;
    Convert(test.content, converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], test.area, kAreaSlack) << test.what;
    EXPECT_NEAR(converted.minX, test.minX, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxX - converted.minX, test.width, 1e-4) << test.what;
    EXPECT_NEAR(converted.minY, 50 - 14.93, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxY, 50, 1e-4) << test.what;
    EXPECT_TRUE(converted.drawing.rejections.empty()) << test.what;
  }
}

TEST(TextReading, EachElementPaintsItsOwnCharacters) {
  Converted converted;
  Convert(std::string("<text x='10' y='50' fill='#FF0000' ") + kDejaVu +
              ">I<tspan fill='#0000FF'>I</tspan><tspan visibility='hidden'>I</tspan>"
              "<tspan display='none'>II</tspan>I</text>",
          converted);
  ASSERT_TRUE(converted.loaded) << converted.drawing.failureReason;
  EXPECT_NEAR(converted.areaByColour[0x2FF0000], 2 * kStemArea, kAreaSlack);
  EXPECT_NEAR(converted.areaByColour[0x20000FF], kStemArea, kAreaSlack);
  // The hidden I keeps its place, the undisplayed ones take none: I advances 6.04.
  EXPECT_NEAR(converted.maxX, 10 + 3 * 6.04 + 2.01 + 2.02, 1e-4);
}

TEST(TextReading, ATspanInAnotherLanguageIsLeftOutAndTakesNoRoom) {
  // As for other elements, the reading is in English: rsvg-convert 2.54 draws every tspan.
  Converted converted;
  Convert(std::string("<text x='10' y='50' ") + kDejaVu +
              ">I<tspan systemLanguage='fr'>II</tspan><tspan systemLanguage='de, en-GB'>I</tspan>"
              "<tspan requiredExtensions='http://example.org/x'>I</tspan></text>",
          converted);
  ASSERT_TRUE(converted.loaded) << converted.drawing.failureReason;
  EXPECT_NEAR(converted.areaByColour[0x2000000], 2 * kStemArea, kAreaSlack);
  EXPECT_NEAR(converted.maxX, 10 + 6.04 + 2.01 + 2.02, 1e-4);
}

TEST(TextReading, AnUnderlineRunsUnderTheDeclaringElementsGlyphsInItsPaint) {
  // DejaVu Sans underlines 85 units below the baseline (the middle of the line), 90 thick;
  // I advances 604 units.
  Converted converted;
  Convert(std::string("<text x='10' y='50' fill='#FF0000' text-decoration='underline' ") + kDejaVu +
              ">I<tspan fill='#0000FF'>I</tspan></text>",
          converted);
  ASSERT_TRUE(converted.loaded) << converted.drawing.failureReason;
  EXPECT_NEAR(converted.areaByColour[0x2FF0000], kStemArea + 2 * 6.04 * 0.90, kAreaSlack);
  EXPECT_NEAR(converted.areaByColour[0x20000FF], kStemArea, kAreaSlack);
  EXPECT_NEAR(converted.maxY, 50 + 0.85 + 0.45, 1e-4);
  EXPECT_NEAR(converted.maxX, 10 + 2 * 6.04, 1e-4);
}

TEST(TextReading, StrokedGlyphsAreOutlinedAndTextInAClipPathClips) {
  Converted stroked;
  Convert(std::string("<text x='10' y='50' fill='none' stroke='#00FF00' stroke-width='1' ") +
              kDejaVu + ">I</text>",
          stroked);
  ASSERT_TRUE(stroked.loaded) << stroked.drawing.failureReason;
  // A band one unit wide around the stem's outline, its miter corners square.
  EXPECT_NEAR(stroked.areaByColour[0x200FF00], 3.02 * 15.93 - 1.02 * 13.93, kAreaSlack);

  Converted clipped;
  Convert(std::string("<clipPath id='c'><text x='10' y='50' ") + kDejaVu +
              ">II</text></clipPath><rect width='200' height='100' fill='#123456' "
              "clip-path='url(#c)'/>",
          clipped);
  ASSERT_TRUE(clipped.loaded) << clipped.drawing.failureReason;
  EXPECT_NEAR(clipped.areaByColour[0x2123456], 2 * kStemArea, kAreaSlack);
}

TEST(TextReading, FontsTheDrawingBringsAreCountedAndTheSystemsUsed) {
  Converted converted;
  Convert(std::string("<style>@font-face{font-family:Own;src:url(own.woff)} @FONT-FACE{}</style>"
                      "<defs><font id='f'><glyph unicode='I' d='M0 0h1v1z'/></font></defs>"
                      "<text x='10' y='50' font-family='Own, DejaVu Sans' font-size='20.48'>"
                      "I</text>"),
          converted);
  ASSERT_TRUE(converted.loaded) << converted.drawing.failureReason;
  EXPECT_NEAR(converted.areaByColour[0x2000000], kStemArea, kAreaSlack);
  EXPECT_EQ(
      converted.drawing.approximations,
      (std::map<std::string, int>{{"@font-face rules not loaded (the system's fonts are used)", 2},
                                  {"SVG fonts not loaded (the system's fonts are used)", 1}}));
}

TEST(TextReading, FlowedTextBreaksIntoLinesThatFitItsRegion) {
  // "II" is 12.08 wide and the space 6.51: a region 20 wide takes one word a line. Lines are
  // 1.25 em (25.6) apart, the first baseline half the leading (2.56) below the region's top
  // plus the ascent of the em box (15.56: the typographic ascender, 1556 of the 2048 units
  // that ascender and descender span), where Inkscape's text-to-path copy puts it.
  struct Case {
    double height;
    double stems, maxY;
  };
  for (const Case& test :
       {Case{100, 4, 10 + 25.6 + 2.56 + 15.56}, Case{30, 2, 10 + 2.56 + 15.56}}) {
    Converted converted;
    Convert(
        "<flowRoot xml:space='preserve' style=\"font-family:'DejaVu Sans';font-size:20.48px\">"
        "<flowRegion><rect x='10' y='10' width='20' height='" +
            std::to_string(test.height) + "'/></flowRegion><flowPara>II II</flowPara></flowRoot>",
        converted);
    ASSERT_TRUE(converted.loaded) << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], test.stems * kStemArea, kAreaSlack);
    EXPECT_NEAR(converted.minX, 12.01, 1e-4);
    EXPECT_NEAR(converted.maxX, 10 + 6.04 + 2.01 + 2.02, 1e-4);
    EXPECT_NEAR(converted.minY, 10 + 2.56 + 15.56 - 14.93, 1e-4);
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-4);
    EXPECT_TRUE(converted.drawing.rejections.empty());
  }
}

TEST(TextReading, FlowedLinesAlsoBreakAfterAHyphenOrSlashBetweenLetters) {
  // "I II-" is 32.02 wide (the hyphen advances 7.39) and "I II/" 31.53 (the slash 6.90): a
  // region 33 wide and one line high holds three stems and the sign; broken at spaces only,
  // the line would hold the first I alone.
  for (const char* words : {"I II-II", "I II/II"}) {
    Converted converted;
    ConvertFlowed("<flowRegion><rect x='10' y='10' width='33' height='30'/></flowRegion>", words,
                  converted);
    ASSERT_TRUE(converted.loaded) << words << ": " << converted.drawing.failureReason;
    EXPECT_GT(converted.areaByColour[0x2000000], 3 * kStemArea) << words;
    EXPECT_LT(converted.areaByColour[0x2000000], 5 * kStemArea) << words;
  }
}

// Lines break where Pango's line breaking lets them, as Inkscape breaks them: on either side
// of an em dash (one em wide), after a soft hyphen (drawn as nothing) and between ")(", each
// line where Inkscape's text-to-path copy has it.
TEST(TextReading, FlowedLinesBreakWherePangoLetsThem) {
  struct Case {
    const char* words;
    int width;
    double minX, maxX, maxY;
  };
  for (const Case& test : {Case{"II&#x2014;II", 25, 11.0, 29.48, 10 + 2 * 25.6 + 18.12},
                           Case{"II&#xAD;II", 20, 12.01, 20.07, 10 + 25.6 + 18.12},
                           Case{"II)(II", 40, 11.76, 28.31, 56.42}}) {
    Converted converted;
    ConvertFlowed("<flowRegion><rect x='10' y='10' width='" + std::to_string(test.width) +
                      "' height='200'/></flowRegion>",
                  test.words, converted);
    ASSERT_TRUE(converted.loaded) << test.words << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.minX, test.minX, 1e-2) << test.words;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-2) << test.words;
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-2) << test.words;
    EXPECT_TRUE(converted.drawing.approximations.empty()) << test.words;
  }
}

TEST(TextReading, JustifiedFlowedLinesFillTheRegionThroughTheirSpaces) {
  // "II I III I II" is 80.40 wide (I advances 6.04, its stem from 2.01 to 4.03): in a region
  // 100 wide a justified first line ends at the region's right edge less the I's right
  // bearing, its last stem's right at 110 - 2.01 (as in Inkscape's text-to-path copy); the
  // paragraph's last line ("IIII", from 10) is not widened. Inkscape's layout options justify
  // where no text-align is given and indent each paragraph's first line; CSS's text-indent is
  // not applied, as Inkscape 1.2 does not apply it.
  struct Case {
    const char* what;
    const char* rootStyle;
    const char* options;
    const char* paraStyle;
    double minX, maxX;
  };
  const double natural = 10 + 80.40 - 2.01, justified = 110 - 2.01;
  for (const Case& test : {
           Case{"not justified", "", "", "", 12.01, natural},
           Case{"text-align", "text-align:justify;text-indent:12px", "", "", 12.01, justified},
           Case{"on the paragraph", "", "", "text-align:justify", 12.01, justified},
           Case{"layout options", "", "justification:true;par-indent:10", "", 12.01, justified},
           Case{"indented, overridden", "", "justification:true;par-indent:10", "text-align:start",
                12.01, natural + 10},
       }) {
    Converted converted;
    Convert(std::string("<flowRoot xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' "
                        "inkscape:layoutOptions='") +
                test.options + "' style=\"font-family:'DejaVu Sans';font-size:20.48px;" +
                test.rootStyle +
                "\"><flowRegion><rect x='10' y='10' width='100' height='100'/></flowRegion>"
                "<flowPara style='" +
                test.paraStyle + "'>II I III I II IIII</flowPara></flowRoot>",
            converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], 13 * kStemArea, kAreaSlack) << test.what;
    EXPECT_NEAR(converted.minX, test.minX, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-4) << test.what;
  }
}

TEST(TextReading, FlowedTextFillsTheStretchesOfOtherShapesLineByLine) {
  // As above, "II II" one word to a stretch 20 wide; a line stands where its em box (from 2.56
  // to 23.04 below its top) lies inside the shape and outside the excluded ones.
  constexpr double kBaseline = 2.56 + 15.56;
  const std::string column = "M10 10h20v100h-20z";
  struct Case {
    const char* what;
    std::string region;
    double maxX, maxY;
  };
  const Case cases[] = {
      {"a path", "<flowRegion><path d='" + column + "'/></flowRegion>", 10 + 6.04 + 2.01 + 2.02,
       10 + 25.6 + kBaseline},
      {"a use of a path, less a rectangle over the second line",
       "<flowRegion><use href='#column'/></flowRegion><flowRegionExclude>"
       "<rect x='0' y='40' width='50' height='10'/></flowRegionExclude>",
       10 + 6.04 + 2.01 + 2.02, 10 + 2 * 25.6 + kBaseline},
      {"two columns side by side, a word in each",
       "<flowRegion><path d='M10 10h20v30h-20zM40 10h20v30h-20z'/></flowRegion>",
       40 + 6.04 + 2.01 + 2.02, 10 + kBaseline},
  };
  for (const Case& test : cases) {
    Converted converted;
    ConvertFlowed(test.region, "II II", converted,
                  "<defs><path id='column' d='" + column + "'/></defs>");
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], 4 * kStemArea, kAreaSlack) << test.what;
    EXPECT_NEAR(converted.minX, 12.01, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-4) << test.what;
    EXPECT_NEAR(converted.minY, 10 + kBaseline - 14.93, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-4) << test.what;
  }
}

// Where Inkscape 1.2 sets flowed lines, each case's numbers those of its text-to-path copy
// (DejaVu Sans at 20.48: "II" 12.08 wide, a line 25.6 high, its baseline 18.12 below its top).
TEST(TextReading, FlowedLinesStandWhereInkscapeSetsThem) {
  const std::string font = "font-family:'DejaVu Sans';font-size:20.48px";
  const auto flowed = [](const std::string& style, const std::string& region,
                         const std::string& content) {
    return "<flowRoot style=\"" + style + "\"><flowRegion>" + region + "</flowRegion>" + content +
           "</flowRoot>";
  };
  const std::string column = "<rect x='10' y='10' width='20' height='200'/>";
  struct Case {
    const char* what;
    std::string content;
    double stems, minX, maxX, minY, maxY;
  };
  const Case cases[] = {
      // Nine tenths of a line's height must lie inside the shape at every point of its
      // stretch: at the apex the first line finds too short a stretch and stays empty, the
      // second takes one word (from 45.92), the third the other (from 33.12).
      {"a triangle",
       flowed(font, "<path d='M60 10 L110 110 L10 110 z'/>", "<flowPara>II II</flowPara>"), 4,
       33.12 + 2.01, 45.92 + 2.01 + 8.06, 35.6 + 18.12 - 14.93, 61.2 + 18.12},
      {"a line 24 high fits a rectangle 24 high",
       flowed(font, "<rect x='10' y='10' width='20' height='24'/>", "<flowPara>II II</flowPara>"),
       2, 12.01, 20.07, 28.12 - 14.93, 28.12},
      // The flowRoot's font, not the flowDiv's, sets the least height of its lines.
      {"the flowed element's font is every line's least",
       flowed("font-family:'DejaVu Sans';font-size:40.96px", column,
              "<flowDiv style='font-size:20.48px'><flowPara>II II</flowPara></flowDiv>"),
       4, 12.01, 20.07, 10 + 36.24 - 14.93, 10 + 36.24 + 51.2},
      // 250 % is a length of 51.2 inherited as such, half its leading over each span's em
      // box: the strut's ascent 30.92 and the small span's descent 22.94 make each line.
      {"a percentage line height is a length",
       flowed(font + ";line-height:250%", "<rect x='10' y='10' width='10' height='200'/>",
              "<flowPara style='font-size:10.24px'>II II</flowPara>"),
       1 /* four stems at half the size */, 11.005, 15.035, 40.92 - 7.465, 40.92 + 53.86},
      // A span that starts where the line breaks makes that line as tall as itself.
      {"a taller span makes its lines taller",
       flowed(font, column,
              "<flowPara>II <flowSpan style='font-size:40.96px'>I</flowSpan></flowPara>"),
       2 + 4, 12.01, 20.07, 10 + 36.24 - 14.93, 10 + 51.2 + 36.24},
      {"a flowLine ends its line after its own characters",
       flowed(font, "<rect x='10' y='10' width='200' height='80'/>",
              "<flowPara>II<flowLine>I</flowLine>II</flowPara>"),
       5, 12.01, 26.11, 28.12 - 14.93, 28.12 + 25.6},
      // Right-to-left words are as wide as they are drawn: two Hebrew words too wide for one
      // line take two (measured by where they stand, they seemed to fit in one).
      {"right-to-left words",
       flowed(font, "<rect x='10' y='10' width='40' height='200'/>",
              "<flowPara>&#x5D0;&#x5D1; &#x5D0;&#x5D1;</flowPara>"),
       -1, 10.88, 33.67, 28.12 - 11.2, 28.12 + 25.6},
      // Inkscape's own initial font: sans-serif at 12 (Noto Sans here, its I 0.714 em high).
      {"without a font, Inkscape's",
       flowed("", "<rect x='10' y='10' width='200' height='80'/>", "<flowPara>I</flowPara>"), -1,
       10.48, 13.576, 20.9185 - 8.568, 20.9185},
  };
  for (const Case& test : cases) {
    Converted converted;
    Convert(test.content, converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    if (test.stems >= 0) {
      EXPECT_NEAR(converted.areaByColour[0x2000000], test.stems * kStemArea, kAreaSlack)
          << test.what;
    }
    EXPECT_NEAR(converted.minX, test.minX, 1e-2) << test.what;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-2) << test.what;
    EXPECT_NEAR(converted.minY, test.minY, 1e-2) << test.what;
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-2) << test.what;
  }
  // A word longer than every line is not broken, and a line with a tenth of it below the
  // region does not stand: nothing is drawn.
  for (const std::string& region : {std::string("<rect x='10' y='10' width='10' height='100'/>"),
                                    std::string("<rect x='10' y='10' width='20' height='23'/>")}) {
    Converted converted;
    Convert(flowed(font, region, "<flowPara>II</flowPara>"), converted);
    EXPECT_FALSE(converted.loaded) << region;
  }
}

// Vertical text wraps into columns side by side, each as a line turned a quarter: 25.6 wide,
// its glyphs' feet (the alphabetic baseline, the turned stems reaching 14.93 from it towards
// the next column's side) 18.12 from its right edge in vertical-rl and 7.48 from its left in
// vertical-lr, and with inline-size the first on the text's x taken as the middle of the em
// box (5.32 beyond the feet). "II II" a word a column, as in Inkscape's text-to-path copies.
TEST(TextReading, VerticalTextWrapsIntoColumnsSideBySide) {
  const std::string font = "font-family:'DejaVu Sans';font-size:20.48px;";
  const std::string rect = "<rect id='r' x='100' y='10' width='60' height='20' display='none'/>";
  struct Case {
    const char* what;
    std::string content;
    double minX, maxX;
  };
  const Case cases[] = {
      {"right to left",
       rect + "<text style=\"" + font +
           "writing-mode:vertical-rl;shape-inside:url(#r)\">II II</text>",
       160 - 18.12 - 25.6, 160 - 18.12 + 14.93},
      {"left to right",
       rect + "<text style=\"" + font +
           "writing-mode:vertical-lr;shape-inside:url(#r)\">II II</text>",
       100 + 7.48, 100 + 7.48 + 25.6 + 14.93},
      {"inline-size",
       "<text x='100' y='10' style=\"" + font +
           "writing-mode:vertical-rl;inline-size:20\">II II</text>",
       100 - 5.32 - 25.6, 100 - 5.32 + 14.93},
  };
  for (const Case& test : cases) {
    Converted converted;
    Convert(test.content, converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], 4 * kStemArea, kAreaSlack) << test.what;
    EXPECT_NEAR(converted.minX, test.minX, 1e-2) << test.what;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-2) << test.what;
    EXPECT_NEAR(converted.minY, 10 + 2.01, 1e-2) << test.what;
    EXPECT_NEAR(converted.maxY, 10 + 6.04 + 4.03, 1e-2) << test.what;
  }
}

// Inkscape's paragraph indent (an older Inkscape's layout option) moves the first character of
// every run of a flowPara's own text, not only the paragraph's first: also the run after each
// flowSpan, and it takes room on the line like the glyphs. A right-to-left line is set in the
// room the indent leaves and then moved right by it. The numbers are those of Inkscape's
// text-to-path copies (DejaVu Sans at 20.48: "II" 12.08 wide, the space 6.51).
TEST(TextReading, TheParagraphIndentMovesEveryRunOfAParagraphsOwnText) {
  struct Case {
    const char* what;
    double width;
    const char* options;
    std::string paragraph;
    double stems, minX, maxX, maxY;
  };
  const std::string hebrew =
      "&#x5D0;&#x5D1;&#x5D2; &#x5D3;&#x5D4; &#x5D0;&#x5D1;&#x5D2; &#x5D3;&#x5D4; &#x5D5;&#x5D6; "
      "&#x5D0;&#x5D1;&#x5D2; &#x5D3;&#x5D4; &#x5D0;&#x5D1;&#x5D2; &#x5D5;&#x5D6; &#x5D0;&#x5D1;"
      "&#x5D2; &#x5D3;&#x5D4; &#x5D0;&#x5D1;&#x5D2;";
  const Case cases[] = {
      // 10 + 10, "II ", the span's "II", then 10 more before " II II".
      {"after a span", 200, "par-indent:10", "II <flowSpan>II</flowSpan> II II", 8, 22.01,
       20 + 18.59 + 12.08 + 10 + 6.51 + 18.59 + 10.07, 28.12},
      {"not a span's own", 200, "par-indent:10", "<flowSpan>II</flowSpan> II", 4, 12.01,
       10 + 12.08 + 10 + 6.51 + 10.07, 28.12},
      // Five words (86.44) fit in 90 only if the indent took no room.
      {"taking room on the line", 90, "par-indent:10", "II II II II II", 10, 12.01,
       20 + 3 * 18.59 + 10.07, 28.12 + 25.6},
      {"a right-to-left line", 200, "par-indent:10;justification:true", hebrew, -1, 10.88, 218.14,
       79.42},
  };
  for (const Case& test : cases) {
    Converted converted;
    Convert(std::string("<flowRoot xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' "
                        "inkscape:layoutOptions='") +
                test.options +
                "' style=\"font-family:'DejaVu Sans';font-size:20.48px\"><flowRegion><rect "
                "x='10' y='10' width='" +
                std::to_string(test.width) + "' height='200'/></flowRegion><flowPara>" +
                test.paragraph + "</flowPara></flowRoot>",
            converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    if (test.stems >= 0) {
      EXPECT_NEAR(converted.areaByColour[0x2000000], test.stems * kStemArea, kAreaSlack)
          << test.what;
    }
    EXPECT_NEAR(converted.minX, test.minX, 1e-2) << test.what;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-2) << test.what;
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-2) << test.what;
  }
}

// A character the span's font lacks is set in the font that falls back for it, and the line
// takes that font's em box too, as the renderer sets it: an ideograph DejaVu lacks comes from
// IPAGothic, whose em box rises 0.8799 em, so the first line is 20.58 + 7.48 high instead of
// 18.12 + 7.48, and the second line's baseline stands 18.12 below it.
TEST(TextReading, AFlowedLineIsAsTallAsTheFallbackFontsItsCharactersTake) {
  for (const auto& [word, baseline] :
       {std::pair{"III", 10 + 25.6 + 18.12}, std::pair{"&#x672C;", 10 + 28.06 + 18.12}}) {
    Converted converted;
    ConvertFlowed("<flowRegion><rect x='10' y='10' width='40' height='200'/></flowRegion>",
                  std::string("II ") + word + " II", converted);
    ASSERT_TRUE(converted.loaded) << word << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.maxY, baseline, 1e-2) << word;
  }
}

TEST(TextReading, SvgTwoTextWrapsIntoItsShapeOrAtItsInlineSize) {
  // As the flowed text above, "II II" a word a line: into the rectangle from its top, or from
  // the text's own baseline in a band inline-size wide, placed by text-anchor. Inkscape's
  // text-to-path copy of each case has these numbers.
  constexpr double kFirstBaseline = 10 + 2.56 + 15.56;
  const std::string font = "font-family:'DejaVu Sans';font-size:20.48px;";
  const std::string rect = "<rect id='r' x='100' y='10' width='20' height='80' display='none'/>";
  struct Case {
    const char* what;
    std::string content;
    double minX, minY, maxY;
    int stems = 4;
  };
  // The text's own font sets the least height of every line (51.2, its baseline 36.24 deep):
  // the second line passes the rectangle's bottom.
  constexpr double kStrutBaseline = 10 + 5.12 + 31.12;
  const Case cases[] = {
      {"the text's own font sets each line's least height",
       rect + "<text style=\"font-family:'DejaVu Sans';font-size:40.96px;shape-inside:url(#r)\">"
              "<tspan font-size='20.48'>II II</tspan></text>",
       102.01, kStrutBaseline - 14.93, kStrutBaseline, 2},
      {"shape-inside", rect + "<text style=\"" + font + "shape-inside:url(#r)\">II II</text>",
       102.01, kFirstBaseline - 14.93, kFirstBaseline + 25.6},
      {"the positions Inkscape writes beside it are not followed",
       rect + "<text xml:space='preserve' style=\"" + font +
           "white-space:pre;shape-inside:url(#r)\"><tspan x='0' y='0'>II </tspan>"
           "<tspan x='0' y='99'>II</tspan></text>",
       102.01, kFirstBaseline - 14.93, kFirstBaseline + 25.6},
      {"shape-padding",
       "<rect id='p' x='95' y='5' width='30' height='90' display='none'/><text style=\"" + font +
           "shape-inside:url(#p);shape-padding:5\">II II</text>",
       102.01, kFirstBaseline - 14.93, kFirstBaseline + 25.6},
      {"a line feed white-space keeps ends a line",
       "<rect id='w' x='100' y='10' width='90' height='80' display='none'/><text style=\"" + font +
           "white-space:pre-line;shape-inside:url(#w)\">II\nII</text>",
       102.01, kFirstBaseline - 14.93, kFirstBaseline + 25.6},
      {"inline-size", "<text x='10' y='50' style=\"" + font + "inline-size:20\">II II</text>",
       12.01, 50 - 14.93, 50 + 25.6},
      {"inline-size, anchored in the middle",
       "<text x='100' y='50' style=\"" + font + "inline-size:20;text-anchor:middle\">II II</text>",
       100 - 6.04 + 2.01, 50 - 14.93, 50 + 25.6},
  };
  for (const Case& test : cases) {
    Converted converted;
    Convert(test.content, converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], test.stems * kStemArea, kAreaSlack) << test.what;
    EXPECT_NEAR(converted.minX, test.minX, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxX, test.minX + 6.04 + 2.02, 1e-4) << test.what;
    EXPECT_NEAR(converted.minY, test.minY, 1e-4) << test.what;
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-4) << test.what;
  }
}

// Lines keep out of the shapes shape-subtract names (each grown by the shape-margin it carries
// itself: Inkscape does not read one on the text) and inside a shape's padding whatever the
// shape, as in Inkscape's text-to-path copies. "II II" (30.67 wide, its stems 2.01 and 8.05
// into a word) in a region 60 wide from x 100: a stretch 30 wide takes one word.
TEST(TextReading, WrappedLinesKeepOutOfSubtractedShapesAndInsideThePadding) {
  const std::string font = "font-family:'DejaVu Sans';font-size:20.48px;";
  const std::string region =
      "<rect id='r' x='100' y='10' width='60' height='80'/>"
      "<rect id='corner' x='100' y='0' width='30' height='30'/>"
      "<path id='turned' d='M100 0v30h30v-30z'/>"
      "<rect id='side' x='100' y='0' width='20' height='100' style='shape-margin:10'/>"
      "<rect id='bare' x='100' y='0' width='20' height='100'/>"
      "<path id='p' d='M100 10h60v80h-60z'/><path id='small' d='M100 10h20v20h-20z'/>"
      "<rect id='band' x='0' y='0' width='300' height='40'/>";
  struct Case {
    const char* what;
    const char* style;
    double minX, maxX, maxY;
  };
  constexpr double kFirst = 10 + 18.12, kSecond = kFirst + 25.6;
  const Case cases[] = {
      // The corner's bottom leaves 5.6 of the first line beside it: the line starts past it.
      {"a subtracted corner", "shape-inside:url(#r);shape-subtract:url(#corner)", 102.01,
       130 + 10.07, kSecond},
      // Outlines running opposite ways over one area keep lines out of it all the same.
      {"two shapes over one area", "shape-inside:url(#r);shape-subtract:url(#corner) url(#turned)",
       102.01, 130 + 10.07, kSecond},
      {"the subtracted shape's own margin", "shape-inside:url(#r);shape-subtract:url(#side)",
       132.01, 130 + 10.07, kSecond},
      {"a margin on the text", "shape-inside:url(#r);shape-subtract:url(#bare);shape-margin:10",
       122.01, 120 + 28.66, kFirst},
      {"padding inside a path", "shape-inside:url(#p);shape-padding:5", 107.01, 105 + 28.66,
       kFirst + 5},
      // The first line stands at the top of what is left (nothing was drawn).
      {"a subtracted band over the top", "shape-inside:url(#r);shape-subtract:url(#band)", 102.01,
       100 + 28.66, 40 + 18.12},
  };
  for (const Case& test : cases) {
    Converted converted;
    Convert("<defs>" + region + "</defs><text style=\"" + font + test.style + "\">II II</text>",
            converted);
    ASSERT_TRUE(converted.loaded) << test.what << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.areaByColour[0x2000000], 4 * kStemArea, kAreaSlack) << test.what;
    EXPECT_NEAR(converted.minX, test.minX, 1e-3) << test.what;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-3) << test.what;
    EXPECT_NEAR(converted.maxY, test.maxY, 1e-3) << test.what;
    EXPECT_TRUE(converted.drawing.approximations.empty()) << test.what;
  }
  // Padding that leaves nothing of the shape leaves no room for a line: nothing is drawn.
  for (const char* shape : {"r", "small"}) {
    Converted converted;
    Convert("<defs>" + region + "</defs><text x='0' y='50' style=\"" + font + "shape-inside:url(#" +
                shape + ");shape-padding:40\">II II</text>",
            converted);
    EXPECT_FALSE(converted.loaded) << shape;
  }
}

// A character reference names its character also in a file whose declaration names no
// encoding (it was cut to one byte, and the em dash lost): "I&#x2014;I" is as wide as "I—I".
TEST(TextReading, ACharacterReferenceIsTheCharacterItNames) {
  double widths[2] = {0, 0};
  int which = 0;
  for (const char* dash : {"&#x2014;", "\xE2\x80\x94"}) {
    Converted converted;
    Convert(std::string("<text x='10' y='50' ") + kDejaVu + ">I" + dash + "I</text>", converted);
    ASSERT_TRUE(converted.loaded) << dash << ": " << converted.drawing.failureReason;
    widths[which++] = converted.maxX - converted.minX;
  }
  EXPECT_NEAR(widths[0], widths[1], 1e-6);
  EXPECT_GT(widths[0], 2 * 6.04 + 10);  // an em dash one em wide between the stems
}

// A space between an ideograph (in the CJK fallback font) and punctuation or a digit (in the
// Latin font) is set in the Latin font, as Pango moves it to the better of the two fonts: a
// narrow space, not the CJK font's half em; one before a word of another script keeps the
// font before it, and one alone between a span's Latin word and the ideographs after it is
// in the list's first font. A quotation mark after such a space belongs to the ideographs'
// run, not to the Latin word's, and so is not kerned with it. The right ends are those of
// Inkscape's text-to-path copy.
TEST(TextReading, ASpaceBesideAnIdeographTakesTheFontPangoGivesIt) {
  const struct {
    const char* text;
    double maxX;
  } cases[] = {{"小 小", 58.57},    {"小 (小", 61.77},
               {"小 %", 52.64},     {"あ (小", 61.77},
               {"小 A", 55.06},     {"A 小", 48.83},
               {"小 \"A\"", 67.64}, {"<tspan style='font-weight:normal'>Alt</tspan> 搭", 61.69}};
  for (const auto& test : cases) {
    Converted converted;
    Convert(std::string("<text x='10' y='40' style='font-family:Liberation Serif,Times New "
                        "Roman,serif;font-weight:bold;font-size:20px'>") +
                test.text + "</text>",
            converted);
    ASSERT_TRUE(converted.loaded) << test.text << ": " << converted.drawing.failureReason;
    EXPECT_NEAR(converted.maxX, test.maxX, 1e-2) << test.text;
  }
}

TEST(TextReading, TextTheFileHidesDrawsNothing) {
  for (const char* content :
       {"<text x='10' y='50' display='none'>I</text>", "<text x='10' y='50' opacity='0'>I</text>",
        "<g visibility='hidden'><text x='10' y='50'>I</text></g>",
        "<text x='10' y='50' fill='none'>I</text>"}) {
    Converted converted;
    Convert(content, converted);
    EXPECT_FALSE(converted.loaded) << content;
  }
}

}  // namespace
}  // namespace korvane
