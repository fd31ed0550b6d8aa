/*
 * Turns a pattern element into the numbers needed to paint with it, in two steps. The first walks
 * the href chain once and merges what it finds into one PatternAttributes, leaving the tile's
 * lengths as text. The second resolves those texts against one painted box and viewport, giving
 * the tile rectangle and the maps from content to pattern space and on to user space. Only the
 * second step depends on the box, and nothing is kept between calls.
 */
#include "full_svg/pattern_tile.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "full_svg/element_index.h"
#include "full_svg/transform_list.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// No drawing program writes longer chains; a hostile file might.
constexpr int kMaxPatternHops = 64;

// The pattern and those it takes attributes from, nearest first, each once.
std::vector<const TiXmlElement*> PatternChain(const TiXmlElement& pattern,
                                              const ElementIndex& index) {
  std::vector<const TiXmlElement*> chain{&pattern};
  // The limit counts the starting pattern too. An href that is missing, finds nothing, names
  // another kind of element or leads back into the chain ends the walk and keeps what was
  // gathered: a to b to a yields a, b.
  while (chain.size() < kMaxPatternHops) {
    const char* href = HrefOf(*chain.back());
    const TiXmlElement* next = href != nullptr ? index.Find(href) : nullptr;
    if (next == nullptr || next->ValueStr() != "pattern" ||
        std::find(chain.begin(), chain.end(), next) != chain.end())
      break;
    chain.push_back(next);
  }
  return chain;
}

// A coordinate of the tile: a fraction of the box (a number or a percentage) in box units,
// a length in the user space otherwise.
bool ReadTileLength(const std::string& text, bool inBox, LengthAxis axis,
                    const ViewportSize& viewport, double& length) {
  if (inBox && ParseNumber(text.c_str(), length)) return true;
  // Against a viewport of 1 by 1 a percentage comes out as a fraction, 25% as 0.25, just like the
  // plain number above.
  const ViewportSize base = inBox ? ViewportSize{1, 1, viewport.fontSize} : viewport;
  return ParseLength(text.c_str(), axis, base, length);
}

// Missing or unreadable text gives 0: harmless for x and y, while for width or height it makes
// PlacePattern refuse the tile.
double TileLength(const std::string& text, bool inBox, LengthAxis axis,
                  const ViewportSize& viewport) {
  double length = 0;
  if (text.empty() || !ReadTileLength(text, inBox, axis, viewport, length)) return 0;
  return length;
}

}  // namespace

PatternAttributes ReadPatternAttributes(const TiXmlElement& pattern, const ElementIndex& index) {
  PatternAttributes attributes;
  bool unitsRead = false, contentUnitsRead = false, transformRead = false, viewBoxRead = false,
       ratioRead = false;
  for (const TiXmlElement* element : PatternChain(pattern, index)) {
    // Only child elements count, so a pattern holding just text or comments still takes its
    // content from further along the chain.
    if (attributes.content == nullptr && element->FirstChildElement() != nullptr)
      attributes.content = element;
    // An attribute written as an empty string counts as not given, and a later pattern may still
    // supply it.
    const auto take = [&](const char* name, std::string& text) {
      const char* value = element->Attribute(name);
      if (value != nullptr && text.empty()) text = value;
    };
    take("x", attributes.x);
    take("y", attributes.y);
    take("width", attributes.width);
    take("height", attributes.height);
    // The flag is needed because a value that was read can equal the default. An unknown word
    // gives the default and still stops the search.
    if (const char* units = element->Attribute("patternUnits"); units && !unitsRead) {
      attributes.unitsInBox = std::string(units) != "userSpaceOnUse";
      unitsRead = true;
    }
    if (const char* units = element->Attribute("patternContentUnits"); units && !contentUnitsRead) {
      attributes.contentInBox = std::string(units) == "objectBoundingBox";
      contentUnitsRead = true;
    }
    // Here the flag is the parse result, so text that fails to parse leaves the search open for
    // the next pattern.
    if (const char* text = element->Attribute("patternTransform"); text && !transformRead)
      transformRead = ParseTransform(text, attributes.transform);
    if (const char* text = element->Attribute("viewBox"); text && !viewBoxRead)
      viewBoxRead = attributes.hasViewBox = ParseViewBox(text, attributes.viewBox);
    if (const char* text = element->Attribute("preserveAspectRatio"); text && !ratioRead)
      ratioRead = ParseAspectRatio(text, attributes.aspectRatio);
  }
  return attributes;
}

// The tile's content starts at the tile's corner: a viewBox is fitted into the tile, box
// content units scale the content by the box, and otherwise the content keeps the pattern's
// units.
bool PlacePattern(const PatternAttributes& attributes, const UserBox& box,
                  const ViewportSize& viewport, PatternGeometry& geometry) {
  const double boxWidth = box.maxX - box.minX, boxHeight = box.maxY - box.minY;
  // With a viewBox the content units are ignored, so a flat box matters then only if the tile
  // itself is measured in it.
  const bool boxNeeded =
      attributes.unitsInBox || (attributes.contentInBox && !attributes.hasViewBox);
  if (boxNeeded && !(boxWidth > 0 && boxHeight > 0)) return false;
  const bool inBox = attributes.unitsInBox;
  ViewportRect tile{TileLength(attributes.x, inBox, LengthAxis::kWidth, viewport),
                    TileLength(attributes.y, inBox, LengthAxis::kHeight, viewport),
                    TileLength(attributes.width, inBox, LengthAxis::kWidth, viewport),
                    TileLength(attributes.height, inBox, LengthAxis::kHeight, viewport)};
  // With a box from 10 to 210 across, x 0.25 and width 0.1 give a tile starting at 60 and 20 wide.
  if (inBox)
    tile = ViewportRect{box.minX + tile.x * boxWidth, box.minY + tile.y * boxHeight,
                        tile.width * boxWidth, tile.height * boxHeight};
  // Written as a negated test so that NaN is refused as well.
  if (!(tile.width > 0 && tile.height > 0)) return false;
  geometry.tile = tile;
  geometry.patternToUser = attributes.transform;
  geometry.contentViewport = ViewportSize{tile.width, tile.height};
  if (attributes.hasViewBox) {
    if (!(attributes.viewBox.width > 0 && attributes.viewBox.height > 0)) return false;
    geometry.contentToPattern = ViewBoxTransform(attributes.viewBox, attributes.aspectRatio, tile);
    geometry.contentViewport = ViewportSize{attributes.viewBox.width, attributes.viewBox.height};
  } else if (attributes.contentInBox) {
    // Scaling comes before the move because the tile's corner is already in pattern units and must
    // not be scaled again.
    geometry.contentToPattern =
        Affine{boxWidth, 0, 0, boxHeight, 0, 0}.Then(Translation(tile.x, tile.y));
  } else {
    geometry.contentToPattern = Translation(tile.x, tile.y);
  }
  return true;
}

}  // namespace korvane
