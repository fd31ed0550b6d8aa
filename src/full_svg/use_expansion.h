// How many elements a document draws once every use is expanded: a use of a use of a use,
// ten each, is 10^10 shapes, and that must be refused before memory runs out.
#pragma once

class TiXmlElement;

namespace korvane {

class ElementIndex;

// The count (as a double: it may exceed any integer) of element instances below and including
// the root, each use counting the expansion of what it refers to. A use that refers to itself
// through its own expansion counts once; references deeper than maxDepth count nothing (the
// walk refuses them at the same depth). Without followUses: the document's own elements.
double CountExpandedElements(const TiXmlElement& root, const ElementIndex& index, int maxDepth,
                             bool followUses);

}  // namespace korvane
