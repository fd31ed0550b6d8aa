// The declarations that apply to one element, in the order in which they override each other:
// presentation attributes, sheet rules by specificity and source order, the style attribute,
// then the !important declarations of the sheets and of the style attribute.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "full_svg/style_sheet.h"

class TiXmlElement;

namespace korvane {

struct CascadedValue {
  StyleProperty property;
  std::string_view value;
};

class StyleCascade {
 public:
  explicit StyleCascade(StyleSheet sheet);

  // Fills values (cleared first) for element, lowest priority first: the last valid value of
  // each property wins. The views point into the element, this cascade and styleAttribute,
  // which holds the parsed style attribute and must outlive them.
  void Collect(const TiXmlElement& element, DeclarationBlock& styleAttribute,
               std::vector<CascadedValue>& values) const;

 private:
  // A run of rules next to each other in source order with one selector: they match
  // together and nothing sorts between them, so that a sheet repeating one selector
  // thousands of times is matched once per element.
  struct MatchedRule {
    std::uint32_t specificity;
    std::size_t order;
    std::size_t first;  // the run's first rule, index into the sheet's rules
  };
  struct DeclarationAt {
    std::size_t block;
    std::size_t index;
  };
  // A run's declarations of one importance in cascade order, less those hidden by a later
  // valid one of a property whose last valid value wins: these are the same for every
  // element the run matches.
  using RunDeclarations = std::vector<DeclarationAt>;
  void AddRun(std::size_t first, std::size_t end);
  void AddCandidates(const std::vector<std::size_t>& rules, const TiXmlElement& element,
                     std::vector<MatchedRule>& matched) const;
  void MatchRules(const TiXmlElement& element, std::vector<MatchedRule>& matched) const;

  StyleSheet sheet_;
  // By the run's first rule; empty for the other rules.
  std::vector<RunDeclarations> runNormal_;
  std::vector<RunDeclarations> runImportant_;
  // Rules filed by the id, class, attribute value, type or attribute their rightmost compound
  // requires, so that an element is tested only against rules that can match it.
  std::unordered_map<std::string, std::vector<std::size_t>> rulesById_;
  std::unordered_map<std::string, std::vector<std::size_t>> rulesByClass_;
  // By the attribute's name, a NUL and the value it must equal.
  std::unordered_map<std::string, std::vector<std::size_t>> rulesByAttributeValue_;
  std::unordered_map<std::string, std::vector<std::size_t>> rulesByType_;
  std::unordered_map<std::string, std::vector<std::size_t>> rulesByAttribute_;
  std::vector<std::size_t> otherRules_;
};

}  // namespace korvane
