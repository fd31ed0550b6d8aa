/*
 * Turns the text of a CSS selector list into Selector values and tests those against TinyXML
 * elements. Parsing splits the list at its outer commas and runs one reader over each part,
 * filling compounds from left to right while it counts specificity. Matching goes the other way:
 * it starts with the last compound on the element itself and works back through parents and
 * previous siblings. Syntax that is read but cannot be evaluated is marked matchesNothing, so the
 * rest of the list stays usable, while text the reader refuses fails the whole list.
 */
#include "full_svg/style_selector.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "full_svg/style_text.h"

namespace korvane {

namespace {

// The largest count that fits the ten bits between one shift and the next.
constexpr std::uint32_t kSpecificityFieldMax = 1023;
constexpr int kIdShift = 20;
constexpr int kClassShift = 10;

struct Specificity {
  std::uint32_t ids = 0, classes = 0, types = 0;

  void Add(const Specificity& other) {
    ids += other.ids;
    classes += other.classes;
    types += other.types;
  }
  // Packs the counts so that plain integer comparison ranks ids over classes over types. One of
  // each gives 1048576 + 1024 + 1 = 1049601. Clamping comes before shifting: without it, 1024
  // types would carry into the class field and equal one class.
  std::uint32_t Packed() const {
    return std::min(ids, kSpecificityFieldMax) << kIdShift |
           std::min(classes, kSpecificityFieldMax) << kClassShift |
           std::min(types, kSpecificityFieldMax);
  }
};

// Bytes from 0x80 up count as name characters, so UTF-8 names pass through whole without decoding.
// The cast matters where char is signed, since such bytes would otherwise compare as negative.
bool IsNameChar(char character) {
  const unsigned char byte = static_cast<unsigned char>(character);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte >= 0x80;
}

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// Reads the selector text from left to right; every method leaves the cursor after what it
// read and reports failure as false.
class SelectorReader {
 public:
  // Holds only a view, so the text must outlive the reader.
  explicit SelectorReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }
  // The '\0' returned at the end equals none of the characters the callers look for, so they can
  // test the next character without checking for the end first.
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

  bool SkipSpaces() {
    const std::size_t start = position_;
    while (!AtEnd() && IsCssSpace(text_[position_])) ++position_;
    return position_ > start;
  }

  // An identifier with backslash escapes taken literally (a hexadecimal escape is read as
  // its digits: rare enough in drawings not to decode). Not starting with a digit, nor with
  // '-' and a digit.
  bool ReadIdentifier(std::string& name) {
    name.clear();
    if (IsDigit(Peek())) return false;
    if (Peek() == '-' && position_ + 1 < text_.size() && IsDigit(text_[position_ + 1]))
      return false;
    while (!AtEnd()) {
      const char character = text_[position_];
      // A backslash with nothing after it is not taken as an escape. It ends the name and stays
      // unread.
      if (character == '\\' && position_ + 1 < text_.size()) {
        name += text_[position_ + 1];
        position_ += 2;
      } else if (IsNameChar(character)) {
        name += character;
        ++position_;
      } else {
        break;
      }
    }
    return !name.empty();
  }

  // The cursor must be on the opening quote, which also decides the closing one. A backslash is
  // dropped and the character after it kept, so an escaped quote does not end the value. Text that
  // runs out before the closing quote is a failure.
  bool ReadQuoted(std::string& value) {
    const char quote = text_[position_++];
    value.clear();
    while (!AtEnd() && text_[position_] != quote) {
      if (text_[position_] == '\\' && position_ + 1 < text_.size()) ++position_;
      value += text_[position_++];
    }
    if (AtEnd()) return false;
    ++position_;
    return true;
  }

  // The text up to the ')' that closes the one just passed, nested parentheses included.
  bool ReadParenthesised(std::string_view& inside) {
    // The opening parenthesis is already behind the cursor, hence the depth of 1. For "a(b)c)" the
    // view is "a(b)c" and the cursor ends after the last ')'.
    const std::size_t start = position_;
    int depth = 1;
    while (!AtEnd()) {
      const char character = text_[position_++];
      if (character == '(') ++depth;
      if (character == ')' && --depth == 0) {
        inside = text_.substr(start, position_ - 1 - start);
        return true;
      }
    }
    return false;
  }

