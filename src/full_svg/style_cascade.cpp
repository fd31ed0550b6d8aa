/*
 * Works out which declarations apply to an element and lists them from the weakest to the
 * strongest. The constructor splits the sheet into runs of neighbouring rules with one selector,
 * prunes each run's declarations and files the run under one thing its last compound requires.
 * Collect looks the element up in those indexes, tests the candidates in full, sorts the matches
 * and puts their declarations between the presentation attributes and the style attribute. Runs
 * and declarations are held as positions in sheet_, so the sheet must not change once they are
 * filed.
 */
#include "full_svg/style_cascade.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>

#include "full_svg/style_properties.h"
#include "full_svg/style_text.h"

namespace korvane {

namespace {

bool SameAttribute(const AttributeCondition& a, const AttributeCondition& b) {
  return a.name == b.name && a.operation == b.operation && a.value == b.value;
}

// Compares part by part and recurses into the negations. Equal here must mean matching the same
// elements, since a run is tested by its first rule alone; two selectors that match alike but
// compare unequal merely end up in separate runs.
bool SameCompound(const CompoundSelector& a, const CompoundSelector& b) {
  return a.type == b.type && a.ids == b.ids && a.classes == b.classes &&
         std::equal(a.attributes.begin(), a.attributes.end(), b.attributes.begin(),
                    b.attributes.end(), SameAttribute) &&
         a.structural == b.structural &&
         std::equal(a.negations.begin(), a.negations.end(), b.negations.begin(), b.negations.end(),
                    SameCompound) &&
         a.matchesNothing == b.matchesNothing && a.combinator == b.combinator;
}

bool SameSelector(const Selector& a, const Selector& b) {
  return a.specificity == b.specificity &&
         std::equal(a.compounds.begin(), a.compounds.end(), b.compounds.begin(), b.compounds.end(),
                    SameCompound);
}

// A NUL ends the name: XML allows none in a name or a value.
std::string AttributeValueKey(const std::string& name, const std::string& value) {
  // Without the separator, name "a" with value "bc" and name "ab" with value "c" would share the
  // key "abc".
  std::string key = name;
  key += '\0';
  key += value;
  return key;
}

}  // namespace

// sheet_ is declared before the run lists and so is initialised first; their sizes come from it
// because the parameter has been moved from.
StyleCascade::StyleCascade(StyleSheet sheet)
    : sheet_(std::move(sheet)),
      runNormal_(sheet_.rules.size()),
      runImportant_(sheet_.rules.size()) {
  const std::vector<StyleRule>& rules = sheet_.rules;
  for (std::size_t first = 0; first < rules.size();) {
    // Selectors a, a, b, a give the runs [0, 2), [2, 3) and [3, 4): the last a stays apart because
    // b may have to sort between.
    std::size_t end = first + 1;
    while (end < rules.size() && SameSelector(rules[end].selector, rules[first].selector)) ++end;
    AddRun(first, end);
    first = end;
  }
}

// Walks the run backwards, once for each importance, and turns the kept declarations round at the
// end. Of "fill: red; fill: blue" only blue is kept; of "fill: blue; fill: bogus" both are, since
// an invalid value does not settle the property.
void StyleCascade::AddRun(std::size_t first, std::size_t end) {
  for (const bool important : {false, true}) {
    RunDeclarations& kept = important ? runImportant_[first] : runNormal_[first];
    std::array<bool, kStylePropertyCount> settled{};
    for (std::size_t rule = end; rule-- > first;) {
      const std::size_t block = sheet_.rules[rule].block;
      const DeclarationBlock& declarations = sheet_.blocks[block];
      for (std::size_t index = declarations.size(); index-- > 0;) {
        const Declaration& declaration = declarations[index];
        if (declaration.important != important) continue;
        const StyleProperty property = declaration.property;
        if (LastValidValueWins(property)) {
          bool& done = settled[static_cast<std::size_t>(property)];
          if (done) continue;
          done = IsValidValue(property, declaration.value);
        }
        kept.push_back(DeclarationAt{block, index});
      }
    }
    std::reverse(kept.begin(), kept.end());
  }
  // The last compound is the one the element itself has to match. A run that can match nothing is
  // left out of the indexes, so no lookup reaches it.
  const CompoundSelector& key = sheet_.rules[first].selector.compounds.back();
  if (key.matchesNothing) return;
  const auto equality =
      std::find_if(key.attributes.begin(), key.attributes.end(),
                   [](const AttributeCondition& condition) { return condition.operation == '='; });
  // Filed under one requirement only, so that MatchRules meets the run once. rect.a#b goes under
  // id b; SelectorMatches checks the class and the type afterwards.
  if (!key.ids.empty())
    rulesById_[key.ids.front()].push_back(first);
  else if (!key.classes.empty())
    rulesByClass_[key.classes.front()].push_back(first);
  else if (equality != key.attributes.end())
    rulesByAttributeValue_[AttributeValueKey(equality->name, equality->value)].push_back(first);
  else if (!key.type.empty())
    rulesByType_[key.type].push_back(first);
  else if (!key.attributes.empty())
    rulesByAttribute_[key.attributes.front().name].push_back(first);
  else
    otherRules_.push_back(first);
}

void StyleCascade::AddCandidates(const std::vector<std::size_t>& rules, const TiXmlElement& element,
                                 std::vector<MatchedRule>& matched) const {
  for (const std::size_t index : rules) {
    const StyleRule& rule = sheet_.rules[index];
    if (SelectorMatches(rule.selector, element))
      matched.push_back(MatchedRule{rule.selector.specificity, rule.order, index});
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
      for (std::string_view name = NextCssWord(rest); !name.empty(); name = NextCssWord(rest))
        names.push_back(name);
      // std::unique drops only neighbouring repeats, hence the sort; the matches are put in their
      // own order further down.
      std::sort(names.begin(), names.end());
      names.erase(std::unique(names.begin(), names.end()), names.end());
      for (const std::string_view name : names) addFiled(rulesByClass_, std::string(name));
    }
  }
  if (!rulesByAttributeValue_.empty() || !rulesByAttribute_.empty()) {
    // An element's attributes have distinct names: each filed run is met once at most.
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
      if (!rulesByAttributeValue_.empty())
        addFiled(rulesByAttributeValue_,
                 AttributeValueKey(attribute->NameTStr(), attribute->ValueStr()));
      if (!rulesByAttribute_.empty()) addFiled(rulesByAttribute_, attribute->NameTStr());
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
    // property is set only when the name is found, so the second test must follow the first.
    if (LookUpStyleProperty(attribute->Name(), property) && IsPresentationAttribute(property))
      values.push_back(CascadedValue{property, attribute->ValueStr()});
  }
  std::vector<MatchedRule> matched;
  if (!sheet_.rules.empty()) MatchRules(element, matched);
  // Parsed in full before values takes views into it, as a growing vector may move its elements.
  styleAttribute.clear();
  if (const char* style = element.Attribute("style")) ParseDeclarations(style, styleAttribute);
  // First the normal declarations of the sheets and the style attribute, then the !important ones:
  // a sheet's "fill: red !important" lands after style="fill: blue" and overrides it.
  for (const bool important : {false, true}) {
    for (const MatchedRule& run : matched) {
      for (const DeclarationAt at : important ? runImportant_[run.first] : runNormal_[run.first]) {
        const Declaration& declaration = sheet_.blocks[at.block][at.index];
        values.push_back(CascadedValue{declaration.property, declaration.value});
      }
    }
    for (const Declaration& declaration : styleAttribute)
      if (declaration.important == important)
        values.push_back(CascadedValue{declaration.property, declaration.value});
  }
}

}  // namespace korvane
