// The full reading from document text to the shapes it adds, before hidden areas are removed:
// the path grammar, the basic shapes, transforms, viewports, use, switch and what is refused.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"
#include "full_svg/gradient_bands.h"

namespace korvane {
namespace {

struct Reading {
  bool anyShape = false;
  SvgLoader drawing;
};

// Fills a parameter instead of returning a value because ASSERT_FALSE can stand only in a function
// returning void. On a parse error it returns early, leaving the reading without shapes, while the
// calling test goes on. The document needs a top-level svg element, since the pointer to it is
// dereferenced unchecked.
void Read(const std::string& document, Reading& reading, double tolerance = 0.01) {
  TiXmlDocument xml;
  xml.Parse(document.c_str());
  ASSERT_FALSE(xml.Error()) << document;
  reading.drawing.readingOptions.fullSvg = true;
  reading.drawing.readingOptions.tolerance = tolerance;
  reading.anyShape = ReadFullSvgDocument(reading.drawing, *xml.FirstChildElement("svg"));
}

// Declares the xlink namespace for the content that writes xlink:href. With no root attributes the
// root has neither size nor viewBox, which the percent lengths and the default tolerance depend
// on.
std::string Document(const std::string& content, const std::string& rootAttributes = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
         rootAttributes + ">" + content + "</svg>";
}

// Sums the signed shoelace terms of all contours before taking the size, so a hole counts as
// negative if it turns against its outer contour. A 10 by 10 square with a 6 by 6 hole gives (200
// - 72) / 2 = 64. Separate pieces turning opposite ways would cancel, so the value is the covered
// area only if outer contours turn alike.
double Area(const Outline& outline) {
  double twiceArea = 0;
  for (const Contour& contour : outline) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const PointD& a = contour[i];
      // Joins the last point to the first; contours do not repeat their starting point.
      const PointD& b = contour[(i + 1) % contour.size()];
      twiceArea += a.x * b.y - b.x * a.y;
    }
  }
  return std::fabs(twiceArea) / 2;
}

struct Box {
  double minX, minY, maxX, maxY;
};

Box Bounds(const Outline& outline) {
  // Starts inside out, so the first point sets all four sides. An outline without points keeps the
  // infinities, which fail any comparison with an expected box.
  Box box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const Contour& contour : outline) {
    for (const PointD& point : contour) {
      box.minX = std::min(box.minX, point.x);
      box.minY = std::min(box.minY, point.y);
      box.maxX = std::max(box.maxX, point.x);
      box.maxY = std::max(box.maxY, point.y);
    }
  }
  return box;
}

constexpr double kPi = 3.14159265358979323846;

// One filled element each; the area and the box of the one shape it gives, in root units.
struct OneShapeCase {
  const char* name;
  const char* content;
  // The expected value is compared within one percent plus 1e-4, which leaves room for curves
  // flattened to edges.
  double area;
  Box box;
};

