// Placeholder until the element walk lands: keeps the library linkable.
#include "drawing/svg_loader.h"

namespace korvane {

bool SvgLoader::WalkGroup(const TiXmlElement&) { return false; }
bool SvgLoader::ProcessElement(const TiXmlElement&) { return false; }
bool SvgLoader::ProcessSwitch(const TiXmlElement&) { return false; }
bool SvgLoader::ProcessPolygon(const TiXmlElement&) { return false; }
bool SvgLoader::ProcessRect(const TiXmlElement&) { return false; }
bool SvgLoader::ProcessCircle(const TiXmlElement&) { return false; }
bool SvgLoader::ProcessPath(const TiXmlElement&) { return false; }

}  // namespace korvane
