// The six element names the walk understands.
#pragma once

#include <string>

namespace korvane {

enum class ElementKind {
  kUnknown = 0,
  kSwitch = 1,
  kGroup = 2,
  kPolygon = 3,
  kPath = 4,
  kRect = 5,
  kCircle = 6,
};

// Names match byte for byte: "G", "Rect", "svg:rect" and "rect " are all unknown.
ElementKind LookupElementKind(const std::string& name);

}  // namespace korvane