// A cubic lobe with control points 10 away from a chord of 10 peaks at 7.5 and covers 60, two of
// them 120. A quadratic one peaks at 5 and covers 2/3 of 10 by 5. In both paths the lobes turn
// opposite ways, so the sums come out only if the reader's outline makes them turn alike. Rounded
// corners of radius 5 take (4 - π) · 25 from the rect, and radii of 50 are cut to 10 and 5, which
// makes an ellipse of area 50π.
const OneShapeCase kOneShapeCases[] = {
    // The path grammar.
    {"blanks and commas anywhere", "<path d=' M 0 , 0 H 10 V 10 H 0 Z '/>", 100, {0, 0, 10, 10}},
    {"implicit line after move", "<path d='M0,0 10,0 10,10 0,10z'/>", 100, {0, 0, 10, 10}},
    {"relative points chained", "<path d='m2 3 10 0 0 10-10 0z'/>", 100, {2, 3, 12, 13}},
    {"plus signs", "<path d='M+0+0L+10+0L10+10L+0,10Z'/>", 100, {0, 0, 10, 10}},
    {"numbers run together", "<path d='M0 0L.5.5-1-2z'/>", 0.25, {-1, -2, 0.5, 0.5}},
    {"exponents", "<path d='M0 0h1e1v1E1h-.1e2z'/>", 100, {0, 0, 10, 10}},
    {"arc flags run together",
     "<path d='M0 5a5 5 0 1010 0 5 5 0 10-10 0z'/>",
     25 * kPi,
     {0, 0, 10, 10}},
    // SVG 2 reads a radius as any number and draws with its size.
    {"signed arc radii",
     "<path d='M0 5A-5-5 0 1 0 10 5+5,-5 0 1 0 0 5z'/>",
     25 * kPi,
     {0, 0, 10, 10}},
    {"signed arc radii, relative, flags run together",
     "<path d='M0 5a-5 5 0 1010 0-5-5 0 10-10 0z'/>",
     25 * kPi,
     {0, 0, 10, 10}},
    {"open sub-path filled as closed", "<path d='M0 0h10v10h-10'/>", 100, {0, 0, 10, 10}},
    {"smooth cubic mirrors its control point",
     "<path d='M0 0C0 -10 10 -10 10 0S20 10 20 0z'/>",
     120,
     {0, -7.5, 20, 7.5}},
    {"quadratic and smooth quadratic",
     "<path d='M0 0Q5 10 10 0T20 0z'/>",
     2 * 100.0 / 3,
     {0, -5, 20, 5}},
    {"an error ends the data, what came before is drawn",
     "<path d='M0 0h10v10h-10z M20 20 x'/>",
     100,
     {0, 0, 10, 10}},
    // The basic shapes.
    {"rect without x and y", "<rect width='10' height='5'/>", 50, {0, 0, 10, 5}},
    {"rect with one radius",
     "<rect width='20' height='10' rx='5'/>",
     200 - (4 - kPi) * 25,
     {0, 0, 20, 10}},
    {"rect radii clamped to half the sides",
     "<rect width='20' height='10' rx='50' ry='50'/>",
     kPi * 50,
     {0, 0, 20, 10}},
    {"circle", "<circle cx='5' cy='5' r='5'/>", 25 * kPi, {0, 0, 10, 10}},
    {"ellipse", "<ellipse cx='10' cy='5' rx='10' ry='5'/>", 50 * kPi, {0, 0, 20, 10}},
    // Without a viewBox or a size the viewport is 300 by 150.
    {"lengths in units and percent",
     "<rect width='10mm' height='50%'/>",
     10 * 96 / 25.4 * 75,
     {0, 0, 10 * 96 / 25.4, 75}},
    {"polygon", "<polygon points='0,0 10,0 10,10'/>", 50, {0, 0, 10, 10}},
    {"unreadable lengths take their initial value",
     "<rect x='inherit' y='2' width='10' height='10' rx='wide'/>",
     100,
     {0, 2, 10, 12}},
    {"em and ex of the inherited font size",
     "<g font-size='10'><rect width='2em' height='1ex' x='1em'/></g>",
     100,
     {10, 0, 30, 5}},
    {"font-size in em and percent of the parent's",
     "<g style='font-size:20px'><g font-size='50%'><circle r='1em' cx='1em' cy='1em'/></g></g>",
     kPi * 100,
     {0, 0, 20, 20}},
    {"polyline filled as closed", "<polyline points='0 0 10 0 10 10 7'/>", 50, {0, 0, 10, 10}},
    // Transforms.
    {"translate", "<rect width='10' height='10' transform='translate(5)'/>", 100, {5, 0, 15, 10}},
    {"scale in a group",
     "<g transform='scale(2,3)'><rect width='10' height='10'/></g>",
     600,
     {0, 0, 20, 30}},
    {"rotate about a centre",
     "<rect width='10' height='10' transform='rotate(90 10 10)'/>",
     100,
     {10, 0, 20, 10}},
    {"skewX keeps the area",
     "<rect width='10' height='10' transform='skewX(45)'/>",
     100,
     {0, 0, 20, 10}},
    {"skewY", "<rect width='10' height='10' transform='skewY(45)'/>", 100, {0, 0, 10, 20}},
    {"matrix after translate",
     "<g transform='translate(1 1)'><rect width='1' height='1' transform='matrix(2 0 0 2 3 "
     "4)'/></g>",
     4,
     {4, 5, 6, 7}},
    {"numbers run together in a transform",
     "<rect width='10' height='10' transform='translate(-10-20)scale(.5.5)'/>",
     25,
     {-10, -20, -5, -15}},
    {"transform as a property of the style attribute",
     "<rect width='10' height='10' transform='translate(50)' style='transform:translate(5px)'/>",
     100,
     {5, 0, 15, 10}},
    {"transform from a sheet, not inherited",
     "<style>.m{transform:scale(2)}</style>"
     "<g class='m'><rect width='10' height='10' transform='translate(1)'/></g>",
     400,
     {2, 0, 22, 20}},
    {"an unreadable transform is none",
     "<rect width='10' height='10' transform='spin(3)'/>",
     100,
     {0, 0, 10, 10}},
    // Viewports.
    {"nested svg with a viewBox",
     "<svg x='10' y='10' width='20' height='20' viewBox='0 0 10 10'><rect width='10' "
     "height='10'/></svg>",
     400,
     {10, 10, 30, 30}},
    {"preserveAspectRatio meet, centred",
     "<svg width='20' height='20' viewBox='0 0 10 5'><rect width='10' height='5'/></svg>",
     200,
     {0, 5, 20, 15}},
    {"preserveAspectRatio xMinYMax",
     "<svg width='20' height='20' viewBox='0 0 10 5' preserveAspectRatio='xMinYMax meet'><rect "
     "width='10' height='5'/></svg>",
     200,
     {0, 10, 20, 20}},
    {"preserveAspectRatio none stretches",
     "<svg width='20' height='20' viewBox='0 0 10 5' preserveAspectRatio='none'><rect width='10' "
     "height='5'/></svg>",
     400,
     {0, 0, 20, 20}},
    {"a nested svg clips to its viewport",
     "<svg width='10' height='10'><rect x='-5' width='20' height='20'/></svg>",
     100,
     {0, 0, 10, 10}},
    {"overflow visible does not clip",
     "<svg width='10' height='10' overflow='visible'><rect width='20' height='20'/></svg>",
     400,
     {0, 0, 20, 20}},
    {"overflow from a sheet",
     "<style>.o{overflow:auto}</style>"
     "<svg class='o' width='10' height='10'><rect width='20' height='20'/></svg>",
     400,
     {0, 0, 20, 20}},
    {"text-overflow is another property",
     "<svg width='10' height='10' style='text-overflow:visible'><rect width='20' "
     "height='20'/></svg>",
     100,
     {0, 0, 10, 10}},
    {"the style attribute over the overflow attribute",
     "<svg width='10' height='10' overflow='visible' style='overflow:hidden'><rect width='20' "
     "height='20'/></svg>",
     100,
     {0, 0, 10, 10}},
    {"a symbol clips unless its overflow is visible",
     "<symbol id='s' style='overflow:visible'><rect x='-5' width='10' height='10'/></symbol>"
     "<symbol id='h'><rect x='-5' width='10' height='10'/></symbol>"
     "<use href='#s' x='20' width='10' height='10'/><use href='#h' x='40' width='10' "
     "height='10' fill='none'/>",
     100,
     {15, 0, 25, 10}},
    // use, symbol and defs.
    {"use of a symbol sized by the use",
     "<defs><symbol id='s' viewBox='0 0 1 1'><rect width='1' height='1'/></symbol></defs>"
     "<use xlink:href='#s' x='5' y='5' width='10' height='10'/>",
     100,
     {5, 5, 15, 15}},
    {"use of an element in defs, moved by x and y",
     "<defs><rect id='r' width='10' height='10'/></defs><use href='#r' x='20' "
     "transform='scale(2)'/>",
     400,
     {40, 0, 60, 20}},
    {"use of a use",
     "<rect id='r' width='1' height='1'/><use id='u' href='#r' x='2'/>"
     "<use href='#u' y='2' fill='none'/>",
     1,
     {0, 0, 1, 1}},
    // switch and conditions.
    {"switch skips what needs an extension",
     "<switch><rect requiredExtensions='http://example.com' width='5' height='5'/>"
     "<rect systemLanguage='fr' width='6' height='6'/><rect width='10' height='10'/>"
     "<rect width='20' height='20'/></switch>",
     100,
     {0, 0, 10, 10}},
};

