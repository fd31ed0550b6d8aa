// Text layout against DejaVu Sans's own metrics (2048 units to the em): H advances 1540, A
// 1401, o 1253, the space 651, and the pair A V kerns by -131. At a font size of 20.48
// one font unit is 0.01 user units, so every expected position is worked out by hand.
#include "full_svg/text_layout.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "full_svg/element_index.h"
#include "full_svg/style.h"
#include "full_svg/text_bidi.h"
#include "full_svg/text_content.h"
#include "full_svg/text_shaping.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSize = 20.48;  // one DejaVu Sans font unit is 0.01
constexpr double kH = 15.40, kA = 14.01, kO = 12.53, kSpace = 6.51, kKernAV = -1.31;

TextSpanStyle DejaVu() {
  TextSpanStyle style;
  style.font.families = {"DejaVu Sans"};
  style.fontSize = kSize;
  return style;
}

TextContent Content(const std::u32string& text, const TextSpanStyle& style = DejaVu()) {
  TextContent content;
  content.spans.push_back(style);
  for (const char32_t code : text) {
    TextCharacter character;
    character.code = code;
    content.characters.push_back(character);
  }
  content.characters.front().x = 10;
  content.characters.front().y = 50;
  return content;
}

std::vector<double> OriginsX(const TextLayout& layout) {
  std::vector<double> xs;
  for (const PlacedGlyph& glyph : layout.glyphs) xs.push_back(glyph.origin.x);
  return xs;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  FontLibrary fonts;
};

TEST_F(TextLayoutTest, AdvancesAndKerningComeFromTheFont) {
  const TextLayout layout = LayOutText(Content(U"HAV"), fonts);
  ExpectNear(OriginsX(layout), {10, 10 + kH, 10 + kH + kA + kKernAV});
  for (const PlacedGlyph& glyph : layout.glyphs) {
    EXPECT_DOUBLE_EQ(glyph.origin.y, 50);
    EXPECT_DOUBLE_EQ(glyph.scale, 0.01);
  }
  TextSpanStyle unkerned = DejaVu();
  unkerned.kerning = false;
  ExpectNear(OriginsX(LayOutText(Content(U"AV", unkerned), fonts)), {10, 10 + kA});
}

TEST_F(TextLayoutTest, AnchorsMoveEachChunkByItsAdvance) {
  const double width = kH + kO;
  struct Case {
    TextAnchor anchor;
    bool rightToLeft;
    double shift;
  };
  const Case cases[] = {
      {TextAnchor::kStart, false, 0},    {TextAnchor::kMiddle, false, -width / 2},
      {TextAnchor::kEnd, false, -width}, {TextAnchor::kStart, true, -width},
      {TextAnchor::kEnd, true, 0},
  };
  for (const Case& test : cases) {
    TextSpanStyle style = DejaVu();
    style.anchor = test.anchor;
    style.rightToLeft = test.rightToLeft;
    TextContent content = Content(U"HoHo", style);
    content.characters[2].x = 100;  // a second chunk, anchored on its own
    ExpectNear(OriginsX(LayOutText(content, fonts)),
               {10 + test.shift, 10 + kH + test.shift, 100 + test.shift, 100 + kH + test.shift});
  }
}

TEST_F(TextLayoutTest, PositionListsMoveTheCharactersTheyName) {
  TextContent content = Content(U"HHHH");
  content.characters[1].dx = 3;
  content.characters[1].dy = -2;
  content.characters[2].rotate = 90;
  content.characters[3].y = 70;  // an absolute y starts a chunk where the pen is
  const TextLayout layout = LayOutText(content, fonts);
  ExpectNear(OriginsX(layout), {10, 10 + kH + 3, 10 + 2 * kH + 3, 10 + 3 * kH + 3});
  EXPECT_DOUBLE_EQ(layout.glyphs[1].origin.y, 48);
  EXPECT_DOUBLE_EQ(layout.glyphs[2].origin.y, 48);
  EXPECT_DOUBLE_EQ(layout.glyphs[3].origin.y, 70);
  EXPECT_EQ(layout.glyphs[2].rotation, 90);
  EXPECT_EQ(layout.glyphs[3].rotation, 0);
  // Turned a quarter clockwise, the glyph's x axis runs down the page and its y axis (up in
  // the font) to the right.
  const Affine toUser = layout.glyphs[2].FontToUser();
  const PointD right = toUser.Apply({100, 0}), up = toUser.Apply({0, 100});
  EXPECT_NEAR(right.x - layout.glyphs[2].origin.x, 0, 1e-9);
  EXPECT_NEAR(right.y - layout.glyphs[2].origin.y, 1, 1e-9);
  EXPECT_NEAR(up.x - layout.glyphs[2].origin.x, 1, 1e-9);
}

