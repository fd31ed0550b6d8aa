/*
 * Gathers the symbols and the elements that uses refer to in one walk, then walks each symbol not
 * referred to and counts its shapes.
 */
#include "full_svg/unused_symbols.h"

#include <tinyxml.h>

#include <unordered_set>
#include <vector>

#include "full_svg/basic_shape_paths.h"
#include "full_svg/element_index.h"
#include "full_svg/element_visit.h"

namespace korvane {

std::size_t CountShapesInUnusedSymbols(const TiXmlElement& root, const ElementIndex& index) {
  std::unordered_set<const TiXmlElement*> used;
  std::vector<const TiXmlElement*> symbols;
  VisitDocument(root, [&](const TiXmlElement& element) {
    if (element.ValueStr() == "symbol") symbols.push_back(&element);
    if (element.ValueStr() != "use") return;
    // A use with no reference, or one the index cannot find, marks nothing as used.
    if (const char* reference = HrefOf(element))
      if (const TiXmlElement* target = index.Find(reference)) used.insert(target);
  });
  std::size_t shapes = 0;
  // Waits for the whole walk, since a use may stand before or after its symbol.
  for (const TiXmlElement* symbol : symbols) {
    if (used.count(symbol) != 0) continue;
    VisitDocument(*symbol, [&](const TiXmlElement& element) {
      if (element.ValueStr() == "path" || IsBasicShape(element.ValueStr())) ++shapes;
    });
  }
  return shapes;
}

}  // namespace korvane
