/*
 * Checks which elements SvgLoader draws, in what order, and which it counts as rejected. The
 * snippet builders give a shape a fill that serves as its tag, so the numbers read back from the
 * colours tell which elements were drawn and when. Walk runs the same document on one thread and
 * on four and expects equal results, so the hand-written cases cover both ways of walking at once.
 * Random trees then compare direct walks and loads from text, at several thread counts, with a
 * one-thread walk.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "svg/element_kind.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

// Gives upper-case hex without leading zeros, so 10 becomes A. A 32-bit int needs at most 8 digits
// and the terminating zero, which the 16 bytes hold.
std::string Hex(int tag) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", tag);
  return text;
}

// Readable shapes tagged by their fill, so the order of the drawing's shapes can be read back.
std::string Rect(int tag) {
  return R"(<rect x="0" y="0" width="1" height="1" fill="#)" + Hex(tag) + R"("/>)";
}
std::string Circle(int tag) {
  return R"(<circle cx="0" cy="0" r="1" fill="#)" + Hex(tag) + R"("/>)";
}
std::string Polygon(int tag) {
  return R"(<polygon points="0,0 1,0 1,1" fill="#)" + Hex(tag) + R"("/>)";
}
std::string Path(int tag) {
  return R"(<path d="M0,0L1,0L1,1Z" fill="#)" + Hex(tag) + R"("/>)";
}

struct WalkResult {
  bool producedShape = false;
  // The fill tag of every shape, in the drawing's order.
  std::vector<int> tags;
  std::map<std::string, int> rejections;
};

// Starts from a fresh loader, so the shapes and rejections read back are the totals of this one
// walk.
WalkResult WalkOnThreads(const TiXmlElement& svg, unsigned threads) {
  SvgLoader drawing;
  WalkResult result;
  result.producedShape = drawing.WalkGroup(svg, threads);
  // A fill of #A comes back as colour 0x200000A; taking off 0x2000000 leaves the tag 10.
  for (const Shape& shape : drawing.shapes) result.tags.push_back(shape.colour - 0x2000000);
  result.rejections = drawing.rejections;
  return result;
}

// Walks the children of an svg element holding `content`, as Load does, on one thread and on
// several (which walk in different ways), and expects the same from both.
WalkResult Walk(const std::string& content) {
  // Has to outlive both walks, because RootElement points into the tree it owns.
  const auto document = ParseDocument("<svg>" + content + "</svg>");
  const WalkResult single = WalkOnThreads(*document->RootElement(), 1);
  const WalkResult several = WalkOnThreads(*document->RootElement(), 4);
  EXPECT_EQ(several.producedShape, single.producedShape) << content;
  EXPECT_EQ(several.tags, single.tags) << content;
  EXPECT_EQ(several.rejections, single.rejections) << content;
  // Callers check the one-thread result; the three expectations above extend their checks to four
  // threads.
  return single;
}

struct WalkCase {
  const char* what;
  std::string content;
  std::vector<int> tags;
};

template <std::size_t count>
void CheckWalkCases(const WalkCase (&cases)[count]) {
  for (const WalkCase& c : cases) {
    const WalkResult result = Walk(c.content);
    EXPECT_EQ(result.tags, c.tags) << c.what;
    // WalkGroup has to return true exactly when a shape was added, so the expected flag follows
    // from the tag list and the cases carry no field for it.
    EXPECT_EQ(result.producedShape, !c.tags.empty()) << c.what;
  }
}

// The unreadable rect lacks its width: it adds nothing, but the walk goes on to polygon 7. Tag 9
// stands inside a comment and a CDATA section, and would turn up in the list if either were taken
// as markup.
TEST(WalkGroup, VisitsKnownElementsInDocumentOrderAndSkipsTheRest) {
  const WalkCase cases[] = {
      {"one rect", Rect(1), {1}},
      {"empty svg", "", {}},
      {"empty g", "<g/>", {}},
      {"A, g(B, C), D",
       Rect(0xA) + "<g>" + Circle(0xB) + Rect(0xC) + "</g>" + Polygon(0xD),
       {0xA, 0xB, 0xC, 0xD}},
      {"all four shape kinds", Path(1) + Rect(2) + Circle(3) + Polygon(4), {1, 2, 3, 4}},
      {"unreadable rect, then polygon",
       R"(<g><rect x="0" y="0" height="1"/>)" + Polygon(7) + "</g>",
       {7}},
      {"comments, text and CDATA",
       "text<!-- " + Rect(9) + " -->" + Rect(1) + "<![CDATA[" + Rect(9) + "]]>more" + Rect(2),
       {1, 2}},
      {"switch and g nested in each other",
       "<g><switch><g><switch>" + Rect(5) + "</switch></g></switch></g>",
       {5}},
  };
  CheckWalkCases(cases);
}

// Rect(1) is readable, so it would be drawn if the walk entered its container. Some names are real
// SVG elements; others miss a known name by case, a prefix or one trailing character.
TEST(WalkGroup, SkipsUnknownAndMisspelledElementsWithEverythingInside) {
  const char* containers[] = {"defs", "a", "symbol", "mask",  "clipPath", "text",
                              "svg",  "G", "Rect",   "svg:g", "switch:"};
  for (const char* name : containers) {
    const std::string open = std::string("<") + name + ">";
    const std::string close = std::string("</") + name + ">";
    // An unreadable rect inside is not visited, so it is not counted either.
    const WalkResult result = Walk(open + Rect(1) + "<rect/>" + close);
    EXPECT_FALSE(result.producedShape) << name;
    EXPECT_TRUE(result.tags.empty()) << name;
    EXPECT_TRUE(result.rejections.empty()) << name;
  }
  // Apart from use, these have complete geometry, so the name alone keeps them out. An unknown
  // name is no rejection either, hence the empty counts.
  const WalkResult others =
      Walk(R"(<ellipse cx="0" cy="0" rx="1" ry="1"/><line x1="0" y1="0" x2="1" y2="1"/>)"
           R"(<polyline points="0,0 1,0 1,1"/><image x="0" y="0" width="1" height="1"/><use/>)"
           R"(<Rect x="0" y="0" width="1" height="1"/><svg:rect x="0" y="0" width="1" height="1"/>)"
           R"(<CIRCLE cx="0" cy="0" r="1"/>)");
  EXPECT_FALSE(others.producedShape);
  EXPECT_TRUE(others.rejections.empty());
}

TEST(WalkGroup, ReachesAShapeInsideAHundredLevelsOfGroups) {
  std::string content;
  for (int level = 0; level < 100; ++level) content += "<g>";
  content += Rect(3);
  for (int level = 0; level < 100; ++level) content += "</g>";
  EXPECT_EQ(Walk(content).tags, std::vector<int>{3});
}

// In the first case foreignObject is unknown, so Rect(9) inside it does not count; the rect has no
// height and fails; circle 2 draws and ends the switch, so rect 3 is not tried. A g succeeds if
// something inside it draws, and then all its shapes stay, as in the case giving 1 and 2.
TEST(ProcessSwitch, DrawsOnlyItsFirstChildThatProducesAShape) {
  const WalkCase cases[] = {
      {"unknown, failing rect, circle, rect",
       R"(<switch><foreignObject>)" + Rect(9) + R"(</foreignObject><rect x="0" y="0" width="1"/>)" +
           Circle(2) + Rect(3) + "</switch>",
       {2}},
      {"all children fail; the siblings still count",
       Rect(1) + R"(<switch><rect/><polygon points=""/><g/></switch>)" + Rect(2),
       {1, 2}},
      {"no child", "<switch/>" + Rect(1), {1}},
      {"a g chosen whole",
       "<switch><g>" + Rect(1) + Circle(2) + "</g>" + Rect(3) + "</switch>",
       {1, 2}},
      {"an empty g is passed over", "<switch><g><rect/></g>" + Polygon(4) + "</switch>", {4}},
      {"a one-point polygon is chosen",
       R"(<switch><polygon points="5,5" fill="#6"/>)" + Rect(7) + "</switch>",
       {6}},
      {"a path closing nothing is still a shape",
       R"(<switch><path d="M0,0L1,1" fill="#8"/>)" + Rect(7) + "</switch>",
       {8}},
  };
  CheckWalkCases(cases);
}

// Here the switch is the root itself and goes to ProcessSwitch directly, so its return value shows
// without a walk around it.
TEST(ProcessSwitch, ReturnsFalseWhenEveryChildFails) {
  const auto document = ParseDocument(R"(<switch><rect/><circle/></switch>)");
  SvgLoader drawing;
  EXPECT_FALSE(drawing.ProcessSwitch(*document->RootElement()));
  EXPECT_TRUE(drawing.shapes.empty());
}

// The three rects without all attributes are the one with x, the one with y and the first in the
// switch. The switch stops at Rect(1), so the rect after it is not visited; otherwise the count
// would be 4. The ellipse is unknown and adds no entry.
TEST(Rejections, CountEachRejectedShapeElementByReason) {
  const WalkResult result = Walk(
      R"(<rect x="0"/><rect y="0"/><rect x="a" y="0" width="1" height="1"/>)"
      R"(<circle/><polygon/><polygon points=" 1,1"/><path/><path d="M 0,0Z"/><path d="M0,0L1e999,0Z"/>)"
      R"(<switch><rect/>)" +
      Rect(1) + R"(<rect/></switch><ellipse/>)");
  const std::map<std::string, int> expected = {
      {"circle elements without cx, cy or r", 1},
      {"path elements with coordinates out of range", 1},
      {"path elements with unreadable path data", 1},
      {"path elements without d", 1},
      {"polygon elements with unreadable points", 1},
      {"polygon elements without points", 1},
      {"rect elements with unreadable numbers", 1},
      {"rect elements without x, y, width or height", 3},
  };
  EXPECT_EQ(result.rejections, expected);
  EXPECT_EQ(result.tags, std::vector<int>{1});
}

// Elements of every outcome, nested at random in groups, switches and unknown containers, so
// that switches choose among children of every kind, some of them far down.
class RandomTree {
 public:
  explicit RandomTree(unsigned seed) : random_(seed) {}

  // The top level gets 0 to 899 elements, a container 0 to 4. An element above depth 4 is a
  // container in 4 cases of 12 and holds 2 children on average, so the tree thins out with depth.
  std::string Children(int depth) {
    std::string content;
    const int count = Below(depth == 0 ? 900 : 5);
    for (int k = 0; k < count; ++k) content += Element(depth);
    return content;
  }

 private:
  // The standard fixes the output of mt19937 for a seed, so the remainder gives the same tree on
  // every platform. The bound must be above zero.
  int Below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }

  std::string Element(int depth) {
    // Taken for rejected elements and containers too, so no two shapes share a colour and an equal
    // colour means the same element.
    const int tag = ++tags_;
    // From depth 4 on, the cases 8 to 11 cannot come up; this ends the recursion between Element
    // and Children.
    switch (Below(depth < 4 ? 12 : 8)) {
      case 0:
        return Rect(tag);
      case 1:
        return Circle(tag);
      case 2:
        return Polygon(tag);
      case 3:
        return Path(tag);
      case 4:
        return R"(<path d="M0,0L1,1" fill="#)" + Hex(tag) + R"("/>)";  // closes nothing
      case 5:
        return R"(<rect x="0" y="0" width="1"/>)";
      case 6:
        return R"(<circle cx="0" cy="0" r="x"/>)";
      case 7:
        return R"(<path d="M0,0L1e999,0Z"/>)";
      case 8:
      case 9:
        return "<switch>" + Children(depth + 1) + "</switch>";
      case 10:
        return "<g>" + Children(depth + 1) + "</g>";
      default:
        return "<defs>" + Children(depth + 1) + "</defs>";
    }
  }

  std::mt19937 random_;
  int tags_ = 0;
};

void ExpectSameShapes(const SvgLoader& actual, const SvgLoader& expected) {
  // Returns from this helper before the loop could index past the end of the shorter list; the
  // calling test goes on.
  ASSERT_EQ(actual.shapes.size(), expected.shapes.size());
  for (std::size_t i = 0; i < actual.shapes.size(); ++i) {
    EXPECT_EQ(actual.shapes[i].colour, expected.shapes[i].colour) << "shape " << i;
    EXPECT_EQ(actual.shapes[i].outline, expected.shapes[i].outline) << "shape " << i;
  }
  EXPECT_EQ(actual.rejections, expected.rejections);
}

TEST(WalkGroup, GivesTheSameShapesAndRejectionsOnAnyNumberOfThreads) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string text = "<svg>" + RandomTree(seed).Children(0) + "</svg>";
    const auto document = ParseDocument(text);
    SvgLoader single;
    const bool produced = single.WalkGroup(*document->RootElement(), 1);
    // Without both a shape and a rejection in the tree, the comparisons below would show little.
    ASSERT_TRUE(produced);
    ASSERT_FALSE(single.rejections.empty());
    SvgLoader loadedOnOne;
    // Parses the text anew, so the shapes compared here come from a separate tree than those of
    // the direct walk.
    ASSERT_TRUE(loadedOnOne.LoadWithoutHiddenAreaRemoval(text, 1));
    ExpectSameShapes(loadedOnOne, single);
    for (unsigned threads : {2u, 5u, 16u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      SvgLoader walked;
      EXPECT_EQ(walked.WalkGroup(*document->RootElement(), threads), produced);
      ExpectSameShapes(walked, single);
      SvgLoader loaded;
      ASSERT_TRUE(loaded.LoadWithoutHiddenAreaRemoval(text, threads));
      ExpectSameShapes(loaded, single);
      EXPECT_EQ(loaded.warnings, loadedOnOne.warnings);
    }
  }
}

TEST(LookupElementKind, MatchesTheSixNamesByteForByte) {
  EXPECT_EQ(LookupElementKind("switch"), ElementKind::kSwitch);
  EXPECT_EQ(LookupElementKind("g"), ElementKind::kGroup);
  EXPECT_EQ(LookupElementKind("polygon"), ElementKind::kPolygon);
  EXPECT_EQ(LookupElementKind("path"), ElementKind::kPath);
  EXPECT_EQ(LookupElementKind("rect"), ElementKind::kRect);
  EXPECT_EQ(LookupElementKind("circle"), ElementKind::kCircle);
  // Covers the empty name, other case, a prefix and a blank at either end: nothing is trimmed or
  // folded before the comparison.
  for (const char* name : {"", "G", "Rect", "svg:rect", "rect ", " rect", "svg", "ellipse"}) {
    EXPECT_EQ(LookupElementKind(name), ElementKind::kUnknown) << '"' << name << '"';
  }
}

TEST(Load, FailsWithoutATopLevelSvgElementOrWithoutAShape) {
  const char* noSvg[] = {
      "<html><svg><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></svg></html>",
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\">"
      "<svg:rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></svg:svg>",
  };
  // In the first text svg is not at the top; in the second TinyXML keeps the prefix as part of the
  // name, so the element is called svg:svg.
  for (const char* text : noSvg) {
    SvgLoader drawing;
    EXPECT_FALSE(drawing.LoadFromText(text)) << text;
    EXPECT_TRUE(drawing.shapes.empty()) << text;
  }
  // The svg is found behind the declaration and the comment, so this load fails for want of a
  // shape, and the reason names the one rejected rect.
  SvgLoader drawing;
  EXPECT_FALSE(
      drawing.LoadFromText("<?xml version=\"1.0\"?><!-- c --><svg><g/><rect x=\"1\"/></svg>"));
  EXPECT_EQ(drawing.failureReason,
            "no shape found (1 rect elements without x, y, width or height); --full-svg reads "
            "them, or give every rect its x and y");
}

}  // namespace
}  // namespace korvane
