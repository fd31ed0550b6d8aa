/*
 * Runs the same SVG text through two readers, in batches and as one whole parse, and expects the
 * same result from both. See gathers what a root shows into a RootSeen: once for the whole parse
 * and once per callback of ReadRootInBatches, so the batches add up to one list that can be
 * compared. A second group of texts must be declined with kParseWhole. The last test goes through
 * SvgLoader, loading one drawing as it stands and again behind a prefix that forces the whole
 * parse.
 */
#include "app/root_batches.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "drawing/svg_loader.h"

namespace korvane {
namespace {

// Serialises a node with its whole subtree, so that elements of two separate documents can be
// compared as plain strings.
std::string Printed(const TiXmlNode& node) {
  TiXmlPrinter printer;
  node.Accept(&printer);
  return printer.Str();
}

// The root's element children and attributes, as the walk sees them.
struct RootSeen {
  std::vector<std::string> attributes;
  std::vector<std::string> children;
  // Counts the calls of See. It also tells the first call from later ones.
  int batches = 0;
};

void See(const TiXmlElement& root, RootSeen& seen) {
  // Attributes are taken from the first call only. A later batch that shows the root's attributes
  // again would otherwise add them twice, and the list would no longer match the whole parse.
  if (seen.batches++ == 0)
    for (const TiXmlAttribute* a = root.FirstAttribute(); a != nullptr; a = a->Next())
      seen.attributes.push_back(std::string(a->Name()) + "=" + a->Value());
  for (const TiXmlElement* child = root.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    seen.children.push_back(Printed(*child));
}

RootSeen SeenByWholeParse(const std::string& text) {
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  EXPECT_FALSE(document.Error()) << document.ErrorDesc();
  RootSeen seen;
  // Takes the first top-level svg element: in "<foo/><svg>..." foo is passed over, and a second
  // svg is not looked at.
  if (const TiXmlElement* svg = document.FirstChildElement("svg")) See(*svg, seen);
  return seen;
}

class RootBatchesTest : public ::testing::Test {
 protected:
  // This is a static setting of TinyXML, so it governs both parses. With condensing off,
  // differences in white space inside text show up in the printed children.
  void SetUp() override { TiXmlBase::SetCondenseWhiteSpace(false); }
};

const std::string kShapes =
    "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>\n <g fill=\"red\"><circle r=\"5\"/></g>"
    "<path d=\"M0 0 L 1 1\">text<![CDATA[ <no/> ]]></path>";

TEST_F(RootBatchesTest, BatchesHoldExactlyTheChildrenOfTheWholeParse) {
  const std::vector<std::string> documents = {
      "<svg>" + kShapes + "</svg>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a > b -->\n<!DOCTYPE svg PUBLIC \"x\" "
      "\"y\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" data-x=\"a>b\" viewBox='0 0 9 9'>" +
          kShapes + "</svg>\n<!-- after -->\n",
      "\xEF\xBB\xBF<svg>" + kShapes + "<title>caf&#233; &#x20AC;</title></svg>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg><title>caf&#233;</title>" + kShapes +
          "</svg>",
      "<svg width=20\n>text &amp; more <?pi x?><!FOO bar>< rect/>" + kShapes + "</svg   >  junk",
      "<foo/><svg>" + kShapes + "</svg><svg><rect/></svg><!-- x -->",
      "<svg></svg>",
  };
  for (const std::string& text : documents) {
    const RootSeen whole = SeenByWholeParse(text);
    // One byte asks for the smallest batches, 40 bytes cuts among the shapes, and 1 << 22
    // (4194304) is larger than these documents.
    for (const std::size_t batchBytes : {std::size_t{1}, std::size_t{40}, std::size_t{1} << 22}) {
      RootSeen batched;
      EXPECT_EQ(ReadRootInBatches(text.c_str(), batchBytes,
                                  [&](const TiXmlElement& root) { See(root, batched); }),
                BatchReading::kRead)
          << text;
      EXPECT_EQ(batched.attributes, whole.attributes) << text;
      EXPECT_EQ(batched.children, whole.children) << text;
      // Guards against a reader that passes by handing over everything at once. kShapes alone
      // gives three children (rect, g, path), while "<svg></svg>" gives none and is left out here.
      if (batchBytes == 1 && whole.children.size() > 1) {
        EXPECT_GT(batched.batches, 2) << text;
      }
    }
  }
}

// Errors, wherever they are, get their line and column from the whole parse; so do documents
// whose root is not provably the first svg element.
TEST_F(RootBatchesTest, LeavesErrorsAndUnusualRootsToTheWholeParse) {
  const std::string head(70, ' ');
  std::string manyCloses;
  // A comment with a '>' of its own, repeated 70 times, puts many closing brackets before the
  // root's start tag.
  for (int i = 0; i < 70; ++i) manyCloses += "<!-- > -->";
  const std::vector<std::string> documents = {
      "<svg>" + kShapes,
      "<svg>" + kShapes + "</svgx>",
      "<svg>" + kShapes + "</svg",
      "<svg>" + kShapes + "<rect x=\"1 y=\"2\"/>" + kShapes + "</svg>",
      "<svg>" + kShapes + "<rect x=\"1\" x=\"2\"/></svg>",
      "<svg>" + kShapes + "<!-- never closed " + kShapes,
      "<svg>" + kShapes + "<g>" + kShapes + "</h></svg>",
      "<svg a=\"1\" a=\"2\">" + kShapes + "</svg>",
      "<svg>" + kShapes + "</svg><g a=\"1\" a=\"2\"/>",
      "<svg/>",
      "<svg/><svg>" + kShapes + "</svg>",
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\">" + kShapes + "</svg:svg>",
      "<html><svg>" + kShapes + "</svg></html>",
      manyCloses + "<svg>" + kShapes + "</svg>",
  };
  for (const std::string& text : documents)
    EXPECT_EQ(ReadRootInBatches(text.c_str(), 1, [](const TiXmlElement&) {}),
              BatchReading::kParseWhole)
        << text;
}

// A drawing of several batches converts as the whole parse converts it: the title from a
// later batch, every batch's shapes in order and the skipped elements of all of them.
TEST(LoadFromText, ADrawingReadInBatchesConvertsAsTheWholeDocumentDoes) {
  std::string body;
  // A filler line is 45 bytes, so a round adds about 1.6 million bytes and separates the drawn
  // rectangles widely.
  for (int i = 0; i < 3; ++i) {
    // Both x (0, 10, 20) and colour (#100000, #100001, #100002) differ from round to round, so a
    // lost or reordered shape shows in the comparison below.
    body += "<rect x=\"" + std::to_string(10 * i) +
            "\" y=\"0\" width=\"8\" height=\"8\" "
            "fill=\"#" +
            std::to_string(100000 + i) + "\"/>";
    // Well beyond one batch of elements that give no shape.
    for (int k = 0; k < 35000; ++k) body += "<rect x=\"1\" y=\"1\" class=\"no-size-no-shape\"/>\n";
    // The title follows the last filler, far from the start of the text.
    if (i == 2) body += "<title>Second batch</title>";
  }
  const std::string batched = "<svg viewBox=\"0 0 40 10\">" + body + "</svg>";
  // More than the start tag's search looks at: parsed whole.
  std::string whole;
  for (int i = 0; i < 70; ++i) whole += "<!-- > -->";
  whole += batched;
  SvgLoader fromBatches, fromWhole;
  ASSERT_TRUE(fromBatches.LoadFromText(batched)) << fromBatches.failureReason;
  ASSERT_TRUE(fromWhole.LoadFromText(whole)) << fromWhole.failureReason;
  EXPECT_EQ(fromBatches.title, "Second batch");
  EXPECT_EQ(fromBatches.title, fromWhole.title);
  EXPECT_EQ(fromBatches.warnings, fromWhole.warnings);
  // Without this, two empty lists of warnings would pass as equal.
  EXPECT_FALSE(fromBatches.warnings.empty());
  ASSERT_EQ(fromBatches.shapes.size(), 3u);
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(fromBatches.shapes.size(), fromWhole.shapes.size());
  for (std::size_t i = 0; i < fromBatches.shapes.size(); ++i) {
    EXPECT_EQ(fromBatches.shapes[i].colour, fromWhole.shapes[i].colour);
    EXPECT_EQ(fromBatches.shapes[i].triangles, fromWhole.shapes[i].triangles);
  }
}

}  // namespace
}  // namespace korvane