TEST_F(TextLayoutTest, SpacingFollowsEveryCharacterAndWordSpacingEverySpace) {
  TextSpanStyle style = DejaVu();
  style.letterSpacing = 2;
  style.wordSpacing = 5;
  ExpectNear(OriginsX(LayOutText(Content(U"H H", style), fonts)),
             {10, 10 + kH + 2, 10 + kH + 2 + kSpace + 2 + 5});
  style.baselineShift = 4;
  EXPECT_DOUBLE_EQ(LayOutText(Content(U"H", style), fonts).glyphs[0].origin.y, 46);
}

TEST_F(TextLayoutTest, BaselinesFromTheFontsAscentAndDescent) {
  // DejaVu Sans ascends 1901 and descends 483 units.
  const struct {
    Baseline baseline;
    double y;
  } cases[] = {{Baseline::kAlphabetic, 50},
               {Baseline::kCentral, 50 + (19.01 - 4.83) / 2},
               {Baseline::kTextTop, 50 + 19.01},
               {Baseline::kTextBottom, 50 - 4.83}};
  for (const auto& test : cases) {
    TextSpanStyle style = DejaVu();
    style.baseline = test.baseline;
    EXPECT_NEAR(LayOutText(Content(U"H", style), fonts).glyphs[0].origin.y, test.y, 1e-9)
        << static_cast<int>(test.baseline);
  }
}

TEST_F(TextLayoutTest, RightToLeftRunsAreShownInTheirOrder) {
  // Hebrew alef and bet (DejaVu Sans has both) among Latin letters: the Hebrew run is shown
  // right to left, its first character rightmost; the paragraph's direction orders the runs.
  const auto xOf = [](const TextLayout& layout, std::size_t character) {
    for (const PlacedGlyph& glyph : layout.glyphs)
      if (glyph.character == character) return glyph.origin.x;
    ADD_FAILURE() << "no glyph for character " << character;
    return 0.0;
  };
  const TextLayout ltr = LayOutText(Content(U"ab אב"), fonts);
  EXPECT_LT(xOf(ltr, 1), xOf(ltr, 4));
  EXPECT_LT(xOf(ltr, 4), xOf(ltr, 3));
  TextSpanStyle rtl = DejaVu();
  rtl.rightToLeft = true;
  const TextLayout rtlLayout = LayOutText(Content(U"אב ab", rtl), fonts);
  EXPECT_LT(xOf(rtlLayout, 3), xOf(rtlLayout, 4));  // Latin stays left to right
  EXPECT_LT(xOf(rtlLayout, 4), xOf(rtlLayout, 1));  // but stands left of the Hebrew
  EXPECT_LT(xOf(rtlLayout, 1), xOf(rtlLayout, 0));
  EXPECT_EQ(VisualOrder({0, 1, 1, 0, 2, 2}), (std::vector<std::size_t>{0, 2, 1, 3, 4, 5}));
  EXPECT_EQ(VisualOrder({1, 2, 1}), (std::vector<std::size_t>{2, 1, 0}));
}

