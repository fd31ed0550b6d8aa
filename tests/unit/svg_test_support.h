// Small helpers shared by the tests of the SVG reading stage.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <ostream>
#include <string>

#include "drawing/point_types.h"

namespace korvane {

// Lets failing expectations show drawing points as "(x, y)" instead of raw bytes.
inline void PrintTo(const PointD& point, std::ostream* stream) {
  *stream << "(" << point.x << ", " << point.y << ")";
}

// Parses a document held in memory; the test fails when the XML does not parse.
inline std::unique_ptr<TiXmlDocument> ParseDocument(const std::string& text) {
  auto document = std::make_unique<TiXmlDocument>();
  document->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  EXPECT_FALSE(document->Error()) << document->ErrorDesc() << " in " << text;
  return document;
}

// A contour as the drawing stores it: each fixed-point vertex brought back to drawing units.
inline Contour StoredContour(const FixedContour& fixed) {
  Contour contour;
  for (const FixedPoint& point : fixed) contour.push_back(ToPointD(point));
  return contour;
}

}  // namespace korvane
