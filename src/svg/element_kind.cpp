#include "svg/element_kind.h"

#include <map>

namespace korvane {

ElementKind LookupElementKind(const std::string& name) {
  // Built on first use and never changed; std::string compares bytes, letter case included.
  static const std::map<std::string, ElementKind> kKinds = {
      {"switch", ElementKind::kSwitch},   {"g", ElementKind::kGroup},
      {"polygon", ElementKind::kPolygon}, {"path", ElementKind::kPath},
      {"rect", ElementKind::kRect},       {"circle", ElementKind::kCircle},
  };
  const auto found = kKinds.find(name);
  return found == kKinds.end() ? ElementKind::kUnknown : found->second;
}

}  // namespace korvane
