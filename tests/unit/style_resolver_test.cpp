/*
 * Checks how StyleResolver turns style sheets, style attributes, presentation attributes and
 * inheritance into a ComputedStyle. Most tests hand a fragment of SVG to StyleOf, which wraps it
 * in a root, finds the element by its id and computes styles from the root down to it, each from
 * its parent's. Paints are turned into short strings by Describe, so that a table of cases can
 * state colour, alpha and approximation in one expected text. The last test walks a fixture file
 * instead and computes the style of every element in it.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "full_svg/element_index.h"
#include "full_svg/style.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

// The computed style of the element with the id, computed from the root down as the reader
// walks, each element from its parent's.
ComputedStyle StyleOf(const std::string& content, const std::string& id,
                      ViewportSize viewport = {100, 100}) {
  // The document has to outlive the resolver and the index, which are built from its root, so it
  // stays in a local variable until the style has been computed.
  const auto document =
      ParseDocument(R"~(<svg xmlns="http://www.w3.org/2000/svg">)~" + content + "</svg>");
  const TiXmlElement& root = *document->RootElement();
  const ElementIndex index(root);
  const StyleResolver resolver(root, index);
  const TiXmlElement* target = index.Find(id);
  EXPECT_NE(target, nullptr) << id << " in " << content;
  // EXPECT_NE records the failure but does not stop the function, so a missing id returns a
  // default style here instead of going on with a null target.
  if (target == nullptr) return ComputedStyle{};
  std::vector<const TiXmlElement*> path;
  // Climbs from the target to the root. The loop ends at the document node, which is a parent too
  // but whose ToElement() is null. Inserting at the front leaves the path in root-first order.
  for (const TiXmlNode* node = target; node != nullptr && node->ToElement() != nullptr;
       node = node->Parent())
    path.insert(path.begin(), node->ToElement());
  ComputedStyle style;
  // Each result becomes the parent style of the next element. The root starts from a default
  // ComputedStyle, so the initial values come from there. For a rect in a g, this runs three
  // times: svg, g, rect.
  for (const TiXmlElement* element : path) style = resolver.Compute(*element, style, viewport);
  return style;
}

// "none", "#rrggbb", with " approximated", " pattern" and " alpha A" where they apply.
std::string Describe(const Paint& paint) {
  // An unpainted paint has no colour worth showing, so its colour, pattern and alpha are left out
  // of the text.
  if (!paint.painted) return paint.approximated ? "none approximated" : "none";
  char text[64];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", paint.colour.red, paint.colour.green,
                paint.colour.blue);
  // The buffer is copied before it is used again for the alpha below.
  std::string description = text;
  if (paint.approximated) description += " approximated";
  if (paint.pattern != nullptr) description += " pattern";
  // Opaque paints get no suffix, so a plain "#00ff00" in a table also asserts that alpha is not
  // below 1.
  if (paint.alpha < 1) {
    // Two decimals hide small rounding differences: 0.5 and 0.502 both print as 0.50.
    std::snprintf(text, sizeof text, " alpha %.2f", paint.alpha);
    description += text;
  }
  return description;
}

struct FillCase {
  const char* what;
  std::string content;  // holds an element with id "t"
  std::string fill;
};

// The failing case is named with its content, since the expectations of a table share one source
// line.
void CheckFillCases(const std::vector<FillCase>& cases) {
  for (const FillCase& test : cases)
    EXPECT_EQ(Describe(StyleOf(test.content, "t").fill), test.fill)
        << test.what << ": " << test.content;
}

// Most cases let lime win and give red or blue to the declarations that must lose. Specificity is
// compared before order: rect.c counts one class and one type, so it beats a later .c with one
// class. Order decides only between equals, counted on through several style elements; the order
// of names in the class attribute plays no part, as "d c" shows. Presentation attributes rank
// below any matching rule, even "*", and show through when the rule does not match or its value
// cannot be read.
TEST(StyleResolver, SheetRulesOverrideByPrecedenceSpecificityAndOrder) {
  CheckFillCases({
      {"id over class over type",
       "<style>#t{fill:red} .c{fill:lime} rect{fill:blue}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#ff0000"},
      {"class over a later type",
       "<style>.c{fill:lime} rect{fill:blue}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"equal specificity: the later rule",
       "<style>.c{fill:red} .d{fill:lime}</style>"
       R"~(<rect id="t" class="d c"/>)~",
       "#00ff00"},
      {"later sheet continues the order",
       "<style>.d{fill:lime}</style><style>.c{fill:red}</style>"
       R"~(<rect id="t" class="d c"/>)~",
       "#ff0000"},
      {"type and class over a later class",
       "<style>rect.c{fill:lime} .c{fill:red}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"descendant selector",
       "<style>g .c{fill:lime} .c{fill:red}</style>"
       R"~(<g><g><rect id="t" class="c"/></g></g>)~",
       "#00ff00"},
      {"child selector needs the parent",
       "<style>svg > .c{fill:red}</style>"
       R"~(<g><rect id="t" class="c" fill="lime"/></g>)~",
       "#00ff00"},
      {"child then descendant",
       "<style>svg > g .c{fill:lime}</style>"
       R"~(<g><g><rect id="t" class="c"/></g></g>)~",
       "#00ff00"},
      {"adjacent sibling",
       "<style>circle + rect{fill:lime}</style>"
       R"~(<circle r="1"/><rect id="t"/>)~",
       "#00ff00"},
      {"attribute value",
       R"~(<style>[data-k="v"]{fill:lime}</style>)~"
       R"~(<rect id="t" data-k="v"/>)~",
       "#00ff00"},
      {"attribute values and presence among type rules",
       R"~(<style>[data-k="w"]{fill:red} rect[data-k="v"]{fill:lime} [data-k]{fill:red})~"
       R"~( rect{fill:red}</style><rect id="t" data-k="v"/>)~",
       "#00ff00"},
      {"attribute presence over a type rule",
       R"~(<style>[data-k]{fill:lime} rect{fill:red} [data-j]{fill:red}</style>)~"
       R"~(<rect id="t" data-k=""/>)~",
       "#00ff00"},
      {"attribute value with a further condition",
       R"~(<style>[data-k="v"][data-j^="a"]{fill:lime} [data-k="v"][data-j^="b"]{fill:red})~"
       R"~(</style><rect id="t" data-k="v" data-j="ab"/>)~",
       "#00ff00"},
      {"attribute word",
       "<style>[class~=c]{fill:lime}</style>"
       R"~(<rect id="t" class="b c"/>)~",
       "#00ff00"},
      {"grouped selectors",
       "<style>.x, .c{fill:lime}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"an invalid selector drops the group",
       "<style>.c, 9x{fill:red}</style>"
       R"~(<rect id="t" class="c" fill="lime"/>)~",
       "#00ff00"},
      {"universal over the presentation attribute",
       "<style>*{fill:lime}</style>"
       R"~(<rect id="t" fill="red"/>)~",
       "#00ff00"},
      {"style attribute over an id rule",
       "<style>#t{fill:red}</style>"
       R"~(<rect id="t" style="fill:lime"/>)~",
       "#00ff00"},
      {"important over the style attribute",
       "<style>rect{fill:lime !important}</style>"
       R"~(<rect id="t" style="fill:red"/>)~",
       "#00ff00"},
      {"important style attribute over important rule",
       "<style>#t{fill:red!important}</style>"
       R"~(<rect id="t" style="fill:lime ! IMPORTANT"/>)~",
       "#00ff00"},
      {"important regardless of specificity",
       "<style>rect{fill:lime!important} #t{fill:red}</style>"
       R"~(<rect id="t"/>)~",
       "#00ff00"},
      {"an unreadable value falls back",
       "<style>.c{fill:bogus}</style>"
       R"~(<rect id="t" class="c" fill="lime"/>)~",
       "#00ff00"},
      {"a repeated selector: its last readable value",
       "<style>rect{fill:red} rect{fill:lime;fill:bogus} rect{fill:#zzz}</style>"
       R"~(<rect id="t"/>)~",
       "#00ff00"},
      {"a repeated selector: importance over the later rules",
       "<style>rect{fill:lime!important;fill:red} rect{fill:blue}</style>"
       R"~(<rect id="t" style="fill:red"/>)~",
       "#00ff00"},
      {"a repeated selector split by another rule",
       "<style>rect{fill:red} .c{fill:lime} rect{fill:blue}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"a repeated selector: an unreadable value only falls back",
       "<style>rect{fill:bogus} rect{fill:inherit;fill:#12345}</style>"
       R"~(<g fill="lime"><rect id="t" fill="red"/></g>)~",
       "#00ff00"},
      {":hover never matches",
       "<style>.c:hover{fill:red}</style>"
       R"~(<rect id="t" class="c" fill="lime"/>)~",
       "#00ff00"},
      {":not()",
       "<style>rect:not(.x){fill:lime}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {":first-child",
       "<style>rect:first-child{fill:red}</style>"
       R"~(<circle r="1"/><rect id="t" fill="lime"/>)~",
       "#00ff00"},
  });
}

// Recovery from odd sheet text. An unterminated comment swallows the rest of the sheet, while an
// unterminated block still yields the declarations it holds. In ".c{a{fill:red} fill:red;
// fill:lime}" the nested block and the text after it, up to the semicolon, are one broken
// declaration, so only fill:lime remains. A semicolon inside a string does not end a declaration,
// and a sheet whose type names another language adds no rules.
TEST(StyleResolver, SheetTextWithCommentsCdataAndAtRules) {
  CheckFillCases({
      {"CDATA and a comment",
       "<style><![CDATA[ /* .c{fill:red} */ .c{fill:lime} ]]></style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"at-rules passed over",
       "<style>@import url(x.css); @media all { .c{fill:red} } "
       "@font-face{font-family:x} .c{fill:lime}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"unterminated comment",
       "<style>.c{fill:lime} /* .c{fill:red}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"unterminated block",
       "<style>.c{fill:lime</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"semicolon in a string",
       R"~(<style>.c{font-family:"a;fill:red"; fill:lime}</style>)~"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"a nested block swallows its declaration",
       "<style>.c{a{fill:red} fill:red; fill:lime}</style>"
       R"~(<rect id="t" class="c"/>)~",
       "#00ff00"},
      {"other sheet languages ignored",
       R"~(<style type="text/x-other">.c{fill:red}</style>)~"
       R"~(<rect id="t" class="c" fill="lime"/>)~",
       "#00ff00"},
      {"comment in the style attribute", R"~(<rect id="t" style="/*fill:red;*/fill:lime"/>)~",
       "#00ff00"},
  });
}

