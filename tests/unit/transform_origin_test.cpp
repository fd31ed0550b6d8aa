// transform-origin and transform-box: the values as CSS writes them, and where an element
// under them lands, held against the same transform written about the point by hand.
#include "full_svg/transform_origin.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"

namespace korvane {
namespace {

TEST(TransformOrigin, ValuesAsCssWritesThem) {
  struct Case {
    const char* text;
    OriginOffset x, y;
  };
  // Each offset is a length plus a share of the box, so 25% is {0, 0.25} and 10px is {10, 0}. A
  // single value sets x, unless it is a vertical keyword such as bottom, and the other axis gets
  // the middle, 0.5. The 10 passed to the parser is the length of one em: 2em becomes 20. A third
  // length is accepted but has no place in the result.
  const Case cases[] = {
      {"0 0", {0, 0}, {0, 0}},
      {"10px 20", {10, 0}, {20, 0}},
      {"50% 25%", {0, 0.5}, {0, 0.25}},
      {"center", {0, 0.5}, {0, 0.5}},
      {"left", {0, 0}, {0, 0.5}},
      {"bottom", {0, 0.5}, {0, 1}},
      {"30px", {30, 0}, {0, 0.5}},
      {"top left", {0, 0}, {0, 0}},
      {"left top", {0, 0}, {0, 0}},
      {"center right", {0, 1}, {0, 0.5}},
      {"bottom center", {0, 0.5}, {0, 1}},
      {"right 10%", {0, 1}, {0, 0.1}},
      {"2em 1em 5px", {20, 0}, {10, 0}},
      {"  RIGHT   BOTTOM  ", {0, 1}, {0, 1}},
  };
  for (const Case& test : cases) {
    TransformOrigin origin;
    ASSERT_TRUE(ParseTransformOrigin(test.text, 10, origin)) << test.text;
    EXPECT_DOUBLE_EQ(origin.x.length, test.x.length) << test.text;
    EXPECT_DOUBLE_EQ(origin.x.share, test.x.share) << test.text;
    EXPECT_DOUBLE_EQ(origin.y.length, test.y.length) << test.text;
    EXPECT_DOUBLE_EQ(origin.y.share, test.y.share) << test.text;
  }
  // Two keywords may come in either order, but beside a length or percentage the order is x, then
  // y, so both top 10px and 10px left fail. The third value must be a length: 3% and top are
  // refused there.
  for (const char* text : {"", "top 10px", "left right", "top bottom", "10px left", "1 2 3%",
                           "1 2 top", "1 2 3 4", "middle", "10deg"}) {
    TransformOrigin origin{{7, 0}, {7, 0}};
    EXPECT_FALSE(ParseTransformOrigin(text, 10, origin)) << text;
  }
  // The box starts as neither of the two values expected below, so an unwritten result can't pass.
  // CSS's border-box comes out as the stroke box.
  TransformBox box = TransformBox::kViewBox;
  EXPECT_TRUE(ParseTransformBox("border-box", box));
  EXPECT_EQ(box, TransformBox::kStrokeBox);
  EXPECT_TRUE(ParseTransformBox("Fill-Box", box));
  EXPECT_EQ(box, TransformBox::kFillBox);
  EXPECT_FALSE(ParseTransformBox("padding-box", box));
}

// What a walk leaves behind, moved out because the walk and its document end with the function.
// The maps count how often each message occurred.
struct Walked {
  std::vector<PaintedArea> areas;
  std::map<std::string, int> rejections, approximations;
};

Walked Walk(const std::string& content) {
  const std::string text =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>" + content + "</svg>";
  TiXmlDocument document;
  document.Parse(text.c_str());
  EXPECT_FALSE(document.Error()) << text;
  FullSvgWalk walk(*document.FirstChildElement("svg"), 0.01);
  EXPECT_TRUE(walk.DrawDocument(ViewportSize{200, 100}));
  return {std::move(walk.areas), std::move(walk.rejections), std::move(walk.approximations)};
}

FixedOutline UnionOf(const std::vector<PaintedArea>& areas) {
  FixedOutline united;
  // The union so far is both input and output. Uniting first makes overlapping paint count once in
  // the area.
  for (const PaintedArea& painted : areas) EXPECT_TRUE(UniteAreas(united, painted.area, united));
  return united;
}

double Area(const FixedOutline& outline) {
  double area = 0;
  // The contour areas are signed, so a hole, which turns the other way, is subtracted from the
  // outline around it. The sum is in squared fixed units, hence the division by the scale twice.
  for (const FixedContour& contour : outline) area += ClipperLib::Area(contour);
  return std::fabs(area) / (kFixedScale * kFixedScale);
}

// The area that one drawing covers and the other does not, either way.
double AreaOfDifference(const std::string& drawn, const std::string& expected) {
  const FixedOutline first = UnionOf(Walk(drawn).areas), second = UnionOf(Walk(expected).areas);
  FixedOutline onlyFirst, onlySecond;
  EXPECT_TRUE(SubtractAreas(first, second, onlyFirst));
  EXPECT_TRUE(SubtractAreas(second, first, onlySecond));
  // Two empty drawings would differ by nothing and pass, so the drawing must cover something
  // first.
  EXPECT_GT(Area(first), 100) << drawn;
  return Area(onlyFirst) + Area(onlySecond);
}

TEST(TransformOrigin, TheTransformTurnsAboutThePointOfItsReferenceBox) {
  struct Case {
    const char* name;
    std::string drawn, expected;
  };
  const std::string rect = "<rect x='40' y='20' width='40' height='20'";
  // The rect spans (40, 20) to (80, 40). Its fill box therefore has the middle (60, 30), and 5px
  // 5px from its corner is (45, 25). A stroke of 10 adds 5 on each side, which puts the stroke
  // box's corner at (35, 15). The group's two rects together span (40, 20) to (100, 60), middle
  // (70, 40). Scaling the clip by 0.5 about (100, 0) takes x from 0..200 to 50..150 and y from
  // 0..100 to 0..50.
  const Case cases[] = {
      {"a length, the view box",
       rect + " style='transform: rotate(30deg); transform-origin: 40px 20px'/>",
       rect + " transform='rotate(30 40 20)'/>"},
      {"percentages of the view box",
       rect + " style='transform: rotate(30deg); transform-origin: 50% 50%'/>",
       rect + " transform='rotate(30 100 50)'/>"},
      {"the presentation attribute",
       rect + " transform='rotate(30)' transform-origin='right bottom'/>",
       rect + " transform='rotate(30 200 100)'/>"},
      {"the middle of the fill box",
       rect +
           " style='transform: rotate(30deg); transform-origin: center; transform-box: fill-box'/>",
       rect + " transform='rotate(30 60 30)'/>"},
      {"a length from the fill box's corner",
       rect + " style='transform: scale(2); transform-origin: 5px 5px; transform-box: fill-box'/>",
       rect + " transform='translate(45 25) scale(2) translate(-45 -25)'/>"},
      {"the stroke box, half the stroke beyond the fill box",
       rect + " stroke='red' style='transform: scale(2); transform-box: stroke-box; "
              "stroke-width: 10'/>",
       rect + " stroke='red' stroke-width='10' transform='translate(35 15) scale(2) "
              "translate(-35 -15)'/>"},
      {"the fill box of a group's content under the group's transform",
       "<g style='transform: rotate(90deg); transform-origin: 50% 50%; transform-box: fill-box'>" +
           rect + "/><rect x='80' y='40' width='20' height='20'/></g>",
       "<g transform='rotate(90 70 40)'>" + rect +
           "/><rect x='80' y='40' width='20' height='20'/></g>"},
      {"a clipPath's own transform from its style",
       "<clipPath id='c' style='transform: translate(20px, 0)'><rect width='60' height='100'/>"
       "</clipPath><rect width='200' height='100' clip-path='url(#c)'/>",
       "<rect x='20' width='60' height='100'/>"},
      {"a clipPath's transform about its origin",
       "<clipPath id='c' style='transform: scale(0.5); transform-origin: 100px 0'><rect "
       "width='200' "
       "height='100'/></clipPath><rect width='200' height='100' clip-path='url(#c)'/>",
       "<rect x='50' width='100' height='50'/>"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // In square units of the drawing; the two forms reach their corners by different sums, which
    // may round differently.
    EXPECT_LT(AreaOfDifference(test.drawn, test.expected), 0.01);
  }
}

TEST(TransformOrigin, TheWalkForTheFillBoxIsNeitherDrawnNorCounted) {
  const Walked walked = Walk(
      "<g style='transform: rotate(90deg); transform-box: fill-box; transform-origin: center'>"
      "<rect x='10' y='10' width='20' height='20'/><image width='5' height='5' href='a.png'/>"
      "<path d='M 50 50 L 60 50 L 60 60 Z X'/></g>");
  // A measuring walk that kept its results would paint four areas. It would repeat the same
  // messages, leaving the size of each map at 1 but raising the count to 2, so both are checked.
  EXPECT_EQ(walked.areas.size(), 2u);
  ASSERT_EQ(walked.rejections.size(), 1u);
  EXPECT_EQ(walked.rejections.begin()->second, 1);
  ASSERT_EQ(walked.approximations.size(), 1u);
  EXPECT_EQ(walked.approximations.begin()->second, 1);
}

}  // namespace
}  // namespace korvane
