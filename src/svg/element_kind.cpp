#include "svg/element_kind.h"

#include <cstring>

namespace korvane {

namespace {

struct NamedKind {
  const char* name;
  ElementKind kind;
};

constexpr NamedKind kKinds[] = {
    {"switch", ElementKind::kSwitch},   {"g", ElementKind::kGroup},
    {"polygon", ElementKind::kPolygon}, {"path", ElementKind::kPath},
    {"rect", ElementKind::kRect},       {"circle", ElementKind::kCircle},
};

}  // namespace

// Asked once for every element of the document on the one thread that lists them, so a
// comparison of bytes, letter case included, and nothing more.
ElementKind LookupElementKind(const std::string& name) {
  for (const NamedKind& named : kKinds) {
    if (name.size() == std::strlen(named.name) &&
        std::memcmp(name.data(), named.name, name.size()) == 0)
      return named.kind;
  }
  return ElementKind::kUnknown;
}

}  // namespace korvane
