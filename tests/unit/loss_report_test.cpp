/*
 * Checks the exact wording of the messages that account for what a drawing lost: elements skipped,
 * no shape found, no triangles written. They take counts by reason and a flag, and the test pins
 * when hints come with it.
 */
#include "app/loss_report.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

const std::map<std::string, int> kSkipped = {
    {"circle elements with coordinates out of range", 1},
    {"rect elements without x, y, width or height", 2},
};

// The full reading reads what the hints offer it for, so its lines never carry them.
TEST(LossReport, HintsOnlyForTheSubsetAndOnlyForFormsItDoesNotRead) {
  // The total is what was read plus what was skipped: 7 + 1 + 2 = 10.
  EXPECT_EQ(DescribeSkippedElements(kSkipped, 7, true),
            "3 of 10 shape elements skipped (1 circle elements with coordinates out of range, 2 "
            "rect elements without x, y, width or height); --full-svg reads them, or give every "
            "rect its x and y");
  EXPECT_EQ(DescribeSkippedElements(kSkipped, 7, false),
            "3 of 10 shape elements skipped (1 circle elements with coordinates out of range, 2 "
            "rect elements without x, y, width or height)");
  EXPECT_EQ(DescribeNoShape(kSkipped, false),
            "no shape found (1 circle elements with coordinates out of range, 2 rect elements "
            "without x, y, width or height)");
  EXPECT_EQ(DescribeNoShape({}, true), "no shape found");
  // The reasons come out sorted by their text, not in the order given here, and bring no hint even
  // with the flag set.
  EXPECT_EQ(DescribeEmptyMesh({{kShapesWithoutArea, 2}, {kHiddenShapes, 1}}, true),
            "no triangles written (1 shapes hidden by later ones, 2 shapes of no area)");
}

}  // namespace
}  // namespace korvane
