// What a document draws once every use is expanded, measured before anything is drawn: a use
// of a use of a use, ten each, is 10^10 shapes, and that must be refused before memory runs
// out. The references form a graph whose shape the file decides, so it is walked with stacks
// of its own, never by recursion.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

class TiXmlElement;

namespace korvane {

class ElementIndex;

// Containers whose content is drawn only where something refers to it.
bool IsDrawnOnlyByReference(const std::string& elementName);

struct UseExpansion {
  // Element instances and their points (coordinate pairs of paths and polygons, corners of
  // basic shapes) the walk may draw from the root, every use expanded: an upper bound, as
  // conditions and display are not looked at. Doubles, since they may exceed any integer.
  double drawnElements = 0;
  double drawnPoints = 0;
  // The same for the document's own elements, reached without a use.
  double ownElements = 0;
  double ownPoints = 0;
  // The most levels of elements the walk may go down through uses (an upper bound).
  double deepestNesting = 0;
  // Uses that refer to an element whose drawing comes back to them (directly, through their
  // own group or through other uses): a renderer draws none of them.
  std::unordered_set<const TiXmlElement*> circularUses;
};

UseExpansion MeasureUseExpansion(const TiXmlElement& root, const ElementIndex& index);

}  // namespace korvane