  // Starts after the '[' and consumes the ']'. A bare [name] returns without setting an operation,
  // which is the case 0 that AttributeMatches treats as a test for presence.
  bool ReadAttributeCondition(AttributeCondition& condition) {
    SkipSpaces();
    if (!ReadIdentifier(condition.name)) return false;
    SkipSpaces();
    if (Peek() == ']') {
      ++position_;
      return true;
    }
    // The Peek() != '\0' test is needed because strchr also finds the terminator of its own
    // string, so the end of the text would pass as an operator.
    if (Peek() == '=') {
      condition.operation = '=';
      ++position_;
    } else if (std::strchr("~|^$*", Peek()) != nullptr && Peek() != '\0' &&
               position_ + 1 < text_.size() && text_[position_ + 1] == '=') {
      condition.operation = Peek();
      position_ += 2;
    } else {
      return false;
    }
    SkipSpaces();
    if (Peek() == '"' || Peek() == '\'') {
      if (!ReadQuoted(condition.value)) return false;
    } else if (!ReadIdentifier(condition.value)) {
      return false;
    }
    SkipSpaces();
    std::string flag;
    // Only the flag s is accepted, as values are compared case-sensitively anyway; i makes the
    // selector fail. If a digit stands here ReadIdentifier refuses it without moving, and the test
    // for ']' below then fails.
    if (IsNameChar(Peek()) && ReadIdentifier(flag) && flag != "s" && flag != "S") return false;
    SkipSpaces();
    if (Peek() != ']') return false;
    ++position_;
    return true;
  }

  // The first ':' is already passed, so another one here means a pseudo-element. Names are
  // compared in lower case. A pseudo-class that is not handled still returns true with
  // matchesNothing set: the selector stays valid and counts its specificity, but selects no
  // element.
  bool ReadPseudo(CompoundSelector& compound, Specificity& specificity, bool insideNegation) {
    const bool pseudoElement = Peek() == ':';
    if (pseudoElement) ++position_;
    std::string name;
    if (!ReadIdentifier(name)) return false;
    name = LowerAscii(name);
    std::string_view argument;
    const bool functional = Peek() == '(';
    if (functional) {
      ++position_;
      if (!ReadParenthesised(argument)) return false;
    }
    // These four are pseudo-elements even with a single colon, so they count as types and not as
    // classes.
    if (pseudoElement || name == "before" || name == "after" || name == "first-line" ||
        name == "first-letter") {
      specificity.types += 1;
      compound.matchesNothing = true;
      return true;
    }
    specificity.classes += 1;
    if (functional && name == "not") {
      if (insideNegation) return false;
      // :not() itself has no weight. The class counted above is taken back and the argument adds
      // its own parts to the same counts, so :not(#a) adds one id and nothing else.
      specificity.classes -= 1;
      SelectorReader inner(argument);
      CompoundSelector negation;
      inner.SkipSpaces();
      // The argument is a single compound: whatever is left after it, such as a combinator or a
      // comma, fails the selector. Passing true refuses a :not() inside this one.
      if (!inner.ReadCompound(negation, specificity, true)) return false;
      inner.SkipSpaces();
      if (!inner.AtEnd()) return false;
      compound.negations.push_back(std::move(negation));
      return true;
    }
    if (!functional && name == "first-child")
      compound.structural.push_back(StructuralPseudoClass::kFirstChild);
    else if (!functional && name == "last-child")
      compound.structural.push_back(StructuralPseudoClass::kLastChild);
    else if (!functional && name == "only-child")
      compound.structural.push_back(StructuralPseudoClass::kOnlyChild);
    else if (!functional && name == "root")
      compound.structural.push_back(StructuralPseudoClass::kRoot);
    else
      compound.matchesNothing = true;
    return true;
  }

  // A type or '*' followed by ids, classes, attribute conditions and pseudo-classes.
  bool ReadCompound(CompoundSelector& compound, Specificity& specificity, bool insideNegation) {
    bool any = false;
    if (Peek() == '*') {
      ++position_;
      any = true;
    } else if (IsNameChar(Peek()) || Peek() == '\\') {
      if (!ReadIdentifier(compound.type)) return false;
      specificity.types += 1;
      any = true;
    }
    if (Peek() == '|') return false;  // namespaces: none are declared in drawings
    for (;;) {
      const char character = Peek();
      std::string name;
      if (character == '#') {
        ++position_;
        if (!ReadIdentifier(name)) return false;
        compound.ids.push_back(name);
        specificity.ids += 1;
      } else if (character == '.') {
        ++position_;
        if (!ReadIdentifier(name)) return false;
        compound.classes.push_back(name);
        specificity.classes += 1;
      } else if (character == '[') {
        ++position_;
        AttributeCondition condition;
        if (!ReadAttributeCondition(condition)) return false;
        compound.attributes.push_back(std::move(condition));
        specificity.classes += 1;
      } else if (character == ':') {
        ++position_;
        if (!ReadPseudo(compound, specificity, insideNegation)) return false;
      } else {
        return any;
      }
      any = true;
    }
  }