// Some expected boxes worked out: 50% of the 150 high viewport is 75. With a font size of 10, 2em
// is 20 and 1ex is 5. The matrix doubles the unit rect and moves it to 3, 4, then the group's
// translate moves it to 4, 5. A viewBox of 10 by 5 in a 20 by 20 viewport scales by the smaller of
// 2 and 4, giving 20 by 10: centred it runs from y 5 to 15, with YMax from 10 to 20.
TEST(FullSvgReading, EachElementGivesItsArea) {
  for (const OneShapeCase& c : kOneShapeCases) {
    Reading reading;
    // At this tolerance flattening moves an edge by about a thousandth, well inside the 0.01
    // allowed for the sides of the box.
    Read(Document(c.content), reading, 0.001);
    ASSERT_TRUE(reading.anyShape) << c.name;
    const auto& shapes = reading.drawing.shapes;
    // "use of a use" draws the rect itself and two copies; only the first one is checked.
    ASSERT_GE(shapes.size(), 1u) << c.name;
    EXPECT_NEAR(Area(shapes[0].outline), c.area, 0.01 * c.area + 1e-4) << c.name;
    // The area alone would not notice a shape that was moved or mirrored; the box shows where it
    // lies.
    const Box box = Bounds(shapes[0].outline);
    EXPECT_NEAR(box.minX, c.box.minX, 0.01) << c.name;
    EXPECT_NEAR(box.minY, c.box.minY, 0.01) << c.name;
    EXPECT_NEAR(box.maxX, c.box.maxX, 0.01) << c.name;
    EXPECT_NEAR(box.maxY, c.box.maxY, 0.01) << c.name;
  }
}

// Both squares turn the same way, so the inner one has winding number 2. Nonzero fills it and
// keeps 100; evenodd leaves it out and keeps 100 - 36 = 64. The areas are compared exactly, since
// the corners are whole numbers and no curve is flattened.
TEST(FullSvgReading, FillRulesDecideTheHoles) {
  const char* squares = "M0 0h10v10h-10z M2 2h6v6h-6z";
  for (const auto& [rule, area] : {std::pair{"evenodd", 64.0}, std::pair{"nonzero", 100.0}}) {
    Reading reading;
    Read(Document(std::string("<path fill-rule='") + rule + "' d='" + squares + "'/>"), reading);
    ASSERT_EQ(reading.drawing.shapes.size(), 1u);
    EXPECT_EQ(Area(reading.drawing.shapes[0].outline), area) << rule;
  }
}

