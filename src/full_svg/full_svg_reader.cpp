#include "full_svg/full_svg_reader.h"

#include "drawing/svg_loader.h"

namespace korvane {

// Until the full reader is complete it reads what the subset reads.
bool ReadFullSvgDocument(SvgLoader& drawing, const TiXmlElement& root) {
  return drawing.WalkGroup(root);
}

}  // namespace korvane
