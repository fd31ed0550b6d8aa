/*
 * Checks how deep elements nest in raw markup text and which element carries the most attributes,
 * with tags inside comments, CDATA and quoted values left out of the count.
 */
#include "app/nesting_depth.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MeasureNestingDepth, CountsOnlyRealElementNesting) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"", 0},
      {"<svg/>", 1},
      {"<svg><g><rect/></g><g/></svg>", 3},
      {"<?xml version=\"1.0\"?><!DOCTYPE svg><svg></svg>", 1},
      {"<svg><!-- <g><g><g> --></svg>", 1},
      {"<svg><![CDATA[<g><g>]]></svg>", 1},
      {"<svg><rect title='a > b' x=\"/>\"/></svg>", 2},
      {"<svg><g><g", 3},                 // cut short: counted as open
      {"<svg><g a=\"x/></g><g><g>", 2},  // a value never closed runs to the end
      {"<a></a><b><c></c></b>", 2},
  };
  for (const auto& [text, depth] : cases) EXPECT_EQ(MeasureNestingDepth(text), depth) << text;
}

TEST(MeasureMarkup, FindsTheElementWithTheMostAttributes) {
  // An equals sign inside quotes adds no attribute, so rect has three. Its offset is 12 because
  // the svg tag fills bytes 0 to 10 and the line feed is byte 11.
  const MarkupMeasure measure =
      MeasureMarkup("<svg a=\"1\">\n<rect x=\"a=b\" y='=' w=\"3\"/><g b=\"2\" c=\"3\"></g></svg>");
  EXPECT_EQ(measure.depth, 2u);
  EXPECT_EQ(measure.mostAttributes, 3u);
  EXPECT_EQ(measure.mostAttributesAt, 12u);
}

}  // namespace
}  // namespace korvane
