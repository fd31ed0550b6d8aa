// The feature fixtures of the full reading, each converted whole: the area every colour covers
// in the mesh is the area the drawing gives it, curves within what the tolerance allows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "drawing/svg_loader.h"
#include "support/files.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct FixtureCase {
  const char* file;
  std::map<std::int32_t, double> areaByColour;
};

const FixtureCase kFixtures[] = {
    {"evenodd.svg", {{0x2D62828, 1200}, {0x2003049, 1600}, {0x2F77F00, 1200}}},
    {"nested_viewports.svg",
     {{0x2E63946, 2500}, {0x2457B9D, 1250}, {0x22A9D8F, 2500}, {0x2F4A261, 2500 * kPi / 4}}},
    {"use_symbol.svg",
     {{0x2264653, 2625 - 236.25 * kPi}, {0x2E9C46A, 236.25 * kPi}, {0x2E76F51, 100 * kPi}}},
    {"transforms.svg",
     {{0x21D3557, 400},
      {0x2E63946, 400},
      {0x2F1C453, 400},
      {0x2A8DADC, 300},
      {0x2457B9D, 50 * kPi}}},
    // Each translucent piece in its colour over what lies below, rounded as 8-bit channels;
    // a group's overlapping squares show no blend of the two.
    {"translucency.svg",
     {{0x2FFFFFF, 4410},
      {0x20000FF, 450},
      {0x2800080, 450},
      {0x2FF8080, 450},
      {0x2008000, 300},
      {0x240A000, 300},
      {0x2FFFFBF, 600},
      {0x2808080, 300},
      {0x280FFFF, 600},
      {0x2FF66FF, 416},
      {0x26666B3, 400},
      {0x2C0A080, 400},
      {0x2404040, 300},
      {0x2FFFF40, 100},
      {0x2FFBFBF, 400},
      {0x280C0C0, 124}}},
    {"arcs.svg",
     {{0x26A4C93, 100 * kPi},
      {0x21982C4, 300 * kPi},
      {0x28AC926, 200 * kPi},
      {0x2FF595E, 120 * kPi},
      {0x2FFCA3A, 120 * kPi}}},
};

std::map<std::int32_t, double> TriangleAreaByColour(const SvgLoader& drawing) {
  std::map<std::int32_t, double> areas;
  for (const Shape& shape : drawing.shapes) {
    for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
      const PointD& a = shape.triangles[i];
      const PointD& b = shape.triangles[i + 1];
      const PointD& c = shape.triangles[i + 2];
      areas[shape.colour] += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
  }
  return areas;
}

TEST(FullSvgFixtures, EachColourCoversTheAreaTheDrawingGivesIt) {
  for (const FixtureCase& fixture : kFixtures) {
    SvgLoader drawing;
    drawing.readingOptions.fullSvg = true;
    ASSERT_TRUE(drawing.Load(test::FixturePath("full_svg/") + fixture.file))
        << fixture.file << ": " << drawing.failureReason;
    EXPECT_TRUE(drawing.rejections.empty()) << fixture.file;
    EXPECT_TRUE(drawing.approximations.empty()) << fixture.file;
    const std::map<std::int32_t, double> areas = TriangleAreaByColour(drawing);
    ASSERT_EQ(areas.size(), fixture.areaByColour.size()) << fixture.file;
    for (const auto& [colour, expected] : fixture.areaByColour) {
      ASSERT_EQ(areas.count(colour), 1u) << fixture.file << std::hex << " 0x" << colour;
      // Flattened curves lie inside the true ones by at most the default tolerance (a
      // thousandth of the side, 0.1 or 0.15 here): for the smallest circle, of radius 10, about
      // (2/3) 0.1 · 2π·10 of its area π·10², 1.3 percent.
      EXPECT_NEAR(areas.at(colour), expected, 0.02 * expected)
          << fixture.file << std::hex << " 0x" << colour;
    }
  }
}

}  // namespace
}  // namespace korvane
