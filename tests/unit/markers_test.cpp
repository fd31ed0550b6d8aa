// Markers: where the vertices of a path lie and which way the path runs through them, and the
// marker content drawn there, placed, turned, scaled and clipped as the marker says; and the
// order in which fill, stroke and markers are painted.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"
#include "full_svg/marker_vertices.h"
#include "red_shapes.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A vertex as the path must yield it, in user units. The y axis points down, so angles grow
// clockwise on the page: 90 is downward, -90 upward.
struct ExpectedVertex {
  double x, y;
  double degrees;  // of orient="auto"
};

struct VertexCase {
  const char* name;
  const char* data;
  std::vector<ExpectedVertex> vertices;
};

// The angle at an inner vertex lies halfway between the segment coming in and the one going out.
// In M0,0 L10,0 L10,10 Z the closing segment runs at 225 degrees, or -135: at 10,10 the path comes
// in at 90, and halfway to 225 is 157.5. At the close it comes in at -135 and meets the first
// segment at 0, which gives -67.5. That stays so when L0,10 follows the Z, because the close
// vertex looks to the first segment of its subpath, not to the next one drawn.
const VertexCase kVertexCases[] = {
    {"open polyline: the ends take their one segment, the corner the bisector",
     "M0,0 L10,0 L10,10",
     {{0, 0, 0}, {10, 0, 45}, {10, 10, 90}}},
    {"a curve's ends take its tangents, not its chord",
     "M0,0 C0,10 10,10 10,0",
     {{0, 0, 90}, {10, 0, -90}}},
    {"a control point on the end point: the tangent toward the next one",
     "M0,0 C0,0 10,10 10,0",
     {{0, 0, 45}, {10, 0, -90}}},
    {"an arc's ends take its tangents", "M0,0 A5,5 0 0 1 10,0", {{0, 0, -90}, {10, 0, 90}}},
    {"a closed path: the start leaves along the first segment, the close vertex bisects",
     "M0,0 L10,0 L10,10 Z",
     {{0, 0, 0}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, -67.5}}},
    {"a segment of no length takes the direction before it, or after it at the start",
     "M0,0 L0,0 L10,0 L10,0",
     {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}}},
    {"every move is a vertex, a last lone move too",
     "M0,0 L10,0 M20,0 L20,10 M30,30",
     {{0, 0, 0}, {10, 0, 0}, {20, 0, 90}, {20, 10, 90}, {30, 30, 0}}},
    {"a segment after a close starts where the close ended, with no vertex of its own",
     "M0,0 L10,0 L10,10 Z L0,10",
     {{0, 0, 0}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, -67.5}, {0, 10, 90}}},
    {"an arc to its own start is left out", "M0,0 L10,0 A5,5 0 0 1 10,0", {{0, 0, 0}, {10, 0, 0}}},
    {"a path of moves alone has no vertex", "M5,5 M10,10", {}},
};

// Each path goes into a collector of its own, and the vertices are taken once the whole path has
// been read, as the direction at a vertex also depends on the segment after it.
TEST(MarkerVertices, EachVertexWithTheDirectionThePathRunsThroughIt) {
  for (const VertexCase& c : kVertexCases) {
    MarkerVertexCollector collector;
    ASSERT_TRUE(ParsePathData(c.data, collector)) << c.name;
    const std::vector<PathVertex> vertices = collector.TakeVertices();
    ASSERT_EQ(vertices.size(), c.vertices.size()) << c.name;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      EXPECT_NEAR(vertices[i].position.x, c.vertices[i].x, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(vertices[i].position.y, c.vertices[i].y, 1e-9) << c.name << " " << i;
      // AutoOrientation answers in radians. The angles are compared as plain numbers, with no wrap
      // at a full turn, so 157.5 returned as -202.5 would fail.
      EXPECT_NEAR(AutoOrientation(vertices[i]) * 180 / kPi, c.vertices[i].degrees, 1e-6)
          << c.name << " " << i;
    }
  }
}

// A fragment of SVG and what the red shapes in it must add up to. Marker content is red and the
// marked elements are not, which tells the two apart.
struct MarkerCase {
  const char* name;
  const char* content;
  int shapes;
  // Summed shape by shape, so overlaps count twice: in the clipping case a 2 by 2 square and the 1
  // by 1 corner left of a second one give 5, though the corner lies on the square.
  double area;
  double minX, minY, maxX, maxY;  // of all marker shapes together; unchecked without shapes
};