TEST(FullSvgReading, CurvesStayWithinTheToleranceWithFewEdgesOnStraightStretches) {
  for (const double tolerance : {1.0, 0.1, 0.01}) {
    Reading reading;
    Read(Document("<circle cx='0' cy='0' r='1000'/>"), reading, tolerance);
    ASSERT_EQ(reading.drawing.shapes.size(), 1u);
    const Contour& contour = reading.drawing.shapes[0].outline.at(0);
    // Every vertex on the circle and every edge's middle within the tolerance of it.
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const PointD& a = contour[i];
      const PointD& b = contour[(i + 1) % contour.size()];
      EXPECT_NEAR(std::hypot(a.x, a.y), 1000, 1e-3);
      // The middle of a chord is its deepest point inside the circle, so this bounds the error of
      // the whole edge. The factor 1.001 leaves room for rounding.
      EXPECT_GE(std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2), 1000 - tolerance * 1.001);
    }
    // No more than twice the edges the tolerance needs.
    const double needed = kPi / std::acos(1 - tolerance / 1000);
    EXPECT_LE(contour.size(), 2 * needed + 8) << tolerance;
  }
  Reading straight;
  // The control points lie on the line from 0 to 10, so the cubic has to become one edge, which
  // leaves the three corners of a triangle.
  Read(Document("<path d='M0 0C3 0 6 0 10 0L10 10z'/>"), straight);
  EXPECT_EQ(straight.drawing.shapes.at(0).outline.at(0).size(), 3u);
}

// The viewBox goes before width: 16 units give 0.016 although the width is 1000. Without a viewBox
// the larger of width and height counts, 400 giving 0.4, and without any size the 300 by 150
// viewport gives 0.3.
TEST(FullSvgReading, TheDefaultToleranceIsAThousandthOfTheLargerSide) {
  const auto tolerance = [](const std::string& attributes) {
    TiXmlDocument xml;
    xml.Parse(Document("", attributes).c_str());
    return DefaultTolerance(*xml.FirstChildElement("svg"));
  };
  EXPECT_DOUBLE_EQ(tolerance("viewBox='0 0 16 12' width='1000'"), 0.016);
  EXPECT_DOUBLE_EQ(tolerance("viewBox='-10 -10 5000 300'"), 5);
  EXPECT_DOUBLE_EQ(tolerance("width='200' height='400'"), 0.4);
  EXPECT_DOUBLE_EQ(tolerance(""), 0.3);
}

// Clips and masks cut what the element (or the group) drew, in its user space.
struct ClipCase {
  const char* name;
  const char* content;
  // What the clip or mask leaves of the content, compared within one percent.
  double area;
  const char* approximation;  // null: nothing approximated
};

// The circle is centred on the rect's corner, so a quarter of 100π remains. The clip's own
// transform moves its 5 by 5 square into the rect, leaving 25. In bounding box units 0.5 is half
// of 20, so 10 by 10 remains. Black in a mask hides as a hole in a clip does: 100 - 36 = 64. The
// grey mask keeps its whole 10 by 10, but as a translucent area with no opaque colour below it to
// blend with, which is counted as an approximation.
const ClipCase kClipCases[] = {
    {"clip-path of a rect by a circle",
     "<clipPath id='c'><circle cx='0' cy='0' r='10'/></clipPath>"
     "<rect width='20' height='20' clip-path='url(#c)'/>",
     25 * kPi, nullptr},
    {"clip-path on a group, the clip under its own transform",
     "<clipPath id='c' transform='translate(5 5)'><rect width='5' height='5'/></clipPath>"
     "<g clip-path='url(#c)'><rect width='20' height='20'/></g>",
     25, nullptr},
    {"clip-rule evenodd cuts the clip's hole",
     "<clipPath id='c'><path clip-rule='evenodd' d='M0 0h10v10h-10z M2 2h6v6h-6z'/></clipPath>"
     "<rect width='20' height='20' clip-path='url(#c)'/>",
     64, nullptr},
    {"clipPathUnits objectBoundingBox",
     "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' "
     "height='0.5'/></clipPath>"
     "<rect x='10' y='10' width='20' height='20' clip-path='url(#c)'/>",
     100, nullptr},
    {"a mask of a white square with a black hole",
     "<mask id='m'><rect width='10' height='10' fill='#fff'/><rect x='2' y='2' width='6' "
     "height='6' fill='black'/></mask>"
     "<rect width='20' height='20' mask='url(#m)'/>",
     64, nullptr},
    {"a grey mask makes the content translucent, over nothing drawn opaque",
     "<mask id='m'><rect width='10' height='10' fill='#ccc'/></mask>"
     "<rect width='20' height='20' mask='url(#m)'/>",
     100, "translucent areas over nothing drawn opaque"},
};

TEST(FullSvgReading, ClipsAndMasksCutWhatTheElementDrew) {
  for (const ClipCase& c : kClipCases) {
    Reading reading;
    Read(Document(c.content, "viewBox='0 0 100 100'"), reading, 0.001);
    // The area below is taken from the first shape, so the content has to come out as exactly one,
    // also when a mask cut it.
    ASSERT_EQ(reading.drawing.shapes.size(), 1u) << c.name;
    EXPECT_NEAR(Area(reading.drawing.shapes[0].outline), c.area, 0.01 * c.area) << c.name;
    if (c.approximation == nullptr)
      EXPECT_TRUE(reading.drawing.approximations.empty()) << c.name;
    else
      EXPECT_EQ(reading.drawing.approximations.count(c.approximation), 1u) << c.name;
  }
}