TEST(ElementEmbeddingLevels, UnicodeBidiOpensEmbeddingsOverridesAndIsolates) {
  // "aXb" with X in an inner element (element 1) of a left-to-right text (element 0), X being
  // a Latin letter or alef; the levels are Unicode's with the matching control characters.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Case {
    const char* what;
    char32_t inner;
    UnicodeBidi outer, kind;
    bool innerRightToLeft;
    std::vector<std::uint8_t> levels;
  };
  const Case cases[] = {
      {"no unicode-bidi", U'x', UnicodeBidi::kNormal, UnicodeBidi::kNormal, true, {0, 0, 0}},
      {"a right-to-left override",
       U'x',
       UnicodeBidi::kNormal,
       UnicodeBidi::kBidiOverride,
       true,
       {0, 1, 0}},
      {"a left-to-right override of Hebrew",
       U'\u05D0',
       UnicodeBidi::kNormal,
       UnicodeBidi::kBidiOverride,
       false,
       {0, 2, 0}},
      {"a right-to-left embedding",
       U'x',
       UnicodeBidi::kNormal,
       UnicodeBidi::kEmbed,
       true,
       {0, 2, 0}},
      {"a right-to-left isolate",
       U'\u05D0',
       UnicodeBidi::kNormal,
       UnicodeBidi::kIsolate,
       true,
       {0, 1, 0}},
      {"the whole text overridden",
       U'x',
       UnicodeBidi::kBidiOverride,
       UnicodeBidi::kNormal,
       false,
       {2, 2, 2}},
  };
  for (const Case& test : cases) {
    const std::vector<BidiElement> elements{{test.outer, false, kNone},
                                            {test.kind, test.innerRightToLeft, 0}};
    EXPECT_EQ(ElementEmbeddingLevels({U'a', test.inner, U'b'}, {0, 1, 0}, elements, false),
              test.levels)
        << test.what;
  }
}

TEST_F(TextLayoutTest, SpacesAreDrawnInTheFontOfTheLettersAroundThem) {
  // Noto Sans has no Hebrew: the letters come from a fallback face, and the spaces among and
  // before them from that face too (a leading space from the letter after it), as the
  // renderer chooses no font for a space; the Latin words' space stays in Noto Sans. The
  // paragraph runs right to left, so that its leading space is in the Hebrew's direction.
  TextSpanStyle style = DejaVu();
  style.font.families = {"Noto Sans"};
  style.rightToLeft = true;
  const TextLayout layout = LayOutText(Content(U" \u05D0 \u05D1 A B", style), fonts);
  ASSERT_EQ(layout.glyphs.size(), 8u);
  FontFace* primary = fonts.Choose(style.font)->Primary();
  std::map<std::size_t, FontFace*> faceOf;
  for (const PlacedGlyph& glyph : layout.glyphs) faceOf[glyph.character] = glyph.face;
  EXPECT_NE(faceOf[1], primary);
  for (const std::size_t character : {0, 2, 3}) EXPECT_EQ(faceOf[character], faceOf[1]);
  for (const std::size_t character : {5, 6, 7}) EXPECT_EQ(faceOf[character], primary);
}

TEST_F(TextLayoutTest, TextLengthSpreadsTheCharactersOrStretchesTheGlyphs) {
  const double natural = 2 * (kH + kO);
  const auto adjusted = [&](bool stretchGlyphs, TextAnchor anchor) {
    TextSpanStyle style = DejaVu();
    style.anchor = anchor;
    TextContent content = Content(U"HoHo", style);
    content.adjustments.push_back({0, 4, 100, stretchGlyphs});
    return LayOutText(content, fonts);
  };
  const double gap = (100 - natural) / 3;
  ExpectNear(OriginsX(adjusted(false, TextAnchor::kStart)),
             {10, 10 + kH + gap, 10 + kH + kO + 2 * gap, 10 + 2 * kH + kO + 3 * gap});
  // Anchored at its end, the text ends where textLength says.
  ExpectNear(OriginsX(adjusted(false, TextAnchor::kEnd)),
             {-90, -90 + kH + gap, -90 + kH + kO + 2 * gap, -90 + 2 * kH + kO + 3 * gap});
  const double factor = 100 / natural;
  const TextLayout stretched = adjusted(true, TextAnchor::kStart);
  ExpectNear(OriginsX(stretched),
             {10, 10 + kH * factor, 10 + (kH + kO) * factor, 10 + (2 * kH + kO) * factor});
  EXPECT_NEAR(stretched.glyphs[0].stretch, factor, 1e-12);
  EXPECT_NEAR(stretched.glyphs[0].FontToUser().Apply({100, 0}).x, 10 + factor, 1e-9);
}

