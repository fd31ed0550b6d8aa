// The full reading knows elements by their namespace: a prefix bound to SVG's namespace reads
// as no prefix, and an element of another namespace draws nothing, however it is spelt.
#include <gtest/gtest.h>

#include <string>

#include "drawing/svg_loader.h"

namespace korvane {
namespace {

// The single quotes belong to the value, so it can be pasted straight after "xmlns=" as a complete
// attribute.
constexpr char kSvg[] = "'http://www.w3.org/2000/svg'";

// Slots are 20 units apart and each rect is 10 wide, so x 0 covers 0 to 10 and x 1 covers 20 to
// 30: rects in different slots never overlap.
std::string Rect(const std::string& name, int x, const std::string& more = "") {
  return "<" + name + " x='" + std::to_string(x * 20) + "' width='10' height='10' " + more + "/>";
}

// A case checks only how many shapes come out, so a rect that must be ignored mostly stands beside
// one that must be drawn, or the load could pass by reading nothing.
TEST(SvgNamespaces, ElementsAreReadByTheirNamespace) {
  const std::string svg = kSvg;
  const struct {
    const char* name;
    std::string document;
    std::size_t shapes;
  } cases[] = {
      {"svg prefix throughout",
       "<svg:svg xmlns:svg=" + svg + "><svg:g>" + Rect("svg:rect", 0) + "</svg:g></svg:svg>", 1},
      {"any prefix bound to svg",
       "<svg xmlns=" + svg + " xmlns:s=" + svg + ">" + Rect("s:rect", 0) + Rect("rect", 1) +
           "</svg>",
       2},
      {"a prefix of another namespace",
       "<svg xmlns=" + svg + " xmlns:o='http://example.com/o'>" + Rect("o:rect", 0) +
           Rect("rect", 1) + "</svg>",
       1},
      {"a default namespace of another kind, with its children",
       "<svg xmlns=" + svg + "><g xmlns='http://example.com/o'>" + Rect("rect", 0) + "</g>" +
           Rect("rect", 1) + "</svg>",
       1},
      {"a prefix rebound inside",
       "<svg xmlns=" + svg + " xmlns:a=" + svg + "><g xmlns:a='http://example.com/o'>" +
           Rect("a:rect", 0) + "</g>" + Rect("a:rect", 1) + "</svg>",
       1},
      {"no namespace at all reads as svg", "<svg>" + Rect("rect", 0) + "</svg>", 1},
      {"an unbound prefix is no svg", "<svg>" + Rect("s:rect", 0) + Rect("rect", 1) + "</svg>", 1},
  };
  // A new loader for each case keeps shapes from one document out of the next count, and the
  // reading option is set before the load that depends on it.
  for (const auto& c : cases) {
    SvgLoader drawing;
    drawing.readingOptions.fullSvg = true;
    EXPECT_TRUE(drawing.LoadFromText(c.document)) << c.name << ": " << drawing.failureReason;
    EXPECT_EQ(drawing.shapes.size(), c.shapes) << c.name;
  }
}

// Sheets select by the local name, and use finds prefixed elements by their id.
TEST(SvgNamespaces, PrefixedElementsAreStyledAndUsedAsAnyOther) {
  SvgLoader drawing;
  drawing.readingOptions.fullSvg = true;
  ASSERT_TRUE(drawing.LoadFromText(
      "<s:svg xmlns:s='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
      "<s:style>rect{fill:#ff0000}</s:style><s:defs>" +
      Rect("s:rect", 0, "id='r'") + "</s:defs><s:use xlink:href='#r' x='40'/></s:svg>"))
      << drawing.failureReason;
  // The rect stands inside defs, so the single shape has to come from the use element that refers
  // to it.
  ASSERT_EQ(drawing.shapes.size(), 1u);
  // The low 24 bits, FF0000, are the fill from the sheet, whose selector is written without the
  // prefix.
  EXPECT_EQ(drawing.shapes[0].colour, 0x2FF0000);
}

// With fullSvg left as it is, a prefixed root is not taken for svg and the load fails, though the
// same markup gives one shape in the full reading above.
TEST(SvgNamespaces, TheDefaultReadingKeepsItsNames) {
  SvgLoader drawing;
  EXPECT_FALSE(drawing.LoadFromText("<svg:svg xmlns:svg=" + std::string(kSvg) + ">" +
                                    Rect("svg:rect", 0) + "</svg:svg>"));
  EXPECT_EQ(drawing.failureReason, "no top-level svg element");
}

}  // namespace
}  // namespace korvane
