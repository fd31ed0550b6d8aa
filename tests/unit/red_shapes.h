// The full reading of a document of 100 by 100 units, measured by what its red (#FF0000)
// shapes cover before hidden areas are removed: for features whose content is drawn apart from
// the element that calls for it (markers, patterns).
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"

namespace korvane {

// What the shapes filled #FF0000 cover, and what else the reading said.
struct RedDrawing {
  int shapes = 0;
  double area = 0;
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  std::map<std::string, int> approximations;
};

inline RedDrawing ReadRedShapes(const std::string& content) {
  const std::string document =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>" + content + "</svg>";
  TiXmlDocument xml;
  xml.Parse(document.c_str());
  EXPECT_FALSE(xml.Error()) << document;
  SvgLoader drawing;
  drawing.readingOptions.fullSvg = true;
  drawing.readingOptions.tolerance = 0.001;
  ReadFullSvgDocument(drawing, *xml.FirstChildElement("svg"));
  RedDrawing drawn;
  drawn.approximations = drawing.approximations;
  for (const Shape& shape : drawing.shapes) {
    if (shape.colour != 0x2FF0000) continue;
    ++drawn.shapes;
    for (const Contour& contour : shape.outline) {
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const PointD& a = contour[i];
        const PointD& b = contour[(i + 1) % contour.size()];
        drawn.area += (a.x * b.y - b.x * a.y) / 2;
        drawn.minX = std::min(drawn.minX, a.x);
        drawn.minY = std::min(drawn.minY, a.y);
        drawn.maxX = std::max(drawn.maxX, a.x);
        drawn.maxY = std::max(drawn.maxY, a.y);
      }
    }
  }
  drawn.area = std::fabs(drawn.area);
  return drawn;
}

}  // namespace korvane
