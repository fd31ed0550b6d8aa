// The path element's handler: its "d" data becomes one shape with every closed sub-path.
#include <tinyxml.h>

#include "svg/element_reading.h"
#include "svg/path_data.h"
#include "svg/shape_rejection.h"

namespace korvane {

// Data that closes no sub-path still makes a shape, one without contours; only an error
// anywhere in the data rejects the element.
ElementReading ProcessPath(const TiXmlElement& element) {
  const char* data = element.Attribute("d");
  if (data == nullptr || data[0] == '\0') return Rejected("path elements without d");
  FixedOutline outline;
  PathDataFailure failure = PathDataFailure::kNone;
  if (!InterpretPathData(data, outline, failure)) {
    return Rejected(failure == PathDataFailure::kOutOfRange ? OutOfRangePhrase("path")
                                                            : kUnreadablePathData);
  }
  return ProducedShape(outline, element);
}

}  // namespace korvane
