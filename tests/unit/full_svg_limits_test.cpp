// The full reading bounded by its input: references in cycles, clips shared by many elements,
// drawings in huge units and tolerances far below the detail each cost what they draw.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>

#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"
#include "support/outline_measures.h"

namespace korvane {
namespace {

struct Reading {
  bool anyShape = false;
  SvgLoader drawing;
};

void Read(const std::string& content, Reading& reading, double tolerance,
          const std::string& rootAttributes = "viewBox='0 0 100 100'") {
  TiXmlDocument xml;
  const std::string document =
      "<svg xmlns='http://www.w3.org/2000/svg' " + rootAttributes + ">" + content + "</svg>";
  xml.Parse(document.c_str());
  ASSERT_FALSE(xml.Error()) << document;
  reading.drawing.readingOptions.fullSvg = true;
  reading.drawing.readingOptions.tolerance = tolerance;
  reading.anyShape = ReadFullSvgDocument(reading.drawing, *xml.FirstChildElement("svg"));
}

std::size_t PointCount(const Outline& outline) {
  std::size_t points = 0;
  for (const Contour& contour : outline) points += contour.size();
  return points;
}

// Five groups each using the four others: each rect is drawn once, every use is circular.
TEST(FullSvgLimits, GroupsUsingEachOtherDrawEachShapeOnce) {
  std::string content;
  for (int i = 0; i < 5; ++i) {
    content += "<g id='g" + std::to_string(i) + "'><rect x='" + std::to_string(10 * i) +
               "' width='5' height='5'/>";
    for (int j = 0; j < 5; ++j)
      if (j != i) content += "<use href='#g" + std::to_string(j) + "'/>";
    content += "</g>";
  }
  Reading reading;
  Read(content, reading, 0.01);
  EXPECT_EQ(reading.drawing.shapes.size(), 5u);
  EXPECT_EQ(reading.drawing.rejections,
            (std::map<std::string, int>{{"use elements that refer to themselves", 20}}));
}

// A clip path's children are united at once, whichever way each of them turns, and a clip or
// mask drawn once for many elements still counts what it approximated for each of them.
TEST(FullSvgLimits, SharedClipsAndMasksCutAndCountAsEachUseWould) {
  std::string circles;
  for (int i = 0; i < 100; ++i)
    circles += "<circle cx='" + std::to_string(i % 10 * 10 + 5) + "' cy='" +
               std::to_string(i / 10 * 10 + 5) + "' r='4'" +
               (i % 2 == 0 ? ""
                           : " transform='translate(" + std::to_string(i % 10 * 20 + 10) +
                                 " 0) scale(-1 1)'") +
               "/>";
  Reading clipped;
  Read("<clipPath id='c'>" + circles +
           "</clipPath><rect width='100' height='50' clip-path='url(#c)'/>"
           "<rect y='50' width='100' height='50' clip-path='url(#c)' fill='#FF0000'/>",
       clipped, 0.001);
  ASSERT_EQ(clipped.drawing.shapes.size(), 2u);
  for (const Shape& shape : clipped.drawing.shapes)
    EXPECT_NEAR(test::EnclosedArea(shape.outline), 50 * 16 * M_PI, 0.001 * 50 * 16 * M_PI);

  Reading masked;
  Read(
      "<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='100' height='300'>"
      "<rect width='50' height='300' fill='#C0C0C0'/></mask>"
      "<rect width='100' height='100' mask='url(#m)'/>"
      "<rect y='100' width='100' height='100' mask='url(#m)'/><rect y='200' width='100' "
      "height='100' mask='url(#m)'/>",
      masked, 0.01);
  ASSERT_EQ(masked.drawing.shapes.size(), 3u);
  for (const Shape& shape : masked.drawing.shapes)
    EXPECT_NEAR(test::EnclosedArea(shape.outline), 5000, 1);
  EXPECT_EQ(masked.drawing.approximations.at("translucent areas over nothing drawn opaque"), 3);
}

// Without a viewBox, width or height the tolerance comes from what the drawing covers: a circle
// of radius 1e10 takes the edges of the same circle of radius 10, not millions.
TEST(FullSvgLimits, TheToleranceFollowsTheExtentOfADrawingWithoutASize) {
  std::size_t edges[2] = {};
  const char* radii[] = {"10", "1e10"};
  for (int i = 0; i < 2; ++i) {
    Reading reading;
    Read(std::string("<circle cx='0' cy='0' r='") + radii[i] + "'/>", reading, 0, "");
    ASSERT_EQ(reading.drawing.shapes.size(), 1u) << radii[i];
    edges[i] = PointCount(reading.drawing.shapes[0].outline);
  }
  EXPECT_GT(edges[0], 16u);
  EXPECT_NEAR(static_cast<double>(edges[1]), static_cast<double>(edges[0]), 2);
}

// A drawing without a size is surveyed once at the coarsest tolerance; the survey stands for
// the reading only where nothing drawn depends on the tolerance. Each drawing covers 0 to 1000,
// so its tolerance is 1: read at 1 it must come out the same, curve by curve.
TEST(FullSvgLimits, ADrawingWithoutASizeReadsAsAtTheToleranceOfItsExtent) {
  const std::string page = "<rect width='1000' height='1000' fill='#FFFFFF'/>";
  const char* drawings[] = {
      "<circle cx='500' cy='500' r='400'/>",
      "<rect x='100' y='100' width='800' height='800' rx='300'/>",
      "<path d='M100,500 C100,0 900,0 900,500 Z'/>",
      "<path d='M100,500 Q500,0 900,500 Z'/>",
      "<path d='M100,500 A400,400 0 0 1 900,500 Z'/>",
      "<polyline points='100,900 500,100 900,900' fill='none' stroke='#FF0000' "
      "stroke-width='150' stroke-linejoin='round' stroke-linecap='round'/>",
      "<radialGradient id='g'><stop offset='0' stop-color='#FF0000'/>"
      "<stop offset='1' stop-color='#0000FF'/></radialGradient>"
      "<rect width='1000' height='1000' fill='url(#g)'/>",
      // Straight edges alone, through a clip and a translucent group.
      "<clipPath id='c'><polygon points='0,0 1000,0 0,1000'/></clipPath>"
      "<g opacity='0.5' clip-path='url(#c)'><rect width='700' height='700' fill='#00FF00'/>"
      "<polygon points='200,200 900,300 300,900' fill='#0000FF'/></g>",
  };
  for (const char* drawing : drawings) {
    Reading surveyed, given;
    Read(page + drawing, surveyed, 0, "");
    Read(page + drawing, given, 1000 * 0.001, "");
    EXPECT_TRUE(surveyed.anyShape) << drawing;
    EXPECT_EQ(surveyed.drawing.shapes.size(), given.drawing.shapes.size()) << drawing;
    if (surveyed.drawing.shapes.size() != given.drawing.shapes.size()) continue;
    for (std::size_t i = 0; i < given.drawing.shapes.size(); ++i) {
      EXPECT_EQ(surveyed.drawing.shapes[i].outline, given.drawing.shapes[i].outline) << drawing;
      EXPECT_EQ(surveyed.drawing.shapes[i].colour, given.drawing.shapes[i].colour) << drawing;
    }
  }
}

// Curves whose edges at the tolerance would exceed the whole drawing's bound: refused at
// once, with the tolerance to raise.
TEST(FullSvgLimits, ADrawingThatFlattensToTooManyEdgesIsRefused) {
  std::string data = "M0,0";
  for (int i = 0; i < 400; ++i) data += "c300,800 700,-800 1000,0";
  Reading reading;
  Read("<path d='" + data + "Z'/>", reading, 1e-6);
  EXPECT_FALSE(reading.anyShape);
  EXPECT_TRUE(reading.drawing.shapes.empty());
  EXPECT_EQ(reading.drawing.failureReason,
            "the drawing flattens to more than 10000000 edges at a tolerance of 1e-06 (a larger "
            "--tolerance gives fewer; --max-edges raises the bound)");
}

// A clip drawn for an enclosing bounding box only (under opacity 0) has no area of its own; the
// same clip used for real afterwards must not be taken from that drawing.
TEST(FullSvgLimits, AClipDrawnForABoundingBoxIsNotReusedForDrawing) {
  Reading reading;
  Read(
      "<clipPath id='c'><rect width='50' height='50'/></clipPath>"
      "<clipPath id='b' clipPathUnits='objectBoundingBox'><rect width='1' height='1'/></clipPath>"
      "<symbol id='s' clip-path='url(#c)'><rect width='100' height='100' fill='#0000FF'/></symbol>"
      "<g clip-path='url(#b)'><g opacity='0'><use href='#s'/></g>"
      "<rect x='90' y='90' width='5' height='5'/></g><use href='#s'/>",
      reading, 0.01);
  ASSERT_EQ(reading.drawing.shapes.size(), 2u);
  EXPECT_NEAR(test::EnclosedArea(reading.drawing.shapes[1].outline), 2500, 1e-6);
}

}  // namespace
}  // namespace korvane
