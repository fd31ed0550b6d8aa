// CSS selectors as style sheets in SVG files write them, and their matching on the element
// tree. Right-to-left matching with the three ways of failing that let a descendant
// combinator give up early, so that long selectors on deep trees stay linear in the depth.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

namespace korvane {

enum class Combinator { kDescendant, kChild, kAdjacentSibling };

struct AttributeCondition {
  std::string name;
  char operation = 0;  // 0: present; '=', '~' (word), '|' (dash prefix), '^', '$', '*'
  std::string value;
};

enum class StructuralPseudoClass { kFirstChild, kLastChild, kOnlyChild, kRoot };

struct CompoundSelector {
  std::string type;  // empty: any element
  std::vector<std::string> ids;
  std::vector<std::string> classes;
  std::vector<AttributeCondition> attributes;
  std::vector<StructuralPseudoClass> structural;
  std::vector<CompoundSelector> negations;  // :not(), one compound each, never nested
  // Dynamic pseudo-classes (:hover), pseudo-elements, the general sibling combinator and
  // the pseudo-classes not read here: a drawing at rest shows none of them.
  bool matchesNothing = false;
  // How the compound on the left relates to this one (unused on the first).
  Combinator combinator = Combinator::kDescendant;
};

struct Selector {
  std::vector<CompoundSelector> compounds;  // left to right
  std::uint32_t specificity = 0;            // ids, then classes, then types, in 10 bits each
};

// Longer selectors are refused: no sheet needs them and matching recurses once per compound.
constexpr std::size_t kMaxSelectorCompounds = 256;

// A comma-separated selector list. False when any selector in it is invalid, which drops
// the whole rule, as CSS does.
bool ParseSelectorList(std::string_view text, std::vector<Selector>& selectors);

bool SelectorMatches(const Selector& selector, const TiXmlElement& element);

// The element's parent element; null for the root, whose parent is the document.
const TiXmlElement* ParentElement(const TiXmlElement& element);

}  // namespace korvane