TEST_F(TextLayoutTest, VerticalTextRunsDownWithLatinGlyphsTurned) {
  TextSpanStyle style = DejaVu();
  style.vertical = true;
  style.anchor = TextAnchor::kMiddle;
  TextContent content = Content(U"HH", style);
  content.characters.front().x = 50;
  content.characters.front().y = 100;
  const TextLayout layout = LayOutText(content, fonts);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  // Each H turned a quarter, the middle of its em (ascent 19.01, descent 4.83) on the line,
  // the pair centred on y along the line.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(layout.glyphs[i].rotation, 90, 1e-9);
    EXPECT_NEAR(layout.glyphs[i].origin.x, 50 - (19.01 - 4.83) / 2, 1e-9);
    EXPECT_NEAR(layout.glyphs[i].origin.y, 100 - kH + i * kH, 1e-9);
  }
}

// Vertical text in IPAGothic, 2048 units to the em like DejaVu Sans (one unit 0.01 at 20.48):
// every ideograph and, shaped top to bottom, every glyph advances one em down; the vertical
// origin is half the glyph's width left of the line and the ascender (1802) above the glyph's
// own origin; Latin turned sideways has the middle of ascender and descender (1802, -246) on
// the line. A advances 1024 across.
TEST_F(TextLayoutTest, VerticalTextStandsIdeographsUprightInTheirVerticalForms) {
  TextSpanStyle style;
  style.font.families = {"IPAGothic"};
  style.fontSize = kSize;
  const auto layOut = [&](TextOrientation orientation, bool vertical) {
    style.vertical = vertical;
    style.orientation = orientation;
    TextContent content = Content(U"日「A", style);
    content.characters.front().x = 50;
    content.characters.front().y = 100;
    return LayOutText(content, fonts);
  };
  const TextLayout horizontal = layOut(TextOrientation::kMixed, false);
  ASSERT_EQ(horizontal.glyphs.size(), 3u);
  ASSERT_EQ(horizontal.glyphs[0].face->UnitsPerEm(), 2048) << "IPAGothic is not installed";
  constexpr double kEm = 20.48, kTurnedX = 50 - (18.02 - 2.46) / 2;
  struct Expected {
    double x, y, rotation;
    bool verticalForm;
  };
  const struct {
    TextOrientation orientation;
    Expected glyphs[3];
  } cases[] = {
      // Mixed: the ideograph and the bracket upright (the bracket in its vertical form), A
      // turned.
      {TextOrientation::kMixed,
       {{50 - kEm / 2, 100 + 18.02, 0, false},
        {50 - kEm / 2, 100 + kEm + 18.02, 0, true},
        {kTurnedX, 100 + 2 * kEm, 90, false}}},
      {TextOrientation::kUpright,
       {{50 - kEm / 2, 100 + 18.02, 0, false},
        {50 - kEm / 2, 100 + kEm + 18.02, 0, true},
        {50 - 10.24 / 2, 100 + 2 * kEm + 18.02, 0, false}}},
      // Sideways: all turned, each advancing its width along the line.
      {TextOrientation::kSideways,
       {{kTurnedX, 100, 90, false},
        {kTurnedX, 100 + kEm, 90, false},
        {kTurnedX, 100 + 2 * kEm, 90, false}}},
  };
  for (const auto& test : cases) {
    const TextLayout layout = layOut(test.orientation, true);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const PlacedGlyph& glyph = layout.glyphs[i];
      const Expected& expected = test.glyphs[i];
      const int orientation = static_cast<int>(test.orientation);
      EXPECT_NEAR(glyph.origin.x, expected.x, 1e-9) << orientation << " " << i;
      EXPECT_NEAR(glyph.origin.y, expected.y, 1e-9) << orientation << " " << i;
      EXPECT_NEAR(glyph.rotation, expected.rotation, 1e-9) << orientation << " " << i;
      EXPECT_EQ(glyph.glyph != horizontal.glyphs[i].glyph, expected.verticalForm)
          << orientation << " " << i;
    }
  }
}

