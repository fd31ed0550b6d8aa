// Random SVG documents, read through the element walk and every path letter, must mesh so that
// each visible part shows exactly once.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "support/coverage_checker.h"
#include "svg_test_support.h"

namespace korvane {
namespace {

// A document with the number of shapes its readable, chosen elements make.
struct GeneratedDocument {
  std::string text;
  int shapeCount = 0;
};

// Builds documents from a seed; mt19937's output is fixed by the standard, and the mapping to
// numbers below is our own, so a seed gives the same document everywhere.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : random_(seed) {}

  GeneratedDocument Generate(int elementCount) {
    GeneratedDocument document;
    document.text = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    document.text += "<defs>" + Rect() + "</defs>\n";
    for (int i = 0; i < elementCount; ++i) {
      switch (Below(4)) {
        case 0:
          document.text += "<g>" + Shape() + Shape() + "</g>\n";
          document.shapeCount += 2;
          break;
        case 1:
          // Only the circle is drawn: the unknown element is passed over, the rect not reached.
          document.text += "<switch><foreignObject>" + Rect() + "</foreignObject>" + Shape() +
                           Rect() + "</switch>\n";
          document.shapeCount += 1;
          break;
        default:
          document.text += Shape() + "\n";
          document.shapeCount += 1;
      }
    }
    document.text += "</svg>\n";
    return document;
  }

 private:
  unsigned Below(unsigned count) { return static_cast<unsigned>(random_() % count); }
  double Between(double low, double high) {
    return low + (high - low) * (random_() / 4294967296.0);
  }

  // "%.3f" never writes an exponent or a '+', which the point syntax would refuse.
  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
  }
  std::string Coordinate() { return Number(Between(0, 100)); }
  std::string Offset() { return Number(Between(-20, 20)); }
  std::string Pair(bool relative) {
    return relative ? Offset() + "," + Offset() : Coordinate() + "," + Coordinate();
  }
  std::string Fill() {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", Below(0x1000000));
    return text;
  }

  std::string Shape() {
    switch (Below(4)) {
      case 0:
        return Rect();
      case 1:
        return "<circle cx=\"" + Coordinate() + "\" cy=\"" + Coordinate() + "\" r=\"" +
               Number(Between(1, 30)) + "\" fill=\"" + Fill() + "\"/>";
      case 2: {
        std::string points = Pair(false);
        for (unsigned i = 0, count = 2 + Below(6); i < count; ++i) points += " " + Pair(false);
        return "<polygon points=\"" + points + "\" fill=\"" + Fill() + "\"/>";
      }
      default:
        return "<path d=\"" + PathData() + "\" fill=\"" + Fill() + "\"/>";
    }
  }

  // Sizes of either sign: a negative one turns the rectangle over.
  std::string Rect() {
    return "<rect x=\"" + Coordinate() + "\" y=\"" + Coordinate() + "\" width=\"" + Offset() +
           "\" height=\"" + Offset() + "\" fill=\"" + Fill() + "\"/>";
  }

  // One to three closed sub-paths, sometimes with an open one between them, which is dropped.
  std::string PathData() {
    std::string data;
    for (unsigned subPath = 0, count = 1 + Below(3); subPath < count; ++subPath) {
      if (Below(4) == 0) data += "M" + Pair(false) + "L" + Pair(false) + " ";
      data += (Below(2) == 0 ? "M" : "m") + Pair(false);
      for (unsigned i = 0, commands = 2 + Below(5); i < commands; ++i) data += Command();
      data += Below(2) == 0 ? "Z " : "z ";
    }
    return data;
  }

  // Any letter but M and Z, in either case, with one or two segments' worth of arguments.
  std::string Command() {
    static const char kLetters[] = "LHVCSQTA";
    const char upper = kLetters[Below(sizeof kLetters - 1)];
    const bool relative = Below(2) == 0;
    std::string command(1, relative ? static_cast<char>(upper - 'A' + 'a') : upper);
    const unsigned segments = 1 + Below(2);
    for (unsigned segment = 0; segment < segments; ++segment) {
      if (segment > 0) command += " ";
      command += Arguments(upper, relative);
    }
    return command;
  }

  std::string Arguments(char upper, bool relative) {
    switch (upper) {
      case 'H':
      case 'V':
        return relative ? Offset() : Coordinate();
      case 'C':
        return Pair(relative) + " " + Pair(relative) + " " + Pair(relative);
      case 'S':
      case 'Q':
        return Pair(relative) + " " + Pair(relative);
      case 'A':
        return Number(Between(1, 20)) + "," + Number(Between(1, 20)) + " " +
               Number(Between(0, 360)) + " " + std::to_string(Below(2)) + " " +
               std::to_string(Below(2)) + " " + Pair(relative);
      default:
        return Pair(relative);
    }
  }

  std::mt19937 random_;
};

// The "d" texts of a document, one after the other.
std::string AllPathData(const std::string& text) {
  std::string data;
  for (std::size_t at = text.find(" d=\""); at != std::string::npos;
       at = text.find(" d=\"", at + 1)) {
    const std::size_t start = at + 4;
    data += text.substr(start, text.find('"', start) - start);
  }
  return data;
}

const unsigned kSeeds[] = {1, 2, 3, 4, 5};

TEST(GeneratedDrawings, UseEveryElementKindAndEveryPathLetter) {
  for (unsigned seed : kSeeds) {
    const GeneratedDocument document = DocumentGenerator(seed).Generate(60);
    for (const char* element : {"<g>", "<switch>", "<rect ", "<circle ", "<polygon ", "<path "}) {
      EXPECT_NE(document.text.find(element), std::string::npos) << seed << " " << element;
    }
    const std::string pathData = AllPathData(document.text);
    for (char letter : std::string("MLHVCSQTAZmlhvcsqtaz")) {
      EXPECT_NE(pathData.find(letter), std::string::npos) << seed << " " << letter;
    }
  }
}

TEST(GeneratedDrawings, ShowEachVisiblePartExactlyOnce) {
  for (unsigned seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const GeneratedDocument generated = DocumentGenerator(seed).Generate(60);
    const auto document = ParseDocument(generated.text);
    SvgLoader drawing;
    ASSERT_TRUE(drawing.WalkGroup(*document->FirstChildElement("svg")));
    // Every readable element that the walk reaches makes exactly one shape.
    EXPECT_EQ(drawing.shapes.size(), static_cast<std::size_t>(generated.shapeCount));
    EXPECT_TRUE(drawing.rejections.empty());
    const std::vector<Shape> original = drawing.shapes;
    RemoveHiddenAreas(drawing);
    ASSERT_TRUE(drawing.TessellateAll());
    EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes));
  }
}

}  // namespace
}  // namespace korvane