// A square marker of 2 by 2 in its viewport, its reference point at its centre unless a case
// says otherwise.
#define SQUARE_MARKER(attributes)                                                 \
  "<marker id='m' markerWidth='2' markerHeight='2' refX='1' refY='1' " attributes \
  "><rect width='2' height='2' fill='#f00'/></marker>"

// In the first case the stroke width 3 turns the 2 by 2 square into 6 by 6, area 36, and centred
// on 50,10 it spans 47..53 by 7..13. With the viewBox, 10 units map into 4, so the scale is 0.4,
// refX 5 lands 2 units in and the square spans 8..12. The clipping case passes more than
// attributes to the macro: its argument closes the marker tag and starts a second rect, which the
// macro's own bracket then ends.
const MarkerCase kMarkerCases[] = {
    {"scaled by the stroke width by default",
     SQUARE_MARKER("") "<line x1='10' y1='10' x2='50' y2='10' stroke-width='3' "
                       "marker-end='url(#m)'/>",
     1, 36, 47, 7, 53, 13},
    {"markerUnits userSpaceOnUse leaves the stroke width out",
     SQUARE_MARKER("markerUnits='userSpaceOnUse'") "<line x1='10' y1='10' x2='50' y2='10' "
                                                   "stroke-width='3' marker-end='url(#m)'/>",
     1, 4, 49, 9, 51, 11},
    {"refX and refY put that point of the content on the vertex",
     "<marker id='m' markerWidth='2' markerHeight='2' refX='0' refY='2'><rect width='2' "
     "height='2' fill='#f00'/></marker><line x1='10' y1='10' x2='50' y2='10' "
     "marker-start='url(#m)'/>",
     1, 4, 10, 8, 12, 10},
    {"a viewBox maps into markerWidth by markerHeight, refX in the viewBox's units",
     "<marker id='m' markerWidth='4' markerHeight='4' viewBox='0 0 10 10' refX='5' refY='5' "
     "markerUnits='userSpaceOnUse'><rect width='10' height='10' fill='#f00'/></marker>"
     "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>",
     1, 16, 8, 8, 12, 12},
    {"orient auto turns the content along the path",
     "<marker id='m' markerWidth='4' markerHeight='2' refY='1' orient='auto' "
     "markerUnits='userSpaceOnUse'><rect width='4' height='2' fill='#f00'/></marker>"
     "<line x1='10' y1='10' x2='10' y2='50' marker-end='url(#m)'/>",
     1, 8, 9, 50, 11, 54},
    {"auto-start-reverse turns the start marker round",
     "<marker id='m' markerWidth='4' markerHeight='2' refY='1' orient='auto-start-reverse' "
     "markerUnits='userSpaceOnUse'><rect width='4' height='2' fill='#f00'/></marker>"
     "<line x1='10' y1='10' x2='10' y2='50' marker-start='url(#m)'/>",
     1, 8, 9, 6, 11, 10},
    {"a fixed angle in any unit",
     "<marker id='m' markerWidth='4' markerHeight='2' refY='1' orient='0.25turn' "
     "markerUnits='userSpaceOnUse'><rect width='4' height='2' fill='#f00'/></marker>"
     "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>",
     1, 8, 9, 10, 11, 14},
    {"content past the viewport is clipped to it",
     SQUARE_MARKER("markerUnits='userSpaceOnUse'><rect x='-1' y='-1' width='2' height='2' "
                   "fill='#f00'/") "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>",
     2, 5, 9, 9, 11, 11},
    {"overflow visible lets the content show past the viewport",
     "<marker id='m' markerWidth='2' markerHeight='2' style='overflow:visible' "
     "markerUnits='userSpaceOnUse'><rect x='-3' width='6' height='2' fill='#f00'/></marker>"
     "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>",
     1, 12, 7, 10, 13, 12},
    {"the marker shorthand in style sets all three; marker-mid on every inner vertex",
     SQUARE_MARKER("markerUnits='userSpaceOnUse'") "<polyline points='10,10 20,10 30,10 40,10' "
                                                   "style='marker:url(#m)'/>",
     4, 16, 9, 9, 41, 11},
    {"a polygon's close is a vertex: the end marker sits on its first point",
     SQUARE_MARKER("markerUnits='userSpaceOnUse'") "<polygon points='10,10 20,10 20,20' "
                                                   "fill='none' marker-end='url(#m)'/>",
     1, 4, 9, 9, 11, 11},
    {"markers inherit through the cascade from a group",
     SQUARE_MARKER("markerUnits='userSpaceOnUse'") "<style>g { marker-start: url(#m) "
                                                   "}</style><g><path d='M10,10 L50,10'/></g>",
     1, 4, 9, 9, 11, 11},
    {"the marker's content inherits from the marker's parents, not the marked element",
     "<g fill='#f00'><marker id='m' markerWidth='2' markerHeight='2' "
     "markerUnits='userSpaceOnUse'><rect width='2' height='2'/></marker></g>"
     "<line x1='10' y1='10' x2='50' y2='10' fill='#00f' marker-start='url(#m)'/>",
     1, 4, 10, 10, 12, 12},
    {"display none on the marker does not hide it",
     SQUARE_MARKER(
         "markerUnits='userSpaceOnUse' display='none'") "<line x1='10' y1='10' x2='50' y2='10' "
                                                        "marker-start='url(#m)'/>",
     1, 4, 9, 9, 11, 11},
    {"a marker attribute is no presentation attribute",
     SQUARE_MARKER("") "<line x1='10' y1='10' x2='50' y2='10' marker='url(#m)'/>", 0, 0, 0, 0, 0,
     0},
    {"rect, circle and ellipse take no markers",
     SQUARE_MARKER("") "<rect width='5' height='5' fill='#00f' style='marker:url(#m)'/>", 0, 0, 0,
     0, 0, 0},
    {"a marker of no size draws nothing",
     "<marker id='m' markerWidth='0'><rect width='2' height='2' fill='#f00'/></marker>"
     "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>",
     0, 0, 0, 0, 0, 0},
    {"a reference to something else than a marker draws nothing",
     "<rect id='m' width='2' height='2' fill='#f00'/>"
     "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>",
     1, 4, 0, 0, 2, 2},
    {"a clip path takes no markers",
     SQUARE_MARKER("") "<clipPath id='c'><path d='M0,0 H100 V100 H0 Z' marker-start='url(#m)'/>"
                       "</clipPath><rect width='100' height='100' fill='#00f' "
                       "clip-path='url(#c)'/>",
     0, 0, 0, 0, 0, 0},
};