// A red rect over white under a mask that fades along x: each piece is red over white at the
// mask's value where it lies, as a renderer composites it.
struct FadingMaskCase {
  const char* name;
  const char* mask;     // mask content over 0..100 x 0..10
  const char* content;  // red content over 0..100 x 0..10
  // Gives the mask's value at x, from which the expected colour of a piece is worked out.
  double (*opacityAt)(double x);
};

// The value of both gradients: 1 at the left edge, 0.75 at x = 25 and 0 at the right edge.
double FadesOut(double x) {
  return 1 - x / 100;
}
// Ignores x but keeps the parameter to fit opacityAt. The test also compares against this function
// to tell the flat mask from the gradients.
double Half(double) {
  return 0.5;
}

// In the last case the two rects overlap from x = 40 to 60. Masked as one layer, the overlap is
// red at 0.5 over white, with green near 128; masking each rect on its own would blend twice and
// bring green down to about 64.
const FadingMaskCase kFadingMaskCases[] = {
    {"luminance of a white to black gradient",
     "<linearGradient id='g'><stop offset='0' stop-color='#fff'/>"
     "<stop offset='1' stop-color='#000'/></linearGradient>"
     "<mask id='m' maskUnits='userSpaceOnUse'><rect width='100' height='10' "
     "fill='url(#g)'/></mask>",
     "<rect width='100' height='10' fill='#f00' mask='url(#m)'/>", FadesOut},
    {"mask-type alpha of a black gradient fading out",
     "<linearGradient id='g'><stop offset='0' stop-opacity='1'/>"
     "<stop offset='1' stop-opacity='0'/></linearGradient>"
     "<mask id='m' mask-type='alpha' maskUnits='userSpaceOnUse'>"
     "<rect width='100' height='10' fill='url(#g)'/></mask>",
     "<rect width='100' height='10' fill='#f00' mask='url(#m)'/>", FadesOut},
    {"a flat white of half opacity over a group's overlapping shapes, one layer",
     "<mask id='m' maskUnits='userSpaceOnUse'>"
     "<rect width='100' height='10' fill='#fff' fill-opacity='0.5'/></mask>",
     "<g mask='url(#m)'><rect width='60' height='10' fill='#f00'/>"
     "<rect x='40' width='60' height='10' fill='#f00'/></g>",
     Half},
};

TEST(FullSvgReading, GradedMasksMakeTheContentAsTranslucentAsTheyAre) {
  for (const FadingMaskCase& c : kFadingMaskCases) {
    Reading reading;
    // The white rect comes first, so the translucent red has an opaque colour below it to be
    // blended with.
    Read(Document(std::string("<rect width='100' height='10' fill='#fff'/>") + c.mask + c.content,
                  "viewBox='0 0 100 10'"),
         reading, 0.001);
    double covered = 0;
    std::size_t faded = 0;
    for (const Shape& shape : reading.drawing.shapes) {
      // Start at the opposite edges of the 0 to 100 range, so the first point of the shape
      // replaces both.
      double left = 100, right = 0;
      for (const auto& contour : shape.outline)
        for (const PointD& point : contour)
          left = std::min(left, point.x), right = std::max(right, point.x);
      const int red = (shape.colour >> 16) & 0xFF, green = (shape.colour >> 8) & 0xFF;
      covered += Area(shape.outline);
      // A red piece where the mask is practically 0 comes out white as well and is passed over
      // with the page.
      if (red == 255 && green == 255 && (shape.colour & 0xFF) == 255) continue;  // the page
      ++faded;
      // Red over white at opacity a leaves green at 255 (1 - a); one colour step each side.
      const double middle = (left + right) / 2, expected = 255 * (1 - c.opacityAt(middle));
      EXPECT_EQ(red, 255) << c.name;
      // Over one unit of x the expected green changes by 255 / 100 = 2.55, so a wide piece of one
      // flat colour may be off by its width times that, on top of the colour steps.
      EXPECT_NEAR(green, expected, 2 * kDefaultColourStep + (right - left) * 2.55) << c.name;
    }
    // A gradient has to be cut into more than 8 pieces to count as graded; under the flat mask one
    // piece is enough.
    EXPECT_GT(faded, c.opacityAt == Half ? 0u : 8u) << c.name;
    // The red pieces and what is left of the page should fill 100 by 10 once. Page left lying
    // under a red piece would raise the sum, and a gap would lower it.
    EXPECT_NEAR(covered, 1000, 1) << c.name;
    EXPECT_TRUE(reading.drawing.approximations.empty()) << c.name;
  }
}

// Adds up the shapes one by one, so areas covered by two shapes count twice. A drawing without
// shapes gives 0, which is what the cases that clip to nothing expect.
double DrawnArea(const std::string& content) {
  Reading reading;
  Read(Document(content, "viewBox='0 0 100 100'"), reading, 0.001);
  double area = 0;
  for (const Shape& shape : reading.drawing.shapes) area += Area(shape.outline);
  return area;
}