// An unreadable fill counts as not declared and so inherits, whereas "initial" is a value and
// gives black even inside a lime group. currentColor is inherited as a keyword, not as the colour
// it had on the parent: a group with color red and fill currentColor gives its lime-coloured child
// a lime fill. It is also resolved after all declarations are read, so a color that stands behind
// the fill in the same style still counts.
TEST(StyleResolver, FillsInheritAndFollowCurrentColor) {
  CheckFillCases({
      {"no fill is black", R"~(<rect id="t"/>)~", "#000000"},
      {"inherited from a group", R"~(<g fill="lime"><g><rect id="t"/></g></g>)~", "#00ff00"},
      {"inherited from a group's class",
       "<style>.g{fill:lime}</style>"
       R"~(<g class="g"><rect id="t"/></g>)~",
       "#00ff00"},
      {"inherit keyword over a rule",
       "<style>rect{fill:red}</style>"
       R"~(<g fill="lime"><rect id="t" style="fill:inherit"/></g>)~",
       "#00ff00"},
      {"initial keyword", R"~(<g fill="lime"><rect id="t" fill="initial"/></g>)~", "#000000"},
      {"an unreadable fill inherits", R"~(<g fill="lime"><rect id="t" fill="bogus"/></g>)~",
       "#00ff00"},
      {"none", R"~(<g fill="lime"><rect id="t" fill="none"/></g>)~", "none"},
      {"named colour in any case", R"~(<rect id="t" fill="LimeGreen"/>)~", "#32cd32"},
      {"short hex", R"~(<rect id="t" fill="#0f0"/>)~", "#00ff00"},
      {"translucent colour", R"~(<rect id="t" fill="rgba(0,255,0,0.5)"/>)~", "#00ff00 alpha 0.50"},
      {"transparent paints nothing", R"~(<rect id="t" fill="transparent"/>)~", "none"},
      {"currentColor", R"~(<rect id="t" fill="currentColor" color="lime"/>)~", "#00ff00"},
      {"currentColor follows the element's own color",
       R"~(<g fill="currentColor" color="red"><rect id="t" color="lime"/></g>)~", "#00ff00"},
      {"color from a rule",
       "<style>.c{color:#0f0}</style>"
       R"~(<rect id="t" class="c" fill="currentColor"/>)~",
       "#00ff00"},
      {"color declared after the fill", R"~(<rect id="t" style="fill:currentColor;color:lime"/>)~",
       "#00ff00"},
      {"color: currentColor inherits",
       R"~(<g color="lime"><rect id="t" color="currentColor")~"
       R"~( fill="currentColor"/></g>)~",
       "#00ff00"},
  });
}

// A gradient becomes its mean colour over the offsets 0 to 1. For red to blue, that is 127.5 of
// each, rounded to 128, hence #800080. With stops at 50% and 75%, red holds the first half and
// half of the quarter between them: 0.5 + 0.125 = 0.625, or 159 (9f); blue has the remaining
// 0.375, or 96 (60). A stop with opacity 0 lowers the mean alpha without tinting the colour. The
// fallback colour serves a reference that is missing or names a shape, but not a gradient that
// exists without stops.
TEST(StyleResolver, PaintReferencesBecomeOneColour) {
  // Shared by several cases under the id "g". Those that need other stops define their own "g"
  // instead of adding this one, so the id stays unique within a document.
  const std::string redToBlue = R"~(<linearGradient id="g"><stop offset="0" stop-color="red"/>)~"
                                R"~(<stop offset="1" stop-color="blue"/></linearGradient>)~";
  CheckFillCases({
      {"mean of two stops", redToBlue + R"~(<rect id="t" fill="url(#g)"/>)~",
       "#800080 approximated"},
      {"quoted reference in a style", redToBlue + R"~(<rect id="t" style="fill:URL( '#g' )"/>)~",
       "#800080 approximated"},
      {"stops padded to the ends",
       R"~(<radialGradient id="g"><stop offset="50%" stop-color="#f00"/>)~"
       R"~(<stop offset="75%" stop-color="#00f"/></radialGradient>)~"
       R"~(<rect id="t" fill="url(#g)"/>)~",
       "#9f0060 approximated"},
      {"stops from the referenced gradient",
       redToBlue + R"~(<linearGradient id="h" xlink:href="#g" x2="0"/>)~"
                   R"~(<rect id="t" fill="url(#h)"/>)~",
       "#800080 approximated"},
      {"stop colours from style and sheet",
       R"~(<style>.s{stop-color:blue}</style><linearGradient id="g">)~"
       R"~(<stop offset="0" style="stop-color:red"/><stop offset="1" class="s"/></linearGradient>)~"
       R"~(<rect id="t" fill="url(#g)"/>)~",
       "#800080 approximated"},
      {"transparent stops add no colour",
       R"~(<linearGradient id="g"><stop offset="0" stop-color="lime"/>)~"
       R"~(<stop offset="1" stop-color="red" stop-opacity="0"/></linearGradient>)~"
       R"~(<rect id="t" fill="url(#g)"/>)~",
       "#00ff00 approximated alpha 0.50"},
      {"one stop is a plain colour",
       R"~(<linearGradient id="g"><stop stop-color="lime"/></linearGradient>)~"
       R"~(<rect id="t" fill="url(#g)"/>)~",
       "#00ff00"},
      {"a gradient without stops paints nothing",
       R"~(<linearGradient id="g"/><rect id="t" fill="url(#g) lime"/>)~", "none"},
      {"a cycle of references paints nothing",
       R"~(<linearGradient id="g" href="#h"/><linearGradient id="h" href="#g"/>)~"
       R"~(<rect id="t" fill="url(#g)"/>)~",
       "none"},
      {"missing reference: the fallback", R"~(<rect id="t" fill="url(#nothing) lime"/>)~",
       "#00ff00"},
      {"missing reference without fallback", R"~(<rect id="t" fill="url(#nothing)"/>)~", "none"},
      {"reference to a shape: the fallback", R"~(<rect id="t" fill="url(#t) #0f0"/>)~", "#00ff00"},
      // A pattern is tiled by the walk; the colour it stands as where it cannot be tiled is
      // its fallback, or else its first painted shape's.
      {"pattern: the fallback its one colour",
       R"~(<pattern id="p"><rect width="1" height="1" fill="red"/></pattern>)~"
       R"~(<rect id="t" fill="url(#p) lime"/>)~",
       "#00ff00 pattern"},
      {"pattern: its first painted shape its one colour",
       R"~(<pattern id="p"><g fill="none"><rect width="1" height="1"/></g>)~"
       R"~(<circle r="1" fill="lime"/></pattern><rect id="t" fill="url(#p)"/>)~",
       "#00ff00 pattern"},
      {"pattern without content, through href too: nothing",
       R"~(<pattern id="p"/><pattern id="q" href="#p"/><rect id="t" fill="url(#q) lime"/>)~",
       "none"},
      {"inherited reference", redToBlue + R"~(<g fill="url(#g)"><rect id="t"/></g>)~",
       "#800080 approximated"},
  });
}

// font-size from the inherited size: em and percentages of the parent's, keywords at a
// medium of 16; the element's own size is what its other em lengths are of.
TEST(StyleResolver, FontSizesFromTheInheritedSize) {
  // Expected sizes with 20 inherited: 2em is 40, 50% is 10, 1ex is half an em and so 10, larger is
  // 20 * 1.2 = 24 and smaller is 20 / 1.2. The absolute keywords and "initial" ignore the 20. A
  // negative or unknown value is dropped, which leaves the inherited 20.
  const struct {
    const char* value;
    double size;
  } cases[] = {
      {"10", 10},    {"2em", 40},      {"50%", 10},     {"1ex", 10},
      {"small", 13}, {"xx-large", 32}, {"larger", 24},  {"smaller", 20 / 1.2},
      {"-1", 20},    {"big", 20},      {"inherit", 20}, {"initial", 16},
  };
  for (const auto& test : cases) {
    // The group sets the inherited size; the rect sets its own size together with a stroke width
    // in em, to show which of the two sizes em refers to.
    const std::string content = std::string(R"~(<g font-size="20"><rect id="t" font-size=")~") +
                                test.value + R"~(" stroke-width="0.5em"/></g>)~";
    const ComputedStyle style = StyleOf(content, "t");
    EXPECT_NEAR(style.fontSize, test.size, 1e-9) << test.value;
    // Half of the element's own size, not of the group's: with "2em" the size is 40 and the stroke
    // width 20, where the parent's size would give 10.
    EXPECT_NEAR(style.strokeWidth, test.size / 2, 1e-9) << test.value;
  }
}

// The text properties, read from the end as fill is: a later valid value wins whatever the
// rules, values or importance around it, an unreadable one changes nothing, and em is of the
// element's own size wherever the font-size stands.
TEST(StyleResolver, TextPropertiesTakeTheirLastValidValue) {
  // Puts the compared properties into one string, so that a case also fails when a property it
  // does not mention has changed. Only the first family is shown, or "-" when there is none.
  const auto describe = [](const ComputedStyle& style) {
    char text[160];
    std::snprintf(text, sizeof text, "size %g spacing %g weight %d anchor %d family %s",
                  style.fontSize, style.text.letterSpacing, style.text.font.weight,
                  static_cast<int>(style.text.anchor),
                  style.text.font.families.empty() ? "-" : style.text.font.families[0].c_str());
    return std::string(text);
  };
  // The baseline: the same group and text without a sheet or style. Expected values that a case
  // does not touch come from here, so the tables need not spell out the defaults.
  const ComputedStyle plain = StyleOf(R"~(<g font-weight="300"><text id="t"/></g>)~", "t");
  // Builds an expected description from the baseline with the given properties replaced. A null
  // family keeps the baseline's families.
  const auto with = [&](double size, double spacing, int weight, TextAnchor anchor,
                        const char* family) {
    ComputedStyle style = plain;
    style.fontSize = size;
    style.text.letterSpacing = spacing;
    style.text.font.weight = weight;
    style.text.anchor = anchor;
    if (family != nullptr) style.text.font.families = {family};
    return describe(style);
  };
  // The size without any font-size declared, for cases that leave the size alone.
  const double medium = plain.fontSize;
  // In the first case, "bogus" and the negative size are both unreadable, so the 10px of the
  // middle rule stays. In the second, 0.5em is of the 30px set by a later rule, hence 15.
  // "inherit" replaces the earlier bold with the group's 300, as any valid value would.
  const struct {
    const char* what;
    const char* sheet;
    const char* style;
    std::string expected;
  } cases[] = {
      {"repeated selector, later values unreadable",
       "text{font-size:30px} text{font-size:10px;font-size:bogus} text{font-size:-2px}", "",
       with(10, 0, 300, TextAnchor::kStart, nullptr)},
      {"em of the own size, set by a later rule", "text{letter-spacing:0.5em} text{font-size:30px}",
       "", with(30, 15, 300, TextAnchor::kStart, nullptr)},
      {"family: the last readable list",
       "text{font-family:serif} text{font-family:'DejaVu Sans'} text{font-family:,}", "",
       with(medium, 0, 300, TextAnchor::kStart, "DejaVu Sans")},
      {"inherit is a value", "text{font-weight:bold} text{font-weight:inherit}", "",
       with(medium, 0, 300, TextAnchor::kStart, nullptr)},
      {"importance over a later rule", "text{text-anchor:middle!important} text{text-anchor:end}",
       "", with(medium, 0, 300, TextAnchor::kMiddle, nullptr)},
      {"an unreadable style attribute keeps the sheet's", "text{font-size:30px;font-weight:bold}",
       "font-size:big;font-weight:heavy", with(30, 0, 700, TextAnchor::kStart, nullptr)},
  };
  for (const auto& test : cases) {
    const std::string content = std::string("<style>") + test.sheet +
                                R"~(</style><g font-weight="300"><text id="t" style=")~" +
                                test.style + R"~("/></g>)~";
    EXPECT_EQ(describe(StyleOf(content, "t")), test.expected) << test.what;
  }
}

// The font shorthand and its longhands in one order of declaration: the shorthand resets a
// longhand declared before it, wherever that stands (attribute, earlier rule, own block), and
// a longhand after it wins; properties the shorthand does not set are kept.
TEST(StyleResolver, FontShorthandResetsTheLonghandsBeforeIt) {
  // Reduces the style to one string, with the slant as 1 for italic and 0 for anything else.
  // Letter spacing is included because the shorthand does not set it and must leave it as it was.
  const auto describe = [](const ComputedStyle& style) {
    char text[160];
    std::snprintf(text, sizeof text, "size %g weight %d italic %d family %s spacing %g",
                  style.fontSize, style.text.font.weight,
                  static_cast<int>(style.text.font.slant == FontSlant::kItalic),
                  style.text.font.families.empty() ? "-" : style.text.font.families[0].c_str(),
                  style.text.letterSpacing);
    return std::string(text);
  };
  // A shorthand sets the longhands it does not name back to their initial values, so "font:12px
  // serif" turns an earlier bold into 400. The 2em in the fourth case is of the inherited 16 and
  // gives 32; the 12px of the shorthand it overrides has no part in it. "font:12px" lacks the
  // required family and is dropped as a whole, so the weight of 700 remains, while the
  // letter-spacing after it is still read.
  const struct {
    const char* what;
    const char* attributes;
    const char* sheet;
    const char* style;
    const char* expected;
  } cases[] = {
      {"a later shorthand resets the weight", "", "text{font-weight:bold} text{font:12px serif}",
       "", "size 12 weight 400 italic 0 family serif spacing 0"},
      {"in one block too", "", "", "font-weight:bold;font-style:italic;font:12px serif",
       "size 12 weight 400 italic 0 family serif spacing 0"},
      {"over a presentation attribute", R"~(font-weight="bold" font-size="30")~", "",
       "font:italic 12px serif", "size 12 weight 400 italic 1 family serif spacing 0"},
      {"a longhand after the shorthand wins", "", "text{font:bold 12px serif}",
       "font-weight:300;font-size:2em", "size 32 weight 300 italic 0 family serif spacing 0"},
      {"an unreadable shorthand changes nothing", "", "text{font-weight:bold}",
       "font:12px;letter-spacing:1px", "size 16 weight 700 italic 0 family serif spacing 1"},
      {"the last valid shorthand of several", "", "text{font:bold 10px a} text{font:20px b}",
       "font-style:italic", "size 20 weight 400 italic 1 family b spacing 0"},
  };
  for (const auto& test : cases) {
    // The text stands directly in the root, so what it inherits are the root's initial values,
    // such as the size of 16.
    const std::string content = std::string("<style>") + test.sheet + R"~(</style><text id="t" )~" +
                                test.attributes + R"~( style=")~" + test.style + R"~("/>)~";
    EXPECT_EQ(describe(StyleOf(content, "t")), test.expected) << test.what;
  }
}

// The absolute units all come to 96 user units per inch: 2.54cm, 25.4mm, 72pt and 6pc are each one
// inch. A negative width is readable and becomes 0, but "1 2" and "wide" are not and keep the
// inherited 7. So does 1e308in, because 1e308 times 96 is more than a double can hold.
TEST(StyleResolver, StrokeLengthsInUserUnits) {
  struct LengthCase {
    std::string value;
    double width;
  };
  const LengthCase cases[] = {
      {"3", 3},       {"3px", 3},  {"1in", 96}, {"2.54cm", 96}, {"25.4mm", 96},
      {"72pt", 96},   {"6pc", 96}, {"1em", 16}, {"2ex", 16},    {"10%", 50 / std::sqrt(2.0)},
      {"1e1", 10},    {"-1", 0},   {"1 2", 7},  {"wide", 7},    {"inherit", 7},
      {"1e308in", 7},
  };
  for (const LengthCase& test : cases) {
    const std::string content =
        R"~(<g stroke-width="7"><rect id="t" stroke-width=")~" + test.value + R"~("/></g>)~";
    // The viewport of 300 by 400 makes the percentage basis differ from both sides: sqrt((300² +
    // 400²) / 2) = 500 / sqrt(2), about 353.55, of which 10% is 50 / sqrt(2).
    EXPECT_NEAR(StyleOf(content, "t", {300, 400}).strokeWidth, test.width, 1e-9) << test.value;
  }
}

// A list of odd length is doubled, so "5,2,1" gives six values and an inherited "9" gives {9, 9}.
// Lists that are all zero or contain a negative length yield an empty array, like "none", and do
// not fall back to the group's 9. Only a value that cannot be parsed does that.
TEST(StyleResolver, DashArrays) {
  struct DashCase {
    std::string value;
    std::vector<double> dashes;
  };
  const DashCase cases[] = {
      {"5 2", {5, 2}},
      {"5,2,1", {5, 2, 1, 5, 2, 1}},
      {"1in, 10%", {96, 10}},
      {"none", {}},
      {"0 0", {}},
      {"4 -1", {}},
      {"4 x", {9, 9}},  // unreadable: the inherited array
  };
  for (const DashCase& test : cases) {
    const std::string content = R"~(<g stroke-dasharray="9"><rect id="t" stroke-dasharray=")~" +
                                test.value + R"~("/></g>)~";
    // In a square viewport of 100 by 100, the percentage basis is sqrt((100² + 100²) / 2) = 100,
    // so 10% is exactly 10 and can be compared without a tolerance.
    EXPECT_EQ(DashArray(StyleOf(content, "t", {100, 100})), test.dashes) << test.value;
  }
}

TEST(StyleResolver, WhatInheritsAndWhatDoesNot) {
  // The group sets both kinds of property and the rect sets none, so whatever the rect shows was
  // either inherited or is an initial value.
  const ComputedStyle style = StyleOf(
      R"~(<g opacity="0.5" display="inline" clip-path="url(#c)" mask="url(#m)" fill-opacity="50%")~"
      R"~( stroke="blue" stroke-opacity="0.25" stroke-linejoin="round" stroke-linecap="square")~"
      R"~( stroke-miterlimit="8" stroke-dashoffset="2" fill-rule="evenodd" clip-rule="evenodd")~"
      R"~( visibility="hidden" color="lime"><rect id="t"/></g>)~",
      "t");
  // Opacity, clip path and mask apply to the group as a whole. If the child inherited them too,
  // they would take effect twice.
  EXPECT_EQ(style.opacity, 1);
  EXPECT_TRUE(style.displayed);
  EXPECT_EQ(style.clipPath, "");
  EXPECT_EQ(style.mask, "");
  // A percentage is read as a fraction: 50% is 0.5.
  EXPECT_EQ(style.fillOpacity, 0.5);
  // No alpha suffix appears although stroke-opacity is 0.25: that opacity is kept in
  // strokeOpacity, apart from the alpha of the paint's own colour.
  EXPECT_EQ(Describe(style.stroke), "#0000ff");
  EXPECT_EQ(style.strokeOpacity, 0.25);
  EXPECT_EQ(style.lineJoin, LineJoin::kRound);
  EXPECT_EQ(style.lineCap, LineCap::kSquare);
  EXPECT_EQ(style.miterLimit, 8);
  EXPECT_EQ(style.dashOffset, 2);
  EXPECT_EQ(style.fillRule, FillRule::kEvenOdd);
  EXPECT_EQ(style.clipRule, FillRule::kEvenOdd);
  EXPECT_FALSE(style.visible);
  EXPECT_EQ(style.color.green, 255);

  // The same properties set on the element itself do take effect, here through the style
  // attribute.
  const ComputedStyle own =
      StyleOf(R"~(<rect id="t" style="opacity:0; display:none; clip-path:url(#c); mask:url('#m');)~"
              R"~( visibility:visible; stroke-miterlimit:0.5"/>)~",
              "t");
  EXPECT_EQ(own.opacity, 0);
  EXPECT_FALSE(own.displayed);
  // The reference is kept as it was written. The mask below even keeps its quotes, so whoever
  // looks up the id has to strip them.
  EXPECT_EQ(own.clipPath, "url(#c)");
  EXPECT_EQ(own.mask, "url('#m')");
  EXPECT_TRUE(own.visible);
  // Nothing is inherited here, so the rejected value leaves the initial limit of 4.
  EXPECT_EQ(own.miterLimit, 4);  // below 1 is unreadable
}

// The fixture of the fidelity test: every square but the background is lime when the
// cascade is right.
TEST(StyleResolver, SpecificityFixtureIsLimeEverywhere) {
  TiXmlDocument document(KORVANE_FIXTURE_DIR "/full_svg/css_cascade.svg");
  // Has to stop the test on failure, because the next line dereferences the root element.
  ASSERT_TRUE(document.LoadFile());
  const TiXmlElement& root = *document.RootElement();
  const ElementIndex index(root);
  const StyleResolver resolver(root, index);
  int squares = 0;
  // Elements still to visit, each with its style already computed. As every entry carries the
  // style its children need, the order of the visits does not matter, and a style is computed once
  // per element instead of once per path from the root. The viewport of 180 by 140 is the same for
  // all of them.
  std::vector<std::pair<const TiXmlElement*, ComputedStyle>> pending{
      {&root, resolver.Compute(root, ComputedStyle{}, {180, 140})}};
  while (!pending.empty()) {
    // Copies the entry instead of binding a reference: pop_back destroys the original, and
    // emplace_back in the loop below may move the vector's storage.
    const auto [element, style] = pending.back();
    pending.pop_back();
    const char* name = element->Attribute("class");
    // A square without a class attribute is checked as well; the null test also keeps std::string
    // from being built from a null pointer.
    if (element->ValueStr() == "rect" && (name == nullptr || std::string(name) != "bg")) {
      ++squares;
      // The row in the message points to the failing square in the fixture.
      EXPECT_EQ(Describe(style.fill), "#00ff00") << element->Row();
    }
    // Children of every element are visited, whether or not the element itself was a square, so
    // nested squares are reached through their groups.
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.emplace_back(child, resolver.Compute(*child, style, {180, 140}));
  }
  // Makes sure that the walk met the squares at all; with none found, the colour check above would
  // never have run. The number has to follow the fixture when squares are added or removed.
  EXPECT_EQ(squares, 12);
}

}  // namespace
}  // namespace korvane
