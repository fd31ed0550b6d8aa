// Walks the element tree below the svg element and hands shape elements to their handlers.
// Only element nodes are visited; text, CDATA and comments between them change nothing.
#include <tinyxml.h>

#include "drawing/svg_loader.h"
#include "svg/element_kind.h"

namespace korvane {

// Every child is processed, whatever the ones before it gave, so that all shapes of the group
// reach the drawing in document order.
bool SvgLoader::WalkGroup(const TiXmlElement& element) {
  bool producedShape = false;
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (ProcessElement(*child)) producedShape = true;
  }
  return producedShape;
}

// A switch draws only its first child that produces a shape; the handlers' contract (false
// leaves the drawing unchanged) means the children tried before it leave no trace.
bool SvgLoader::ProcessSwitch(const TiXmlElement& element) {
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (ProcessElement(*child)) return true;
  }
  return false;
}

// Unknown elements are skipped with everything inside them. The recursion through groups and
// switches keeps no locals, so each nesting level costs only a small frame.
bool SvgLoader::ProcessElement(const TiXmlElement& element) {
  switch (LookupElementKind(element.ValueStr())) {
    case ElementKind::kSwitch:
      return ProcessSwitch(element);
    case ElementKind::kGroup:
      return WalkGroup(element);
    case ElementKind::kPolygon:
      return ProcessPolygon(element);
    case ElementKind::kPath:
      return ProcessPath(element);
    case ElementKind::kRect:
      return ProcessRect(element);
    case ElementKind::kCircle:
      return ProcessCircle(element);
    case ElementKind::kUnknown:
      break;
  }
  return false;
}

}  // namespace korvane