// What a clipPath's content adds to its clip, and where its properties come from; the area is
// what a 20 by 20 rect keeps of itself under the clip.
TEST(FullSvgReading, ClipPathsHoldShapesTextAndUsesOfThemAlone) {
  const std::string square = "<rect width='10' height='10'/>";
  const std::string ring = "<path d='M0 0h10v10h-10z M2 2h6v6h-6z'/>";
  const std::string clipped = "<rect width='20' height='20' clip-path='url(#c)'/>";
  const struct {
    const char* name;
    std::string content;
    double area;
  } cases[] = {
      {"a shape", "<clipPath id='c'>" + square + "</clipPath>" + clipped, 100},
      {"a group clips to nothing", "<clipPath id='c'><g>" + square + "</g></clipPath>" + clipped,
       0},
      {"a switch clips to nothing",
       "<clipPath id='c'><switch>" + square + "</switch></clipPath>" + clipped, 0},
      {"a use of a shape",
       "<defs><rect id='r' width='10' height='10'/></defs><clipPath id='c'><use href='#r'/>"
       "</clipPath>" +
           clipped,
       100},
      {"a use of a group clips to nothing",
       "<defs><g id='r'>" + square + "</g></defs><clipPath id='c'><use href='#r'/></clipPath>" +
           clipped,
       0},
      {"a use of a symbol clips to nothing",
       "<symbol id='r'>" + square + "</symbol><clipPath id='c'><use href='#r'/></clipPath>" +
           clipped,
       0},
      {"clip-rule inherited from the clipPath's group",
       "<g clip-rule='evenodd'><clipPath id='c'>" + ring + "</clipPath></g>" + clipped, 64},
      {"clip-rule not inherited from the clipped element's group",
       "<clipPath id='c'>" + ring + "</clipPath><g clip-rule='evenodd'>" + clipped + "</g>", 100},
      {"a clipPath clipped by itself is unclipped",
       "<clipPath id='c' clip-path='url(#c)'>" + square + "</clipPath>" + clipped, 100},
      {"a clip child clipped by its own clipPath is unclipped",
       "<clipPath id='c'><rect width='10' height='10' clip-path='url(#c)'/></clipPath>" + clipped,
       100},
      {"a cycle of two is broken where it closes",
       "<clipPath id='c' clip-path='url(#b)'>" + square +
           "</clipPath><clipPath id='b' clip-path='url(#c)'><rect width='5' height='5'/>"
           "</clipPath>" +
           clipped,
       25},
  };
  // Straight edges alone make up these shapes, so the areas need no allowance for flattening.
  for (const auto& c : cases) EXPECT_NEAR(DrawnArea(c.content), c.area, 1e-6) << c.name;
}

// objectBoundingBox units measure the fill geometry of what the element holds: children of
// opacity 0 and of no fill count, strokes do not.
TEST(FullSvgReading, BoundingBoxesAreOfTheFillGeometry) {
  // Takes the left half of whatever box the element has. When the second rect counts, the box is
  // 20 wide and its left half keeps the whole first rect, 100; a box around the first rect alone
  // would keep 50.
  const std::string leftHalf =
      "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/>"
      "</clipPath>";
  // The white rect reaches far beyond the elements tested, so the mask's region, which is measured
  // by the element's box, decides what is drawn. The box of a horizontal line has no height, so
  // its region is empty and even the stroke of width 2 disappears.
  const std::string whiteMask =
      "<mask id='m'><rect x='-50' y='-50' width='200' height='200' fill='#fff'/></mask>";
  const struct {
    const char* name;
    std::string content;
    double area;
  } cases[] = {
      {"a child of opacity 0 widens the box",
       leftHalf + "<g clip-path='url(#c)'><rect width='10' height='10'/>"
                  "<rect x='10' width='10' height='10' opacity='0'/></g>",
       100},
      {"a child without fill widens the box",
       leftHalf + "<g clip-path='url(#c)'><rect width='10' height='10'/>"
                  "<rect x='10' width='10' height='10' fill='none'/></g>",
       100},
      {"a stroke does not",
       leftHalf + "<g clip-path='url(#c)'><rect width='10' height='10'/>"
                  "<path d='M10 5h10' stroke='#000' fill='none'/></g>",
       100},
      {"a mask on a box of no height draws nothing",
       whiteMask + "<line x1='0' y1='5' x2='10' y2='5' stroke='#000' stroke-width='2' "
                   "mask='url(#m)'/>",
       0},
      {"the same mask on a box with height draws",
       whiteMask + "<rect width='10' height='2' mask='url(#m)'/>", 20},
  };
  for (const auto& c : cases) EXPECT_NEAR(DrawnArea(c.content), c.area, 1e-6) << c.name;
}

// Elements that draw nothing, and what they leave in the drawing's counts.
struct NothingCase {
  const char* name;
  const char* content;
  // The key expected in the drawing's rejections, with a count of 1.
  const char* rejection;  // null: nothing counted
};

