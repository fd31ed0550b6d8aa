/*
 * Checks how XML text is prepared before the reader parses it: entities declared in the internal
 * subset are expanded, text with nothing to expand is reported as not rewritten, and documents
 * that cannot be accepted are refused with a reason. Each test passes a small document through one
 * helper, which gathers the verdict, the new text and the reason for the assertions. One test also
 * loads its document through SvgLoader, to show that an expanded value arrives as a shape's
 * colour.
 */
#include "app/xml_entities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drawing/svg_loader.h"

namespace korvane {
namespace {

std::string Repeat(const std::string& text, std::size_t count) {
  std::string repeated;
  for (std::size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// What Illustrator writes at the top of every file, and a style entity as its "entity
// references" export writes them.
constexpr char kIllustratorDrawing[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!-- Generator: Adobe Illustrator 16.0.0, SVG Export Plug-In -->\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\n"
    "\t<!ENTITY ns_extend \"http://ns.adobe.com/Extensibility/1.0/\">\n"
    "\t<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">\n"
    "\t<!ENTITY st0 \"#FF8000\">\n"
    "]>\n"
    "<svg version=\"1.1\" xmlns:x=\"&ns_extend;\" xmlns=\"&ns_svg;\">\n"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"&st0;\"/>\n"
    "</svg>\n";

struct Prepared {
  bool accepted = false;
  bool rewritten = false;
  std::string text;
  std::string reason;
};

// Starts from a fresh result on each call, so no text or reason from an earlier document can
// satisfy an assertion.
Prepared Prepare(const std::string& text) {
  Prepared prepared;
  prepared.accepted = PrepareXmlText(text, prepared.text, prepared.rewritten, prepared.reason);
  return prepared;
}

TEST(XmlEntities, TheInternalSubsetIsReadAndItsTextEntitiesExpanded) {
  const Prepared prepared = Prepare(kIllustratorDrawing);
  ASSERT_TRUE(prepared.accepted) << prepared.reason;
  ASSERT_TRUE(prepared.rewritten);
  // The public identifier must survive while the declarations go: the next check finds no ENTITY
  // anywhere in the text.
  EXPECT_NE(prepared.text.find("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""),
            std::string::npos);
  EXPECT_EQ(prepared.text.find("ENTITY"), std::string::npos);
  EXPECT_NE(prepared.text.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(prepared.text.find("fill=\"#FF8000\""), std::string::npos);
  // Every line keeps its number, so the reader's positions still point into the file.
  const std::string original = kIllustratorDrawing;
  // Both counts are 10, so the line breaks around the three removed declarations must stay.
  EXPECT_EQ(std::count(prepared.text.begin(), prepared.text.end(), '\n'),
            std::count(original.begin(), original.end(), '\n'));

  // The same document through the loader: the fill is written only as a reference to st0, so the
  // colour comes out right only if the expansion reached the reader.
  SvgLoader drawing;
  ASSERT_TRUE(drawing.LoadFromText(kIllustratorDrawing)) << drawing.failureReason;
  ASSERT_EQ(drawing.shapes.size(), 1u);
  EXPECT_EQ(drawing.shapes[0].colour, kDirectColourBase + 0xFF8000);
}

TEST(XmlEntities, TextWithNothingToExpandGoesToTheReaderAsItIs) {
  // Predefined, undeclared and permitted numeric references stay as written, as does a lone
  // ampersand. A reference to character 0 is refused in content or a value, but in a comment,
  // CDATA section or processing instruction it is plain text and must pass.
  for (const std::string text :
       {"<svg><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"&amp;&foo;&#48;&#x9;\"/></svg>",
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\"><svg>&undeclared;</svg>",
        "<svg><!-- &#0; --><![CDATA[&#0;]]><?pi &#0;?></svg>", "<svg>a & b</svg>",
        // Between values a reference is no reference; the quote inside the first value
        // opens nothing.
        "<svg t='\"' &#0;/>"}) {
    const Prepared prepared = Prepare(text);
    EXPECT_TRUE(prepared.accepted) << text << ": " << prepared.reason;
    EXPECT_FALSE(prepared.rewritten) << text;
  }
}

TEST(XmlEntities, ExpansionKeepsTheQuotingAndLeavesOtherReferencesToTheReader) {
  // The value of q stands in single quotes and so can hold double ones. Put into t, which double
  // quotes delimit, they must be escaped or they would end the attribute early. The numeric
  // reference and the undeclared other are left for the reader.
  const Prepared prepared = Prepare(
      "<!DOCTYPE svg [ <!ENTITY q 'say \"&amp;\" &#65;&other;'> <!ENTITY a \"A\"> "
      "<!ENTITY a \"second\"> ]><svg t=\"&q;\" u='&a;'>&q;</svg>");
  ASSERT_TRUE(prepared.accepted) << prepared.reason;
  EXPECT_NE(prepared.text.find("t=\"say &quot;&amp;&quot; &#65;&other;\""), std::string::npos)
      << prepared.text;
  // The first declaration of a name holds; content needs no quotes escaped.
  EXPECT_NE(prepared.text.find("u='A'>say \"&amp;\""), std::string::npos) << prepared.text;
}

TEST(XmlEntities, NestingUpToTheBoundExpands) {
  std::string subset = "<!ENTITY e0 \"x\">";
  // Each level names the one below twice, so the text doubles per level. The chain from the top
  // name down to e0 is exactly kMaxEntityNesting entities long; at a bound of 5, e4 gives 16
  // letters.
  for (std::size_t level = 1; level < kMaxEntityNesting; ++level)
    subset += "<!ENTITY e" + std::to_string(level) + " \"&e" + std::to_string(level - 1) + ";&e" +
              std::to_string(level - 1) + ";\">";
  const std::string top = "e" + std::to_string(kMaxEntityNesting - 1);
  const Prepared prepared = Prepare("<!DOCTYPE svg [" + subset + "]><svg a=\"&" + top + ";\"/>");
  ASSERT_TRUE(prepared.accepted) << prepared.reason;
  EXPECT_NE(prepared.text.find(Repeat("x", 1u << (kMaxEntityNesting - 1))), std::string::npos);
}

struct RefusedCase {
  const char* name;
  std::string text;
  const char* reason;  // a part of the XML error line
};

TEST(XmlEntities, UnsafeOrBrokenDocumentsAreRefusedWithAReason) {
  // Each level repeats the one below ten times, so lol9 would stand for a billion copies of lol;
  // the nesting bound has to stop it.
  std::string laughs = "<!ENTITY lol0 \"lol\">";
  for (int level = 1; level <= 9; ++level)
    laughs += "<!ENTITY lol" + std::to_string(level) + " \"" +
              Repeat("&lol" + std::to_string(level - 1) + ";", 10) + "\">";
  // Only five entities deep, w4 to w0, so the nesting bound lets it through. It would still give
  // 60^4 = 12,960,000 copies of a four-letter word, nearly 52 million characters, which the size
  // limit must catch.
  std::string wide = "<!ENTITY w0 \"wide\">";
  for (int level = 1; level <= 4; ++level)
    wide += "<!ENTITY w" + std::to_string(level) + " \"" +
            Repeat("&w" + std::to_string(level - 1) + ";", 60) + "\">";
  // Some cases sit right at an edge. lol5 needs six nested entities, one over the bound. The
  // column 23 in the NUL case counts from one and points at the ampersand. The number in "wraps
  // around" is 2^64 + 48, which 64-bit arithmetic would take for the permitted 48. The entity z is
  // refused although nothing refers to it.
  const RefusedCase cases[] = {
      {"billion laughs", "<!DOCTYPE svg [" + laughs + "]><svg>&lol9;</svg>", "nested deeper"},
      {"too deep", "<!DOCTYPE svg [" + laughs + "]><svg a=\"&lol5;\"/>", "nested deeper than 5"},
      {"too wide", "<!DOCTYPE svg [" + wide + "]><svg a=\"&w4;\"/>", "expand the document past"},
      {"self", "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><svg>&a;</svg>",
       "refers to itself"},
      {"external", "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><svg a=\"&e;\"/>",
       "the entity e is external; external entities are never read"},
      {"markup", "<!DOCTYPE svg [<!ENTITY m \"<rect/>\">]><svg>&m;</svg>", "holds markup"},
      {"parameter", "<!DOCTYPE svg [<!ENTITY % p \"x\"> %p; ]><svg/>",
       "parameter entities are not read"},
      {"unclosed", "<!DOCTYPE svg [<!ENTITY a \"x\">", "not closed"},
      {"NUL", "<svg><path d=\"M0,0L1,0&#0;L1,1Z\"/></svg>",
       "line 1, column 23: a character reference to a character XML does not allow: &#0;"},
      {"NUL in hex", "<svg a=\"&#x0;\"/>", "does not allow: &#x0;"},
      {"control", "<svg>&#x1B;</svg>", "does not allow"},
      {"surrogate", "<svg a=\"&#xD800;\"/>", "does not allow"},
      {"beyond Unicode", "<svg a=\"&#x110000;\"/>", "does not allow"},
      {"wraps around", "<svg a=\"&#18446744073709551664;\"/>", "does not allow"},
      {"no digits", "<svg a=\"&#;\"/>", "not a number: &#;"},
      {"not closed", "<svg a=\"&#48 \"/>", "not a number"},
      {"line end", "<svg>&#\n</svg>", "not a number: &#"},
      {"in an entity", "<!DOCTYPE svg [<!ENTITY z \"&#0;\">]><svg/>", "does not allow"},
  };
  for (const RefusedCase& c : cases) {
    const Prepared prepared = Prepare(c.text);
    EXPECT_FALSE(prepared.accepted) << c.name;
    // Searching backwards from position 0 can match only at the start, so this demands the prefix,
    // not just its presence somewhere in the reason.
    EXPECT_EQ(prepared.reason.rfind("XML error at line ", 0), 0u)
        << c.name << ": " << prepared.reason;
    EXPECT_NE(prepared.reason.find(c.reason), std::string::npos)
        << c.name << ": " << prepared.reason;
  }
}

}  // namespace
}  // namespace korvane