TEST_F(TextLayoutTest, LigaturesFormUnlessLettersAreSpaced) {
  // DejaVu Sans joins f and l into one glyph.
  EXPECT_EQ(LayOutText(Content(U"fl"), fonts).glyphs.size(), 1u);
  TextSpanStyle spaced = DejaVu();
  spaced.letterSpacing = 1;
  EXPECT_EQ(LayOutText(Content(U"fl", spaced), fonts).glyphs.size(), 2u);
  TextSpanStyle noLigatures = DejaVu();
  noLigatures.features = "\"liga\" 0";
  EXPECT_EQ(LayOutText(Content(U"fl", noLigatures), fonts).glyphs.size(), 2u);
}

TEST_F(TextLayoutTest, ACharacterNoFontHasIsCountedAndKeepsItsPlace) {
  // U+0378 is unassigned: no font draws it, the missing glyph box keeps its advance.
  const TextLayout layout = LayOutText(Content(U"H\u0378H"), fonts);
  EXPECT_EQ(layout.missingCharacters, 1);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_GT(layout.glyphs[1].origin.x, 10 + kH);
}

TEST_F(TextLayoutTest, GlyphOutlinesAreMadeOncePerToleranceClass) {
  const PlacedGlyph o = LayOutText(Content(U"o"), fonts).glyphs.at(0);
  FontFace* face = o.face;
  const SubpathList& coarse = face->Outline(o.glyph, 8);
  EXPECT_EQ(&face->Outline(o.glyph, 9), &coarse);  // the same class: the same outline
  const SubpathList& fine = face->Outline(o.glyph, 1);
  EXPECT_NE(&fine, &coarse);
  EXPECT_GT(fine.front().points.size(), coarse.front().points.size());
}

TEST_F(TextLayoutTest, TextPathSetsGlyphsAlongThePathAtTheirMiddles) {
  const auto onPath = [&](PointD from, PointD to, double offset, const std::u32string& text) {
    TextContent content = Content(text);
    content.characters.front().x.reset();
    content.characters.front().y.reset();
    TextPathShape path;
    path.MoveTo(from);
    path.LineTo(to);
    path.startOffset = offset;
    content.paths.push_back(path);
    for (TextCharacter& character : content.characters) character.path = 0;
    return LayOutText(content, fonts);
  };
  // Along a level path the glyphs stand as on a baseline, from the offset on.
  const TextLayout level = onPath({10, 50}, {300, 50}, 5, U"HH");
  ExpectNear(OriginsX(level), {15, 15 + kH});
  EXPECT_NEAR(level.glyphs[1].origin.y, 50, 1e-9);
  EXPECT_NEAR(level.glyphs[1].rotation, 0, 1e-9);
  // Down a vertical path each glyph turns a quarter and its origin lies half its advance
  // back from its middle.
  const TextLayout down = onPath({10, 0}, {10, 300}, 0, U"HH");
  ASSERT_EQ(down.glyphs.size(), 2u);
  EXPECT_NEAR(down.glyphs[1].origin.x, 10, 1e-9);
  EXPECT_NEAR(down.glyphs[1].origin.y, kH, 1e-9);
  EXPECT_NEAR(down.glyphs[1].rotation, 90, 1e-9);
  // A glyph whose middle is past the end is not drawn.
  const TextLayout cut = onPath({0, 0}, {20, 0}, 0, U"HH");
  EXPECT_EQ(cut.glyphs.size(), 1u);
  EXPECT_EQ(cut.glyphsOffPath, 1);
}

