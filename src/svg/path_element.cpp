// The path element's handler: its "d" data becomes one shape with every closed sub-path.
#include <tinyxml.h>

#include "drawing/svg_loader.h"
#include "svg/path_data.h"
#include "svg/shape_rejection.h"

namespace korvane {

// Data that closes no sub-path still makes a shape, one without contours; only an error
// anywhere in the data leaves the drawing unchanged.
bool SvgLoader::ProcessPath(const TiXmlElement& element) {
  const char* data = element.Attribute("d");
  if (data == nullptr || data[0] == '\0') return Reject(rejections, "path elements without d");
  FixedOutline outline;
  PathDataFailure failure = PathDataFailure::kNone;
  if (!InterpretPathData(data, outline, failure)) {
    return Reject(rejections, failure == PathDataFailure::kOutOfRange ? OutOfRangePhrase("path")
                                                                      : kUnreadablePathData);
  }
  AddShape(outline, element);
  return true;
}

}  // namespace korvane