#undef SQUARE_MARKER

// Number, area and bounds are checked together because none is enough alone: a 4 by 2 marker
// turned the wrong way still has the area 8 and shows up only in the bounds.
TEST(Markers, ContentIsPlacedTurnedScaledAndClippedAtEachVertex) {
  for (const MarkerCase& c : kMarkerCases) {
    const RedDrawing drawn = ReadRedShapes(c.content);
    // One case counts a red shape that came through no marker: where the reference names a rect,
    // that rect draws itself once at 0,0 and the line adds nothing.
    EXPECT_EQ(drawn.shapes, c.shapes) << c.name;
    EXPECT_NEAR(drawn.area, c.area, 1e-3) << c.name;
    // A note of something approximated fails the case even if its numbers fit.
    EXPECT_TRUE(drawn.approximations.empty()) << c.name;
    if (c.shapes == 0) continue;
    EXPECT_NEAR(drawn.minX, c.minX, 1e-3) << c.name;
    EXPECT_NEAR(drawn.minY, c.minY, 1e-3) << c.name;
    EXPECT_NEAR(drawn.maxX, c.maxX, 1e-3) << c.name;
    EXPECT_NEAR(drawn.maxY, c.maxY, 1e-3) << c.name;
  }
}

// A marker drawn inside its own content, or markers of markers multiplying past the bound,
// are left off and said so; what was drawn before stays.
TEST(Markers, MarkersThatWouldNeverEndAreLeftOffAndCounted) {
  // The line draws m, whose path asks for m again at its own start. The first copy is painted and
  // the one inside it refused, which leaves one shape and one refusal.
  const RedDrawing cycle = ReadRedShapes(
      "<marker id='m' markerWidth='2' markerHeight='2' markerUnits='userSpaceOnUse'>"
      "<path d='M0,0 H2 V2 H0 Z' fill='#f00' marker-start='url(#m)'/></marker>"
      "<line x1='10' y1='10' x2='50' y2='10' marker-start='url(#m)'/>");
  EXPECT_EQ(cycle.shapes, 1);
  // at() throws when the note is missing, so a cycle cut off without being reported fails too.
  EXPECT_EQ(cycle.approximations.at("markers inside their own content left off"), 1);

  // A marker of 28 vertices, each with a marker of 2002 elements, at each of 28 vertices:
  // 1.5 million elements. The filler elements cost next to nothing to pass over.
  std::string points, filler;
  // 30 points leave 28 vertices for marker-mid, which passes over the first and the last.
  for (int i = 0; i < 30; ++i) points += std::to_string(i) + ",0 ";
  // The fillers carry the count over the bound: 28 * 28 * 2002 is 1,569,568, while the inner
  // marker and its rect alone would make 28 * 28 * 2 = 1,568.
  for (int i = 0; i < 2000; ++i) filler += "<desc/>";
  // The outer marker's viewport is 3 units wide by default and its polyline runs to x = 29, so
  // without overflow visible the inner markers further along would be clipped away.
  const std::string content =
      "<marker id='outer' markerUnits='userSpaceOnUse' overflow='visible'><polyline "
      "fill='none' points='" +
      points +
      "' marker-mid='url(#inner)'/></marker>"
      "<marker id='inner'><rect width='1' height='1' fill='#f00'/>" +
      filler +
      "</marker>"
      "<polyline fill='none' points='" +
      points + "' marker-mid='url(#outer)'/>";
  const RedDrawing runaway = ReadRedShapes(content);
  EXPECT_GT(runaway.approximations.count(
                "markers beyond 1000000 elements drawn through markers left off"),
            0u);
  EXPECT_GT(runaway.shapes, 0);
  EXPECT_LT(runaway.shapes, 1000000);
}