// Null means that rejections stays empty, not that nothing is reported: a rect of no width and one
// with fill none still appear in failureReason, as NoShapeFoundCountsWhatDrewNothing shows.
// Images, uses that lead nowhere or back to themselves, symbols left unused and coordinates out of
// range do get an entry.
const NothingCase kNothingCases[] = {
    {"line has no area", "<line x1='0' y1='0' x2='10' y2='10'/>", nullptr},
    {"rect of no width", "<rect width='0' height='10'/>", nullptr},
    {"circle without r", "<circle cx='5' cy='5'/>", nullptr},
    {"defs content alone", "<defs><rect width='10' height='10'/></defs>", nullptr},
    {"clipPath content alone", "<clipPath><rect width='1' height='1'/></clipPath>", nullptr},
    {"shapes only in a symbol no use draws", "<symbol id='s'><g><circle r='1'/></g></symbol>",
     "shapes only in symbols that no use draws"},
    {"a symbol a use draws in no paint",
     "<symbol id='s'><rect width='10' height='10'/></symbol><use href='#s' fill='none'/>", nullptr},
    {"fill none", "<rect width='10' height='10' fill='none'/>", nullptr},
    {"text of blanks only", "<text x='0' y='10'> \n\t </text>", nullptr},
    {"flowed text taller than its region",
     "<flowRoot><flowRegion><rect width='9' height='9'/></flowRegion>"
     "<flowPara>hello</flowPara></flowRoot>",
     nullptr},
    {"image", "<image href='a.png' width='10' height='10'/>",
     "image elements (trace images as paths)"},
    {"use of itself", "<use id='u' href='#u'/>", "use elements that refer to themselves"},
    {"use of its own group", "<g id='g'><use href='#g'/></g>",
     "use elements that refer to themselves"},
    {"use of nothing", "<use href='#missing'/>", "use elements that refer to nothing"},
    {"a transform beyond the fixed-point range",
     "<rect width='10' height='10' transform='scale(1e300)'/>",
     "rect elements with coordinates out of range"},
    {"an unreadable width is the initial 0", "<rect width='ten' height='10'/>", nullptr},
};

TEST(FullSvgReading, WhatDrawsNothingIsCountedWhereTheUserCanDoSomething) {
  for (const NothingCase& c : kNothingCases) {
    Reading reading;
    Read(Document(c.content), reading);
    EXPECT_FALSE(reading.anyShape) << c.name;
    EXPECT_TRUE(reading.drawing.shapes.empty()) << c.name;
    if (c.rejection == nullptr) {
      EXPECT_TRUE(reading.drawing.rejections.empty()) << c.name;
    } else {
      // Compares the whole map, so a second reason or a second count of the same one fails too.
      EXPECT_EQ(reading.drawing.rejections, (std::map<std::string, int>{{c.rejection, 1}}))
          << c.name;
    }
  }
}

// Ten uses of ten uses of ... ten levels deep would be 10^10 shapes.
TEST(FullSvgReading, RunawayUseFanOutIsRefusedWithAReason) {
  std::string content = "<defs><rect id='l0' width='1' height='1'/>";
  for (int level = 1; level <= 10; ++level) {
    content += "<g id='l" + std::to_string(level) + "'>";
    for (int copy = 0; copy < 10; ++copy)
      content += "<use href='#l" + std::to_string(level - 1) + "'/>";
    content += "</g>";
  }
  content += "</defs><use href='#l10'/>";
  Reading reading;
  Read(Document(content), reading);
  EXPECT_FALSE(reading.anyShape);
  EXPECT_TRUE(reading.drawing.shapes.empty());
  EXPECT_EQ(reading.drawing.failureReason,
            "use elements expand the drawing to more than 1000000 elements beyond its own "
            "(--max-use-elements raises the bound)");
}

// A transform list that cannot be read leaves the element where the one below it in the
// cascade put it, and says so on the drawn-approximately line.
TEST(FullSvgReading, UnreadableTransformsAreCounted) {
  Reading reading;
  Read(Document("<rect width='10' height='10' transform='spin(3)'/>"
                "<rect x='20' width='10' height='10' transform='translate(5)' "
                "style='transform:translate(1 2 3)'/>"
                "<clipPath id='c' transform='turn(1)'><rect width='100' height='100'/></clipPath>"
                "<rect x='40' width='10' height='10' clip-path='url(#c)'/>"),
       reading);
  ASSERT_EQ(reading.drawing.shapes.size(), 3u);
  // The unreadable style property gives way to the attribute's translate(5), so the rect starts at
  // 20 + 5 = 25. Without that fallback it would stay at 20.
  EXPECT_NEAR(Bounds(reading.drawing.shapes[1].outline).minX, 25, 1e-9);
  EXPECT_EQ(reading.drawing.approximations,
            (std::map<std::string, int>{{"transform lists that could not be read left out", 3}}));
}

// However the filter is set, the drawing says it was not applied; none is no filter.
TEST(FullSvgReading, FiltersAreCountedFromEveryDeclaration) {
  const struct {
    const char* content;
    int filtersCounted;
  } cases[] = {
      {"<rect width='10' height='10' filter='url(#f)'/>", 1},
      {"<rect width='10' height='10' style='filter:url(#f)'/>", 1},
      {"<style>.b{filter:blur(2px)}</style><rect class='b' width='10' height='10'/>", 1},
      {"<rect width='10' height='10' filter='url(#f)' style='filter:none'/>", 0},
      {"<g filter='url(#f)'><rect width='10' height='10'/></g>", 1},
  };
  for (const auto& c : cases) {
    Reading reading;
    Read(Document(c.content), reading);
    ASSERT_EQ(reading.drawing.shapes.size(), 1u) << c.content;
    const auto found = reading.drawing.approximations.find("filters not applied");
    // A key that is missing stands for a count of 0; calling at on the map would throw instead.
    EXPECT_EQ(found == reading.drawing.approximations.end() ? 0 : found->second, c.filtersCounted)
        << c.content;
  }
}