// method="stretch": the outline of "H" bent onto the path, each point from where it lies in
// the path's frame (x along, y off).
TEST_F(TextLayoutTest, StretchedGlyphsBendTheirOutlinesOntoThePath) {
  // The content outlives its layout: stretched glyphs point at its path.
  const auto onPath = [&](const TextPathShape& path) {
    TextContent content = Content(U"H");
    content.characters.front().x.reset();
    content.characters.front().y.reset();
    content.characters.front().path = 0;
    content.paths.push_back(path);
    content.paths.back().stretch = true;
    return content;
  };
  constexpr double kTolerance = 0.001;
  // On a straight path, slanted or not, bending is the rigid placement of method="align".
  TextPathShape slanted;
  slanted.MoveTo({10, 50});
  slanted.LineTo({250, 190});
  slanted.startOffset = 7;
  {
    const TextContent content = onPath(slanted);
    const TextLayout layout = LayOutText(content, fonts);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    const PlacedGlyph& glyph = layout.glyphs[0];
    ASSERT_EQ(glyph.bend, &content.paths[0]);
    const SubpathList& outline = glyph.face->Outline(glyph.glyph, kTolerance / glyph.scale);
    for (const Subpath& fontPath : outline) {
      const Subpath bent = glyph.bend->BendOutline(fontPath, glyph.toPath, kTolerance);
      ASSERT_EQ(bent.points.size(), fontPath.points.size());
      for (std::size_t i = 0; i < bent.points.size(); ++i) {
        const PointD rigid = glyph.FontToUser().Apply(fontPath.points[i]);
        EXPECT_NEAR(bent.points[i].x, rigid.x, 1e-9);
        EXPECT_NEAR(bent.points[i].y, rigid.y, 1e-9);
      }
    }
  }
  // Round a circle run clockwise from its top, a point a along and t off the path lies at
  // radius R - t (the normal points inwards) and at angle a / R from the top: the stems fan
  // out and the top of the H is wider than its foot.
  constexpr double kRadius = 80, kCentreX = 100, kCentreY = 100;
  constexpr int kCorners = 4000;
  TextPathShape circle;
  circle.MoveTo({kCentreX, kCentreY - kRadius});
  for (int k = 1; k <= kCorners; ++k) {
    const double angle = 2 * kPi * k / kCorners - kPi / 2;
    circle.LineTo({kCentreX + kRadius * std::cos(angle), kCentreY + kRadius * std::sin(angle)});
  }
  const TextContent content = onPath(circle);
  const TextLayout layout = LayOutText(content, fonts);
  ASSERT_EQ(layout.glyphs.size(), 1u);
  const PlacedGlyph& glyph = layout.glyphs[0];
  for (const Subpath& fontPath : glyph.face->Outline(glyph.glyph, kTolerance / glyph.scale)) {
    const Subpath bent = glyph.bend->BendOutline(fontPath, glyph.toPath, kTolerance);
    for (std::size_t i = 0; i < fontPath.points.size(); ++i) {
      const PointD frame = glyph.toPath.Apply(fontPath.points[i]);
      const PointD point = glyph.bend->Bend(frame);
      EXPECT_NEAR(std::hypot(point.x - kCentreX, point.y - kCentreY), kRadius - frame.y, 1e-3);
      EXPECT_NEAR(std::atan2(point.x - kCentreX, kCentreY - point.y), frame.x / kRadius, 1e-5);
    }
    // An edge at one offset (the bars of the H) becomes an arc, not its chord: the middle of
    // every bent piece of it stays at its radius within the tolerance.
    for (std::size_t i = 0; i + 1 < bent.points.size(); ++i) {
      const PointD a = bent.points[i], b = bent.points[i + 1];
      const double radius = std::hypot(a.x - kCentreX, a.y - kCentreY);
      if (std::abs(std::hypot(b.x - kCentreX, b.y - kCentreY) - radius) > 1e-6) continue;
      const PointD middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
      EXPECT_NEAR(std::hypot(middle.x - kCentreX, middle.y - kCentreY), radius, 2 * kTolerance);
    }
  }
}