// The layers in the order they were painted: f the fill (#00F), s the stroke (#0F0), m the
// markers (#F00), each run of one layer written once.
std::string PaintedLayers(const std::string& content) {
  // The wrapper defines the marker m, so a case only has to refer to it.
  const std::string document =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
      "<marker id='m' markerUnits='userSpaceOnUse'><rect width='3' height='3' fill='#f00'/>"
      "</marker>" +
      content + "</svg>";
  TiXmlDocument xml;
  xml.Parse(document.c_str());
  EXPECT_FALSE(xml.Error()) << document;
  SvgLoader drawing;
  drawing.readingOptions.fullSvg = true;
  ReadFullSvgDocument(drawing, *xml.FirstChildElement("svg"));
  std::string layers;
  // The layers are read off the order of the shapes in the drawing, where a later shape paints
  // over an earlier one.
  for (const Shape& shape : drawing.shapes) {
    // The colours here are the RGB value on top of 0x2000000, so #00f reads as 0x20000FF. Whatever
    // is neither this blue nor this green counts as a marker, so a case must keep to the three
    // colours.
    const char layer = shape.colour == 0x20000FF ? 'f' : shape.colour == 0x200FF00 ? 's' : 'm';
    // The path in the cases has two inner vertices, so two red shapes follow each other and still
    // give one m.
    if (layers.empty() || layers.back() != layer) layers += layer;
  }
  return layers;
}

