// Shapes a document holds only where nothing draws them: a drawing of symbols that no use
// places shows nothing, which its reader should be told.
#pragma once

#include <cstddef>

class TiXmlElement;

namespace korvane {

class ElementIndex;

// The shape elements inside symbols that no use element of the document refers to.
std::size_t CountShapesInUnusedSymbols(const TiXmlElement& root, const ElementIndex& index);

}  // namespace korvane