TEST_F(TextLayoutTest, AListOfThousandsOfFamiliesStillEndsInItsGenericFamily) {
  // Past its first thousand names a list is looked up by its generic families only, which
  // then choose the face as they did behind the unknown names.
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("No Such Font " + std::to_string(i));
  names.push_back("monospace");
  FontRequest longList;
  longList.families = names;
  FontRequest generic;
  generic.families = {"monospace"};
  ASSERT_NE(fonts.Choose(generic), nullptr);
  EXPECT_EQ(fonts.Choose(longList)->Primary(), fonts.Choose(generic)->Primary());
  names.resize(900);
  names.push_back("monospace");
  longList.families = names;
  EXPECT_EQ(fonts.Choose(longList)->Primary(), fonts.Choose(generic)->Primary());
}

TEST(FeatureSettings, ReadsTheCssFormAndLeavesOutWhatItCannot) {
  EXPECT_EQ(FeatureSettings("\"liga\" 0, 'smcp', \"ss01\" on, \"kern\" off, \"toolong\" 1, "
                            "\"dlig\" x"),
            (std::vector<std::string>{"liga=0", "smcp=1", "ss01=1", "kern=0"}));
}

// The characters of a text element and where its lists place them.
struct Collected {
  std::unique_ptr<TiXmlDocument> document;
  CollectedText text;
};

Collected Collect(const std::string& markup) {
  Collected collected;
  TiXmlBase::SetCondenseWhiteSpace(false);
  collected.document =
      ParseDocument("<svg xmlns='http://www.w3.org/2000/svg'>" + markup + "</svg>");
  const TiXmlElement& root = *collected.document->RootElement();
  const ElementIndex index(root);
  const StyleResolver styles(root, index);
  const TiXmlElement& text = *root.FirstChildElement("text");
  const ViewportSize viewport{200, 100};
  const ComputedStyle style = styles.Compute(text, ComputedStyle{}, viewport);
  collected.text = CollectTextContent(text, style, styles, index, viewport, 0.01);
  return collected;
}

std::u32string Characters(const CollectedText& text) {
  std::u32string codes;
  for (const TextCharacter& character : text.content.characters) codes += character.code;
  return codes;
}

