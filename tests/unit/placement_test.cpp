// Placing a mesh: the option values, the frame a drawing declares, and the frame's colour
// filling exactly what no shape covers.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/placement_stages.h"
#include "drawing/svg_loader.h"
#include "geometry/frame_placement.h"
#include "geometry/hidden_area_removal.h"
#include "support/coverage_checker.h"
#include "support/random_drawing.h"
#include "svg/declared_frame.h"

namespace korvane {
namespace {

// Builds a full command line around the options under test: a program name in front and an input
// file at the end, so that a fault can come only from the options.
CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "Korvane");
  arguments.push_back("drawing.svg");
  // The pointers are taken after both insertions, because growing the vector may move its strings.
  // They stay valid until this function returns.
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
}

TEST(PlacementOptions, GoodValuesAreReadAsGiven) {
  // The expected values fill MeshPlacement in member order, and members not listed keep their
  // defaults. A size with one number leaves the height at 0.
  const struct {
    std::vector<std::string> arguments;
    MeshPlacement expected;
  } cases[] = {
      {{"--size", "20"}, {20, 0}},
      {{"--size=20x40"}, {20, 40}},
      {{"--size", ".5x2e1"}, {0.5, 20}},
      {{"--centre"}, {0, 0, true}},
      {{"--plane", "xz"}, {0, 0, false, MeshPlane::kTop}},
      {{"--plane=xy"}, {0, 0, false, MeshPlane::kFront}},
      {{"--at", "1,-2.5,+3e2"}, {0, 0, false, MeshPlane::kFront, 1, -2.5, 300}},
      {{"--frame-colour", "16"}, {0, 0, false, MeshPlane::kFront, 0, 0, 0, true, 16}},
      {{"--frame-colour=2147483647"}, {0, 0, false, MeshPlane::kFront, 0, 0, 0, true, 2147483647}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const CommandLine line = Parse(c.arguments);
    ASSERT_EQ(line.action, CommandLineAction::kConvert) << line.fault;
    // All members are compared, not just the one the option sets, so an option that disturbs
    // another setting is caught too.
    const MeshPlacement& placed = line.options.placement;
    EXPECT_EQ(placed.width, c.expected.width);
    EXPECT_EQ(placed.height, c.expected.height);
    EXPECT_EQ(placed.centre, c.expected.centre);
    EXPECT_EQ(placed.plane, c.expected.plane);
    EXPECT_EQ(placed.atX, c.expected.atX);
    EXPECT_EQ(placed.atY, c.expected.atY);
    EXPECT_EQ(placed.atZ, c.expected.atZ);
    EXPECT_EQ(placed.fillsFrame, c.expected.fillsFrame);
    EXPECT_EQ(placed.frameColour, c.expected.frameColour);
  }
}

TEST(PlacementOptions, MalformedValuesAreUsageErrorsNamingTheOption) {
  // Each case is an option and the value it must refuse. 2147483648 is one more than the largest
  // signed 32-bit number, which the test above accepts, and 1e999 is too large for a double.
  const std::vector<std::vector<std::string>> cases = {
      {"--size", "0"},
      {"--size", "-20"},
      {"--size", "20x"},
      {"--size", "x20"},
      {"--size", "20x40x60"},
      {"--size", "20mm"},
      {"--size", "inf"},
      {"--size", "1e999"},
      {"--size", "20X40"},
      {"--size", "20 x 40"},
      {"--size=", ""},
      {"--plane", "yz"},
      {"--plane", "XZ"},
      {"--plane", ""},
      {"--at", "1,2"},
      {"--at", "1,2,3,4"},
      {"--at", "1,,3"},
      {"--at", "1, 2,3"},
      {"--at", "1,2,nan"},
      {"--at", "--1,2,3"},
      {"--at", "1e999,0,0"},
      {"--frame-colour", "-1"},
      {"--frame-colour", "+16"},
      {"--frame-colour", "0x10"},
      {"--frame-colour", "16.0"},
      {"--frame-colour", "2147483648"},
      {"--frame-colour", ""},
  };
  for (const std::vector<std::string>& arguments : cases) {
    const std::string shown = arguments[0] + " '" + arguments[1] + "'";
    SCOPED_TRACE(shown);
    // "--size=" takes its value in the same argument.
    const CommandLine line =
        arguments[0].back() == '=' ? Parse({arguments[0] + arguments[1]}) : Parse(arguments);
    ASSERT_EQ(line.action, CommandLineAction::kUsageError);
    // Both sides are cut at '=', so "--size=" with its value attached compares as "--size", just
    // like an option whose value is a separate argument.
    EXPECT_EQ(line.faultyArgument.substr(0, line.faultyArgument.find('=')),
              arguments[0].substr(0, arguments[0].find('=')));
    // The message must quote the refused value, as in "not '20x'", or "not ''" for an empty one.
    EXPECT_NE(line.fault.find("not '" + arguments[1] + "'"), std::string::npos) << line.fault;
  }
  // The value missing at the end of the line.
  const char* const lastWithoutValue[] = {"Korvane", "drawing.svg", "--size"};
  // This line is built by hand because Parse ends with the input file, which the option would then
  // take as its value.
  EXPECT_EQ(ParseCommandLine(3, lastWithoutValue).fault, "needs a value");
}

TEST(DeclaredFrame, IsTheViewBoxElseAnAbsoluteWidthAndHeight) {
  // A usable viewBox wins over width and height; one of zero width gives way to them. The frame
  // then starts at 0, 0, and an inch counts as 96 units. Percentages, a zero size or a width alone
  // declare nothing.
  const struct {
    const char* attributes;
    bool declared;
    DrawingFrame frame;
  } cases[] = {
      {"viewBox='-5 10 40 20' width='10' height='10'", true, {-5, 10, 40, 20}},
      {"viewBox='0,0,4,2'", true, {0, 0, 4, 2}},
      {"width='30' height='15'", true, {0, 0, 30, 15}},
      {"width='1in' height='2in'", true, {0, 0, 96, 192}},
      {"viewBox='0 0 0 20' width='30' height='15'", true, {0, 0, 30, 15}},
      {"viewBox='nonsense'", false, {}},
      {"width='30'", false, {}},
      {"width='100%' height='100%'", false, {}},
      {"width='0' height='15'", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    TiXmlDocument document;
    document.Parse((std::string("<svg ") + c.attributes + "/>").c_str());
    const TiXmlElement* svg = document.FirstChildElement("svg");
    ASSERT_NE(svg, nullptr);
    DrawingFrame frame;
    ASSERT_EQ(ReadDeclaredFrame(*svg, frame), c.declared);
    // When no frame is declared, nothing is required of the output value.
    if (!c.declared) continue;
    EXPECT_DOUBLE_EQ(frame.left, c.frame.left);
    EXPECT_DOUBLE_EQ(frame.top, c.frame.top);
    EXPECT_DOUBLE_EQ(frame.width, c.frame.width);
    EXPECT_DOUBLE_EQ(frame.height, c.frame.height);
  }
}

// Takes the four edges, not a width and height, and makes one closed contour from them.
Shape Rectangle(double left, double top, double right, double bottom, std::int32_t colour) {
  Shape shape;
  shape.outline = {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
  shape.colour = colour;
  return shape;
}

// The frame's colour shows wherever the frame shows no shape, and nowhere else: not under a
// shape, not outside the frame where a shape reaches beyond it. Both readings.
TEST(FrameColour, ShowsExactlyWhereTheFrameShowsNoShape) {
  const char* const drawing =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>"
      "<rect x='2' y='2' width='6' height='6' fill='#FF0000'/>"
      "<rect x='5' y='5' width='6' height='4' fill='#00FF00'/>"
      "<rect x='15' y='-3' width='8' height='5' fill='#0000FF'/></svg>";
  // The reference stack, bottom first: the frame as an ordinary rectangle, then the three shapes
  // in document order with their direct colours. Its visible areas are what the loaded drawing
  // must show.
  const std::vector<Shape> original = {
      Rectangle(0, 0, 20, 10, 16), Rectangle(2, 2, 8, 8, 0x2FF0000),
      Rectangle(5, 5, 11, 9, 0x200FF00), Rectangle(15, -3, 23, 2, 0x20000FF)};
  for (const bool fullSvg : {false, true}) {
    SCOPED_TRACE(fullSvg ? "full reading" : "default reading");
    SvgLoader loader;
    loader.readingOptions.fullSvg = fullSvg;
    loader.placement.fillsFrame = true;
    loader.placement.frameColour = 16;
    ASSERT_TRUE(loader.LoadFromText(drawing)) << loader.failureReason;
    // The frame must add exactly one shape to the three drawn, and the next check finds it at the
    // bottom of the stack.
    ASSERT_EQ(loader.shapes.size(), original.size());
    EXPECT_EQ(loader.shapes[0].colour, 16);
    EXPECT_TRUE(loader.warnings.empty());
    EXPECT_TRUE(test::CoversVisibleAreas(original, loader.shapes, 20000));
  }
}

// Under many shapes the frame goes in as tiles: cut one by one and joined into one shape again,
// they show exactly what the whole frame would, seams and all, on any number of threads.
// With an outline long enough for hidden-area removal to cut the drawing into cells, a tile
// comes back in parts of its own.
TEST(FrameColour, TilesUnderManyShapesJoinIntoTheWholeFrame) {
  for (const bool longOutline : {false, true}) {
    const unsigned threads = longOutline ? 4 : 1;
    SCOPED_TRACE(longOutline ? "a long outline, 4 threads" : "1 thread");
    SvgLoader drawing;
    test::AddRandomShapes(drawing, {600, 100.0}, 3);
    if (longOutline) {
      // A wavy ring of 6,000 points under the last hundred shapes.
      FixedContour ring;
      // The radius alternates between 30 and 30.5 from point to point, so the ring zigzags and its
      // points do not lie on one smooth curve.
      for (int k = 0; k < 6000; ++k) {
        const double angle = k * 2 * M_PI / 6000, radius = 30 + (k % 2) * 0.5;
        ring.push_back(
            ToFixed(PointD{50 + radius * std::cos(angle), 50 + radius * std::sin(angle)}));
      }
      // Inserting 100 before the end leaves the ring at index size - 101, as the size has grown by
      // one: with 600 shapes before, it sits at 500 of 601.
      drawing.shapes.insert(drawing.shapes.end() - 100, Shape{});
      OutlineFromFixed(drawing.shapes[drawing.shapes.size() - 101].outline, FixedOutline{ring});
      drawing.shapes[drawing.shapes.size() - 101].colour = 0x2123456;
    }
    drawing.placement.fillsFrame = true;
    drawing.placement.frameColour = 16;
    // No SVG text is read here, so the frame is declared by hand. Its width of 120 from -10 and
    // height of 90 from 5 end at 110 and 95, the edges of the reference rectangle below.
    drawing.frameDeclared = true;
    drawing.declaredFrame = DrawingFrame{-10, 5, 120, 90};
    // The copy must be taken before PrepareFrame and the removal change the shapes; it is the
    // picture they are checked against.
    std::vector<Shape> original = drawing.shapes;
    original.insert(original.begin(), Rectangle(-10, 5, 110, 95, 16));
    DrawingFrame frame;
    std::size_t tiles = 0;
    std::string reason;
    // PrepareFrame puts the tiles at the front of the shapes and reports how many there are. The
    // steps below use that count to find them again.
    ASSERT_TRUE(PrepareFrame(drawing, frame, tiles, reason)) << reason;
    ASSERT_GT(tiles, 4u);
    RemoveHiddenAreas(drawing, threads);
    const bool tileInParts =
        std::any_of(drawing.shapes.begin(), drawing.shapes.begin() + tiles,
                    [](const Shape& tile) { return tile.pieceStarts.size() > 1; });
    // Makes sure that each round tests what it is meant to: tiles come back in several pieces with
    // the long outline and whole without it.
    EXPECT_EQ(tileInParts, longOutline);
    // Joining has to follow the removal, which works on the tiles one by one. It turns the first
    // entries into a single shape, so the count matches the reference again.
    JoinFrameTiles(drawing.shapes, tiles);
    ASSERT_EQ(drawing.shapes.size(), original.size());
    EXPECT_EQ(drawing.shapes[0].colour, 16);
    // The joined frame keeps its separate pieces, one after another, instead of being merged into
    // one outline.
    EXPECT_GT(drawing.shapes[0].pieceStarts.size(), 1u);
    ASSERT_TRUE(drawing.TessellateAll(threads));
    EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 20000));
  }
}

// Strips across the whole frame meet every tile however small: the tiles stop at their bound,
// still the whole frame and nothing more.
TEST(FrameColour, TilesUnderAGridOfLongStripsStayFew) {
  // 1000 vertical and 1000 horizontal strips, each half a unit wide with a gap of the same width,
  // all crossing the full frame.
  std::vector<Shape> strips;
  for (int k = 0; k < 1000; ++k) {
    strips.push_back(Rectangle(k, 0, k + 0.5, 1000, 0x2000000));
    strips.push_back(Rectangle(0, k, 1000, k + 0.5, 0x2000000));
  }
  const std::vector<DrawingFrame> tiles = FrameTiles(DrawingFrame{0, 0, 1000, 1000}, strips);
  EXPECT_GT(tiles.size(), 1u);
  // The limit grows with the number of shapes: the 2000 strips divided by the constant, rounded
  // down, plus one.
  EXPECT_LE(tiles.size(), strips.size() / kShapesPerTileAtMost + 1);
  double area = 0;
  for (const DrawingFrame& tile : tiles) {
    // No tile may reach past the frame. Together with the sum of areas below, this catches tiles
    // that spill over and a total that falls short of the frame.
    EXPECT_TRUE(tile.left >= 0 && tile.top >= 0 && tile.left + tile.width <= 1000 &&
                tile.top + tile.height <= 1000);
    area += tile.width * tile.height;
  }
  EXPECT_DOUBLE_EQ(area, 1000.0 * 1000.0);
}

}  // namespace
}  // namespace korvane