TEST(PaintOrder, FillStrokeAndMarkersArePaintedInTheOrderGiven) {
  // Layers left out follow the named ones in the usual order of fill, stroke, markers: markers
  // alone gives mfs, markers stroke gives msf. Extra spaces between words do no harm, but an
  // unknown word voids the whole value, so stroke sideways paints as normal does.
  const struct {
    const char* paintOrder;  // on the path, in the paint-order attribute
    const char* layers;
  } kCases[] = {
      {"normal", "fsm"},
      {"stroke", "sfm"},
      {"markers", "mfs"},
      {"markers stroke", "msf"},
      {"stroke  fill markers", "sfm"},
      {"fill fill", "fsm"},  // a layer twice: no paint-order, the initial one stands
      {"stroke sideways", "fsm"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PaintedLayers(std::string("<path d='M10,10 H50 V50 Z' fill='#00f' stroke='#0f0' "
                                        "stroke-width='4' marker-mid='url(#m)' paint-order='") +
                            c.paintOrder + "'/>"),
              c.layers)
        << c.paintOrder;
  }
  // Inherited, from a sheet as from an attribute; a rect has no markers to order.
  EXPECT_EQ(PaintedLayers("<style>g { paint-order: markers stroke }</style><g><path "
                          "d='M10,10 H50 V50 Z' fill='#00f' stroke='#0f0' marker-mid='url(#m)'/>"
                          "</g>"),
            "msf");
  EXPECT_EQ(PaintedLayers("<g paint-order='stroke'><rect width='9' height='9' fill='#00f' "
                          "stroke='#0f0'/></g>"),
            "sf");
}

// context-fill and context-stroke take the paint of the nearest element a marker is drawn on
// or use draws for, and paint nothing where there is none.
TEST(ContextPaint, MarkersAndUsesLendTheirPaintToTheirContent) {
  const struct {
    const char* name;
    const char* content;
    double area;  // in red
  } kCases[] = {
      {"a marker filled with its path's stroke",
       "<marker id='m' markerUnits='userSpaceOnUse'><rect width='2' height='2' "
       "fill='context-stroke'/></marker><line x1='10' y1='10' x2='50' y2='10' stroke='#00f' "
       "stroke-width='0' marker-start='url(#m)' style='stroke: #f00'/>",
       4},
      {"a marker filled with its path's fill",
       "<marker id='m' markerUnits='userSpaceOnUse'><rect width='2' height='2' "
       "fill='context-fill'/></marker><path d='M10,10 L50,10' fill='#f00' "
       "marker-end='url(#m)'/>",
       4},
      {"a use's content filled with the use's fill",
       "<defs><g id='r' fill='#00f'><rect width='10' height='10' fill='context-fill'/></g></defs>"
       "<use href='#r' fill='#f00'/>",
       100},
      {"a use's content stroked with the use's stroke",
       "<defs><path id='r' d='M0,5 H10' stroke='context-stroke' stroke-width='2'/></defs>"
       "<use href='#r' fill='#00f' stroke='#f00'/>",
       20},
      {"no context: nothing", "<rect width='10' height='10' fill='context-fill'/>", 0},
      {"text in a use takes the use's paint",
       "<defs><text id='t' x='0' y='50' font-size='40' "
       "fill='context-fill' stroke='context-stroke'>I</text></defs><use href='#t' "
       "fill='#00f' stroke='#f00' stroke-width='2'/>",
       -1},
      {"the nearest context wins: a use inside a marker",
       "<defs><g id='r' fill='#00f'><rect width='2' height='2' fill='context-fill'/></g></defs>"
       "<marker id='m' markerUnits='userSpaceOnUse'><use href='#r' fill='#f00'/></marker>"
       "<path d='M10,10 L50,10' fill='#00f' marker-start='url(#m)'/>",
       4},
      {"a marked element inside a use passes on the paint it took from the use",
       "<marker id='m' markerUnits='userSpaceOnUse'><rect width='2' height='2' "
       "fill='context-stroke'/></marker><defs><path id='p' d='M10,10 L50,10' "
       "stroke='context-fill' stroke-width='0' marker-end='url(#m)'/></defs>"
       "<use href='#p' fill='#f00'/>",
       4},
      {"a pattern's content has no context",
       "<pattern id='t' width='10' height='10' patternUnits='userSpaceOnUse'><rect width='10' "
       "height='10' fill='context-fill'/></pattern><defs><rect id='r' width='10' "
       "height='10' fill='url(#t)'/></defs><use href='#r' fill='#f00'/>",
       0},
  };
  // With a tolerance of 1e-6, an expected area of 0 means that no red may be painted at all.
  for (const auto& c : kCases) {
    // -1: some red, of an area the fonts decide.
    if (c.area < 0)
      EXPECT_GT(ReadRedShapes(c.content).area, 1) << c.name;
    else
      EXPECT_NEAR(ReadRedShapes(c.content).area, c.area, 1e-6) << c.name;
  }
}

}  // namespace
}  // namespace korvane