TEST(TextContent, WhiteSpaceAsXmlSpaceAsks) {
  const struct {
    const char* markup;
    const char32_t* characters;
  } cases[] = {
      {"<text>  a \t  b\nc  </text>", U"a bc"},
      {"<text>Hello <tspan>World</tspan> again</text>", U"Hello World again"},
      {"<text>a <tspan> b </tspan> c</text>", U"a b c"},
      {"<text xml:space='preserve'> a\tb\nc </text>", U" a b c "},
      {"<text>a <tspan xml:space='preserve'>  b</tspan></text>", U"a   b"},
      {"<text>a<tspan display='none'>hidden</tspan>b<desc>not text</desc></text>", U"ab"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Characters(Collect(test.markup).text), test.characters) << test.markup;
}

TEST(TextContent, ListsGoToTheCharactersOfTheirElements) {
  const Collected collected = Collect(
      "<text x='1 2 3' y='10%' rotate='5 7'>ab<tspan x='20' dy='4 6' textLength='5em' "
      "lengthAdjust='spacingAndGlyphs'>cd</tspan>e</text>"
      "<g id='other'>ignored</g>");
  const auto& characters = collected.text.content.characters;
  ASSERT_EQ(characters.size(), 5u);
  EXPECT_EQ(characters[0].x, 1);
  EXPECT_EQ(characters[1].x, 2);
  EXPECT_EQ(characters[2].x, 20);  // the tspan's own value wins
  EXPECT_FALSE(characters[3].x.has_value());
  EXPECT_EQ(characters[0].y, 10);  // 10 % of the viewport's height
  EXPECT_FALSE(characters[1].y.has_value());
  EXPECT_EQ(characters[2].dy, 4);
  EXPECT_EQ(characters[3].dy, 6);
  EXPECT_FALSE(characters[4].dy.has_value());
  // The last rotation goes on to the end of the text, through its tspan.
  const double rotations[] = {5, 7, 7, 7, 7};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(characters[i].rotate, rotations[i]) << i;
  EXPECT_EQ(characters[2].span, 1u);
  EXPECT_EQ(characters[4].span, 0u);
  ASSERT_EQ(collected.text.content.adjustments.size(), 1u);
  const LengthAdjustment& adjustment = collected.text.content.adjustments[0];
  EXPECT_EQ(adjustment.first, 2u);
  EXPECT_EQ(adjustment.end, 4u);
  EXPECT_EQ(adjustment.length, 80);  // 5 em of the initial 16
  EXPECT_TRUE(adjustment.stretchGlyphs);
}

TEST(TextContent, TrefTakesTheCharactersOfWhatItNames) {
  EXPECT_EQ(Characters(Collect("<defs><desc id='t'>Re<b>used</b></desc></defs>"
                               "<text>[<tref href='#t'/>]</text>")
                           .text),
            U"[Reused]");
}

TEST(TextContent, TextPathTakesItsPathUnderThePathsTransform) {
  const Collected collected = Collect(
      "<path id='p' d='M0,0 H100' transform='translate(0,10)' pathLength='50'/>"
      "<text><textPath href='#p' startOffset='10'>ab</textPath>c"
      "<textPath href='#nothing'>gone</textPath><textPath href='#p' side='right' "
      "startOffset='25%' method='stretch'>d</textPath></text>");
  const TextContent& content = collected.text.content;
  EXPECT_EQ(Characters(collected.text), U"abcd");
  const int paths[] = {0, 0, -1, 1};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(content.characters[i].path, paths[i]) << i;
  ASSERT_EQ(content.paths.size(), 2u);
  EXPECT_DOUBLE_EQ(content.paths[0].Length(), 100);
  EXPECT_DOUBLE_EQ(content.paths[0].startOffset, 20);  // 10 of the declared 50
  EXPECT_DOUBLE_EQ(content.paths[1].startOffset, 25);
  EXPECT_FALSE(content.paths[0].stretch);
  EXPECT_TRUE(content.paths[1].stretch);
  PointD point;
  double angle;
  ASSERT_TRUE(content.paths[0].PointAt(0, point, angle));
  EXPECT_DOUBLE_EQ(point.y, 10);
  ASSERT_TRUE(content.paths[1].PointAt(0, point, angle));  // run backwards
  EXPECT_DOUBLE_EQ(point.x, 100);
  EXPECT_EQ(collected.text.skipped.at("textPath elements without a path"), 1);
}

TEST(TextContent, OrientationOfVerticalTextFromEitherProperty) {
  const Collected collected = Collect(
      "<text writing-mode='tb' style='text-orientation:upright'>a"
      "<tspan glyph-orientation-vertical='90deg'>b</tspan><tspan glyph-orientation-vertical='0'>c"
      "<tspan style='text-orientation:sideways-right'>d</tspan></tspan>"
      "<tspan glyph-orientation-vertical='auto' text-orientation='bogus'>e</tspan></text>");
  const TextOrientation expected[] = {TextOrientation::kUpright, TextOrientation::kSideways,
                                      TextOrientation::kUpright, TextOrientation::kSideways,
                                      TextOrientation::kMixed};
  ASSERT_EQ(collected.text.content.characters.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const TextSpanStyle& span =
        collected.text.content.spans[collected.text.content.characters[i].span];
    EXPECT_TRUE(span.vertical) << i;
    EXPECT_EQ(span.orientation, expected[i]) << i;
  }
}

TEST(DecodeUtf8, BrokenSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), U"a\u00E9\u4E2D\U0001F600");
  EXPECT_EQ(DecodeUtf8("\xC3"
                       "a\xED\xA0\x80\xFF"),
            U"\uFFFDa\uFFFD\uFFFD\uFFFD\uFFFD");
}

}  // namespace
}  // namespace korvane