// A pointed arch: two arcs of radius 10 meet at its apex turning by 60 degrees, a miter of
// 1 / cos(30°) ≈ 1.155 stroke widths. The last edges standing for the arcs turn more sharply,
// beyond the limit of 1.16; the curves' own tangents keep the miter, as renderers draw it.
TEST(FullSvgReading, MiterJoinsBetweenCurvesFollowTheirTangents) {
  // The arcs have their centres at (10, 10) and (0, 10). At x = 5 both are √(100 - 25) above y =
  // 10, which puts the apex at about 1.34.
  const double apexY = 10 - std::sqrt(75.0);
  const struct {
    const char* join;
    const char* dashes;  // solid, or one dash longer than the path
    // With a stroke width of 2, the miter's tip lies 1 / cos 30°, or 2 / √3, above the apex, at
    // about 0.19. The bevel's flat edge lies cos 30°, or √3 / 2, above it, at about 0.47. The two
    // differ by about 0.29, so the tolerance of 0.03 tells them apart.
    double top;
  } cases[] = {
      {"miter", "none", apexY - 2 / std::sqrt(3.0)},
      {"miter", "30 1", apexY - 2 / std::sqrt(3.0)},
      // Bevelled across the last edges' ends, a little below the tangents' bevel.
      {"bevel", "none", apexY - std::sqrt(3.0) / 2},
  };
  for (const auto& c : cases) {
    Reading reading;
    // The two arcs are about 20.9 long together, so the dash of 30 covers the whole path without a
    // gap and its join has to match the solid one. The six decimals of to_string move the apex by
    // less than a millionth.
    Read(Document("<path d='M0 10A10 10 0 0 1 5 " + std::to_string(apexY) +
                      "A10 10 0 0 1 10 10' fill='none' stroke='#000' stroke-width='2' "
                      "stroke-miterlimit='1.16' stroke-dasharray='" +
                      c.dashes + "' stroke-linejoin='" + c.join + "'/>",
                  "viewBox='0 0 20 20'"),
         reading, 0.01);
    ASSERT_EQ(reading.drawing.shapes.size(), 1u) << c.join << " " << c.dashes;
    // y grows downwards, so the top of the stroke is the smallest y.
    EXPECT_NEAR(Bounds(reading.drawing.shapes[0].outline).minY, c.top, 0.03)
        << c.join << " " << c.dashes;
  }
}

// The blue rect covers the other two completely, yet three shapes are expected: the reading keeps
// what later shapes hide. A colour is 0x2000000 plus the fill's RGB value, so #ff0000 gives
// 0x2FF0000.
TEST(FullSvgReading, ShapesComeInDocumentOrderWithTheirOwnColours) {
  Reading reading;
  Read(Document("<rect width='1' height='1' fill='#ff0000'/>"
                "<g><rect width='2' height='2' fill='#00ff00'/></g>"
                "<rect width='3' height='3' fill='#0000ff'/>"),
       reading);
  ASSERT_EQ(reading.drawing.shapes.size(), 3u);
  EXPECT_EQ(reading.drawing.shapes[0].colour, 0x2FF0000);
  EXPECT_EQ(reading.drawing.shapes[1].colour, 0x200FF00);
  EXPECT_EQ(reading.drawing.shapes[2].colour, 0x20000FF);
}

// A drawing that draws nothing says why, as the subset says it, with the counts.
TEST(FullSvgReading, NoShapeFoundCountsWhatDrewNothing) {
  // The rect of no width and the open two-point path share one reason and count 2. The group with
  // display none counts once, without a count for the rect inside it. In the last case the
  // rejected image stands in the same list as the element of opacity 0.
  const std::pair<const char*, const char*> cases[] = {
      {"<rect width='0' height='10'/><path d='M0,0L5,5'/>", "no shape found (2 shapes of no area)"},
      {"<rect width='5' height='5' fill='none'/>",
       "no shape found (1 shapes without fill or stroke)"},
      {"<g display='none'><rect width='5' height='5'/></g><rect width='5' height='5' "
       "visibility='hidden'/>",
       "no shape found (1 elements not displayed (display none), 1 shapes hidden (visibility "
       "hidden))"},
      {"<rect width='5' height='5' opacity='0'/><image href='a.png' width='9' height='9'/>",
       "no shape found (1 elements of opacity 0, 1 image elements (trace images as paths))"},
  };
  for (const auto& [content, reason] : cases) {
    Reading reading;
    Read(Document(content), reading);
    EXPECT_FALSE(reading.anyShape) << content;
    EXPECT_EQ(reading.drawing.failureReason, reason);
  }
}

}  // namespace
}  // namespace korvane
