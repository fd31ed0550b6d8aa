#include "full_svg/style_cascade.h"

#include <tinyxml.h>

#include <algorithm>

#include "full_svg/style_text.h"

namespace korvane {

StyleCascade::StyleCascade(StyleSheet sheet) : sheet_(std::move(sheet)) {
  for (std::size_t index = 0; index < sheet_.rules.size(); ++index) {
    const CompoundSelector& key = sheet_.rules[index].selector.compounds.back();
    if (key.matchesNothing) continue;
    if (!key.ids.empty())
      rulesById_[key.ids.front()].push_back(index);
    else if (!key.classes.empty())
      rulesByClass_[key.classes.front()].push_back(index);
    else if (!key.type.empty())
      rulesByType_[key.type].push_back(index);
    else
      otherRules_.push_back(index);
  }
}

void StyleCascade::AddCandidates(const std::vector<std::size_t>& rules, const TiXmlElement& element,
                                 std::vector<MatchedRule>& matched) const {
  for (const std::size_t index : rules) {
    const StyleRule& rule = sheet_.rules[index];
    if (SelectorMatches(rule.selector, element))
      matched.push_back(MatchedRule{rule.selector.specificity, rule.order, rule.block});
  }
}

void StyleCascade::MatchRules(const TiXmlElement& element,
                              std::vector<MatchedRule>& matched) const {
  const auto addFiled = [&](const auto& rules, const std::string& key) {
    const auto found = rules.find(key);
    if (found != rules.end()) AddCandidates(found->second, element, matched);
  };
  if (!rulesById_.empty())
    if (const char* id = element.Attribute("id")) addFiled(rulesById_, id);
  if (!rulesByClass_.empty()) {
    if (const char* classList = element.Attribute("class")) {
      // Each distinct class once: class="a a" must not apply a's rules twice over.
      std::vector<std::string_view> names;
      std::string_view rest(classList);
      while (!rest.empty()) {
        std::size_t length = 0;
        while (length < rest.size() && !IsCssSpace(rest[length])) ++length;
        if (length > 0) names.push_back(rest.substr(0, length));
        rest.remove_prefix(std::min(rest.size(), length + 1));
      }
      std::sort(names.begin(), names.end());
      names.erase(std::unique(names.begin(), names.end()), names.end());
      for (const std::string_view name : names) addFiled(rulesByClass_, std::string(name));
    }
  }
  if (!rulesByType_.empty()) addFiled(rulesByType_, element.ValueStr());
  AddCandidates(otherRules_, element, matched);
  std::sort(matched.begin(), matched.end(), [](const MatchedRule& a, const MatchedRule& b) {
    return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
  });
}

void StyleCascade::Collect(const TiXmlElement& element, DeclarationBlock& styleAttribute,
                           std::vector<CascadedValue>& values) const {
  values.clear();
  for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
       attribute = attribute->Next()) {
    StyleProperty property;
    if (LookUpStyleProperty(attribute->Name(), property) && IsPresentationAttribute(property))
      values.push_back(CascadedValue{property, attribute->ValueStr()});
  }
  std::vector<MatchedRule> matched;
  if (!sheet_.rules.empty()) MatchRules(element, matched);
  styleAttribute.clear();
  if (const char* style = element.Attribute("style")) ParseDeclarations(style, styleAttribute);
  for (const bool important : {false, true}) {
    for (const MatchedRule& rule : matched)
      for (const Declaration& declaration : sheet_.blocks[rule.block])
        if (declaration.important == important)
          values.push_back(CascadedValue{declaration.property, declaration.value});
    for (const Declaration& declaration : styleAttribute)
      if (declaration.important == important)
        values.push_back(CascadedValue{declaration.property, declaration.value});
  }
}

}  // namespace korvane