  // Each compound stores the combinator on its left: in "a > b" it is b that holds kChild. The
  // first one holds kDescendant, which is not consulted because MatchFrom stops at index 0.
  bool ReadSelector(Selector& selector) {
    Specificity specificity;
    SkipSpaces();
    Combinator combinator = Combinator::kDescendant;
    for (;;) {
      // The limit also bounds the recursion of MatchFrom, which goes one level deeper for each
      // compound.
      if (selector.compounds.size() == kMaxSelectorCompounds) return false;
      CompoundSelector compound;
      compound.combinator = combinator;
      if (!ReadCompound(compound, specificity, false)) return false;
      selector.compounds.push_back(std::move(compound));
      // Spaces alone are a descendant combinator only if more text follows and it is not '>', '+'
      // or '~', so trailing spaces and "a > b" are read correctly.
      const bool spaced = SkipSpaces();
      if (AtEnd()) break;
      const char character = Peek();
      if (character == '>' || character == '+' || character == '~') {
        ++position_;
        SkipSpaces();
        // The general sibling combinator is parsed but not evaluated. Marking the compound on its
        // left keeps the whole selector from matching, so the combinator stored next has no
        // effect.
        if (character == '~') selector.compounds.back().matchesNothing = true;
        combinator = character == '>' ? Combinator::kChild : Combinator::kAdjacentSibling;
      } else if (spaced) {
        combinator = Combinator::kDescendant;
      } else {
        return false;
      }
    }
    selector.specificity = specificity.Packed();
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// The list split at the commas outside brackets, parentheses and quotes.
std::vector<std::string_view> SplitSelectorList(std::string_view text) {
  std::vector<std::string_view> parts;
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char character = text[i];
    if (quote != 0) {
      if (character == '\\')
        ++i;
      else if (character == quote)
        quote = 0;
    } else if (character == '"' || character == '\'') {
      quote = character;
    } else if (character == '(' || character == '[') {
      ++depth;
    } else if ((character == ')' || character == ']') && depth > 0) {
      --depth;
    } else if (character == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

// All or nothing: the selectors are collected in a local vector first, so a failure in a later
// part leaves the caller's vector as it was. On success they are appended to what it already
// holds.
bool ParseSelectorList(std::string_view text, std::vector<Selector>& selectors) {
  std::vector<Selector> parsed;
  for (const std::string_view part : SplitSelectorList(text)) {
    Selector selector;
    if (!SelectorReader(part).ReadSelector(selector)) return false;
    parsed.push_back(std::move(selector));
  }
  // A sheet may carry one rule per selector of a long list: move, never copy.
  selectors.insert(selectors.end(), std::make_move_iterator(parsed.begin()),
                   std::make_move_iterator(parsed.end()));
  return true;
}

// Null for the outermost element, whose parent node is the document and not an element. The :root
// test and the end of the ancestor walk rely on this.
const TiXmlElement* ParentElement(const TiXmlElement& element) {
  const TiXmlNode* parent = element.Parent();
  return parent == nullptr ? nullptr : parent->ToElement();
}

namespace {

// Text and comments between elements are stepped over, as CSS sibling relations count elements
// only.
const TiXmlElement* PreviousSiblingElement(const TiXmlElement& element) {
  for (const TiXmlNode* node = element.PreviousSibling(); node != nullptr;
       node = node->PreviousSibling())
    if (const TiXmlElement* sibling = node->ToElement()) return sibling;
  return nullptr;
}

// The word must not be empty, because a list ending in spaces leaves an empty last word that would
// equal it. Class names are non-empty from the reader, and the '~' case checks for itself. A null
// list, from an absent attribute, has no words.
bool HasWord(const char* list, const std::string& word) {
  std::string_view rest = list == nullptr ? std::string_view() : std::string_view(list);
  while (!rest.empty()) {
    while (!rest.empty() && IsCssSpace(rest.front())) rest.remove_prefix(1);
    std::size_t length = 0;
    while (length < rest.size() && !IsCssSpace(rest[length])) ++length;
    if (rest.substr(0, length) == word) return true;
    rest.remove_prefix(length);
  }
  return false;
}

bool AttributeMatches(const AttributeCondition& condition, const TiXmlElement& element) {
  const char* text = element.Attribute(condition.name.c_str());
  if (text == nullptr) return false;
  const std::string_view value(text);
  const std::string& wanted = condition.value;
  switch (condition.operation) {
    case 0:
      return true;
    case '=':
      return value == wanted;
    case '~':
      return !wanted.empty() && HasWord(text, wanted);
    case '|':
      // With "en" wanted, "en" and "en-GB" match but "english" does not. The size test comes first
      // so that the index stays inside the value.
      return value == wanted || (value.size() > wanted.size() && value[wanted.size()] == '-' &&
                                 value.substr(0, wanted.size()) == wanted);
    case '^':
      return !wanted.empty() && value.substr(0, wanted.size()) == wanted;
    case '$':
      // An empty string would be a suffix of every value, so it is refused here as for '^' and
      // '*'. The size test keeps the subtraction below from wrapping around.
      return !wanted.empty() && value.size() >= wanted.size() &&
             value.substr(value.size() - wanted.size()) == wanted;
    case '*':
      return !wanted.empty() && value.find(wanted) != std::string_view::npos;
    default:
      return false;
  }
}

bool StructureMatches(StructuralPseudoClass pseudoClass, const TiXmlElement& element) {
  const bool first = PreviousSiblingElement(element) == nullptr;
  const bool last = element.NextSiblingElement() == nullptr;
  switch (pseudoClass) {
    case StructuralPseudoClass::kFirstChild:
      return first;
    case StructuralPseudoClass::kLastChild:
      return last;
    case StructuralPseudoClass::kOnlyChild:
      return first && last;
    case StructuralPseudoClass::kRoot:
      return ParentElement(element) == nullptr;
  }
  return false;
}

// Every condition must hold, so two different ids in one compound can match nothing. A negation
// marked matchesNothing does not match, so :not() around a pseudo-class that is not handled lets
// the element through. The recursion goes one level deep, since the reader refuses nested
// negations.
bool CompoundMatches(const CompoundSelector& compound, const TiXmlElement& element) {
  if (compound.matchesNothing) return false;
  if (!compound.type.empty() && compound.type != element.Value()) return false;
  for (const std::string& id : compound.ids) {
    const char* elementId = element.Attribute("id");
    if (elementId == nullptr || id != elementId) return false;
  }
  const char* classList = element.Attribute("class");
  for (const std::string& name : compound.classes)
    if (!HasWord(classList, name)) return false;
  for (const AttributeCondition& condition : compound.attributes)
    if (!AttributeMatches(condition, element)) return false;
  for (const StructuralPseudoClass pseudoClass : compound.structural)
    if (!StructureMatches(pseudoClass, element)) return false;
  for (const CompoundSelector& negation : compound.negations)
    if (CompoundMatches(negation, element)) return false;
  return true;
}

// How far a failure reaches: this element only, this element and its siblings, or any higher
// ancestor too. The descendant walk goes on to the next ancestor after either of the first two and
// gives up at the last.
enum class MatchResult { kMatches, kFailsLocally, kFailsAllSiblings, kFailsCompletely };

// Whether compounds [0, index] match with the last of them on element. A descendant
// combinator stops at the first ancestor from which the rest fails completely: no higher
// ancestor can do better, which keeps the search linear in the depth.
MatchResult MatchFrom(const Selector& selector, std::size_t index, const TiXmlElement& element) {
  const CompoundSelector& compound = selector.compounds[index];
  if (!CompoundMatches(compound, element)) return MatchResult::kFailsLocally;
  if (index == 0) return MatchResult::kMatches;
  switch (compound.combinator) {
    case Combinator::kDescendant:
      for (const TiXmlElement* ancestor = ParentElement(element); ancestor != nullptr;
           ancestor = ParentElement(*ancestor)) {
        // Take "#x g rect" with two nested g around the rect. If the inner g finds no #x above it,
        // the outer g has only a part of the same ancestors to search, so kFailsCompletely ends
        // the walk there.
        const MatchResult result = MatchFrom(selector, index - 1, *ancestor);
        if (result == MatchResult::kMatches || result == MatchResult::kFailsCompletely)
          return result;
      }
      return MatchResult::kFailsCompletely;
    case Combinator::kChild: {
      const TiXmlElement* parent = ParentElement(element);
      if (parent == nullptr) return MatchResult::kFailsCompletely;
      const MatchResult result = MatchFrom(selector, index - 1, *parent);
      if (result == MatchResult::kMatches || result == MatchResult::kFailsCompletely) return result;
      // Siblings share this parent, so they would fail on it as well, but a higher ancestor has
      // another parent and may still match.
      return MatchResult::kFailsAllSiblings;
    }
    case Combinator::kAdjacentSibling: {
      const TiXmlElement* previous = PreviousSiblingElement(element);
      if (previous == nullptr) return MatchResult::kFailsAllSiblings;
      return MatchFrom(selector, index - 1, *previous);
    }
  }
  return MatchResult::kFailsCompletely;
}

}  // namespace

// Matching starts at the last compound, the one that describes the element itself. The test for an
// empty selector must come first, or size() - 1 would wrap around.
bool SelectorMatches(const Selector& selector, const TiXmlElement& element) {
  return !selector.compounds.empty() &&
         MatchFrom(selector, selector.compounds.size() - 1, element) == MatchResult::kMatches;
}

}  // namespace korvane
