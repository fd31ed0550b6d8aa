// Markers: the content of a marker element drawn at the vertices of a path, line, polyline or
// polygon, in the marker's own viewport, turned and scaled as its attributes say.
#include <tinyxml.h>

#include <algorithm>

#include "full_svg/full_svg_walk.h"
#include "full_svg/marker_frame.h"
#include "full_svg/style_selector.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// Markers may draw markers of their own: a few hundred vertices at each of a few levels would
// multiply into more shapes than any memory holds, so the elements drawn through markers are
// bounded, as those drawn through use are.
constexpr double kMaxMarkerElements = 1000000;

std::size_t CountElements(const TiXmlElement& element) {
  std::size_t count = 0;
  std::vector<const TiXmlElement*> pending{&element};
  while (!pending.empty()) {
    const TiXmlElement* current = pending.back();
    pending.pop_back();
    ++count;
    for (const TiXmlElement* child = current->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.push_back(child);
  }
  return count;
}

}  // namespace

const TiXmlElement* FullSvgWalk::MarkerElement(const std::string& reference) const {
  if (reference.empty()) return nullptr;
  const TiXmlElement* marker = index_.Find(reference);
  return marker != nullptr && marker->ValueStr() == "marker" ? marker : nullptr;
}

// The content inherits from the container's ancestors, not from the element it is drawn for;
// display does not apply to a marker or pattern itself, which is drawn wherever it is
// referred to.
const ComputedStyle& FullSvgWalk::ContentStyle(const TiXmlElement& container) {
  const auto known = contentStyles_.find(&container);
  if (known != contentStyles_.end()) return known->second;
  ComputedStyle style = StyleFromAncestors(container, rootViewport_);
  style.displayed = true;
  return contentStyles_[&container] = style;
}

const FullSvgWalk::MarkerContent& FullSvgWalk::ReadMarkerContent(const TiXmlElement& marker) {
  const auto known = markerContents_.find(&marker);
  if (known != markerContents_.end()) return known->second;
  MarkerContent content;
  content.style = ContentStyle(marker);
  content.clipsToViewport = content.style.overflowClips;
  content.elementCount = CountElements(marker);
  return markerContents_[&marker] = content;
}

// Every vertex takes marker-mid but the first, which takes marker-start, and the last, which
// takes marker-end; a path of one vertex takes both.
void FullSvgWalk::DrawMarkers(const std::vector<PathVertex>& vertices, const ComputedStyle& style,
                              const Placement& placement) {
  if (vertices.empty()) return;
  const TiXmlElement* start = MarkerElement(style.markerStart);
  const TiXmlElement* mid = MarkerElement(style.markerMid);
  const TiXmlElement* end = MarkerElement(style.markerEnd);
  const std::size_t last = vertices.size() - 1;
  if (start != nullptr) DrawMarker(*start, vertices.front(), true, style, placement);
  if (mid != nullptr)
    for (std::size_t i = 1; i < last; ++i) DrawMarker(*mid, vertices[i], false, style, placement);
  if (end != nullptr) DrawMarker(*end, vertices.back(), false, style, placement);
}

void FullSvgWalk::DrawMarker(const TiXmlElement& marker, const PathVertex& vertex, bool start,
                             const ComputedStyle& style, const Placement& placement) {
  MarkerFrame frame;
  if (!ReadMarkerFrame(marker, placement.viewport, frame)) return;
  const MarkerContent& content = ReadMarkerContent(marker);
  if (markerElementsDrawn_ + content.elementCount > kMaxMarkerElements) {
    ++approximations["markers beyond 1000000 elements drawn through markers left off"];
    return;
  }
  if (!EnterReference(marker)) {
    contentCache_.NoteContextDependence();
    ++approximations["markers inside their own content left off"];
    return;
  }
  markerElementsDrawn_ += content.elementCount;
  const ContextPaintScope context(*this, style);
  const MarkerPlacement place = PlaceMarker(frame, vertex, start, style.strokeWidth);
  const Affine viewportToRoot = place.viewportToUser.Then(placement.toRoot);
  Placement inside = placement;
  inside.toRoot = place.contentToViewport.Then(viewportToRoot);
  inside.viewport = place.contentViewport;
  inside.depth = placement.depth + 1;
  const std::size_t first = areas.size();
  DrawChildren(marker, content.style, inside);
  LeaveReference();
  if (!content.clipsToViewport) return;
  bool inRange;
  const FixedOutline clip = RectangleArea(0, 0, frame.width, frame.height, viewportToRoot, inRange);
  if (inRange) ClipAreasFrom(first, clip);
}

}  // namespace korvane
