#include "full_svg/style_sheet.h"

#include <algorithm>

#include "full_svg/style_text.h"

namespace korvane {

namespace {

// Passes over a quoted string starting at position; an unterminated one ends at a line end
// or the end of the text, as CSS ends a bad string.
std::size_t SkipString(std::string_view text, std::size_t position) {
  const char quote = text[position++];
  while (position < text.size()) {
    const char character = text[position];
    if (character == '\\') {
      position += 2;
      continue;
    }
    ++position;
    if (character == quote || character == '\n') break;
  }
  return std::min(position, text.size());
}

// Hands step each character from position on that lies outside quoted strings, until step
// returns true; gives the position of that character, or the end.
template <typename Step>
std::size_t ScanOutsideStrings(std::string_view text, std::size_t position, Step step) {
  while (position < text.size()) {
    const char character = text[position];
    if (character == '"' || character == '\'') {
      position = SkipString(text, position);
      continue;
    }
    if (step(character)) return position;
    ++position;
  }
  return position;
}

// Position just past the '}' that closes the block opening at position, or the end.
std::size_t SkipBlock(std::string_view text, std::size_t position) {
  std::size_t depth = 0;
  const std::size_t close = ScanOutsideStrings(text, position, [&](char character) {
    if (character == '{') ++depth;
    return character == '}' && --depth == 0;
  });
  return std::min(close + 1, text.size());
}

// Position of the first of the stop characters outside strings and parentheses, or the end.
std::size_t FindOutsideNesting(std::string_view text, std::size_t position,
                               std::string_view stops) {
  std::size_t depth = 0;
  return ScanOutsideStrings(text, position, [&](char character) {
    if (depth == 0 && stops.find(character) != std::string_view::npos) return true;
    if (character == '(' || character == '[') ++depth;
    if ((character == ')' || character == ']') && depth > 0) --depth;
    return false;
  });
}

// Strips a trailing "!important" (any letter case, blanks allowed after the '!').
bool TakeImportant(std::string_view& value) {
  constexpr std::string_view kImportant = "important";
  std::string_view rest = TrimCssSpaces(value);
  if (rest.size() < kImportant.size() ||
      !EqualsIgnoringCase(rest.substr(rest.size() - kImportant.size()), kImportant))
    return false;
  rest = TrimCssSpaces(rest.substr(0, rest.size() - kImportant.size()));
  if (rest.empty() || rest.back() != '!') return false;
  value = TrimCssSpaces(rest.substr(0, rest.size() - 1));
  return true;
}

void ParseOneDeclaration(std::string_view text, DeclarationBlock& block) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return;
  StyleProperty property;
  if (!LookUpStyleProperty(LowerAscii(TrimCssSpaces(text.substr(0, colon))), property)) return;
  std::string_view value = text.substr(colon + 1);
  const bool important = TakeImportant(value);
  value = TrimCssSpaces(value);
  if (value.empty()) return;
  block.push_back(Declaration{property, std::string(value), important});
}

void ParseDeclarationsWithoutComments(std::string_view text, DeclarationBlock& block) {
  std::size_t position = 0;
  while (position < text.size()) {
    // Braces count as nesting too: a nested block is passed over as one bad declaration.
    std::size_t end = position;
    while (end < text.size()) {
      end = FindOutsideNesting(text, end, ";{");
      if (end < text.size() && text[end] == '{') {
        end = SkipBlock(text, end);
        continue;
      }
      break;
    }
    ParseOneDeclaration(text.substr(position, end - position), block);
    position = end + 1;
  }
}

}  // namespace

std::string RemoveCssComments(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const char character = text[position];
    if (character == '"' || character == '\'') {
      const std::size_t end = SkipString(text, position);
      result.append(text.substr(position, end - position));
      position = end;
    } else if (character == '/' && position + 1 < text.size() && text[position + 1] == '*') {
      const std::size_t close = text.find("*/", position + 2);
      if (close == std::string_view::npos) break;
      result += ' ';  // a comment separates what it stands between
      position = close + 2;
    } else {
      result += character;
      ++position;
    }
  }
  return result;
}

void ParseDeclarations(std::string_view text, DeclarationBlock& block) {
  ParseDeclarationsWithoutComments(RemoveCssComments(text), block);
}

void ParseStyleSheet(std::string_view sheetText, StyleSheet& sheet) {
  const std::string text = RemoveCssComments(sheetText);
  const std::string_view view(text);
  std::size_t order = sheet.rules.empty() ? 0 : sheet.rules.back().order + 1;
  std::size_t position = 0;
  while (position < view.size()) {
    const char character = view[position];
    if (IsCssSpace(character) || character == '}' || character == ';') {
      ++position;
    } else if (view.compare(position, 4, "<!--") == 0) {
      position += 4;
    } else if (view.compare(position, 3, "-->") == 0) {
      position += 3;
    } else if (character == '@') {
      position = FindOutsideNesting(view, position, ";{");
      if (position < view.size() && view[position] == '{')
        position = SkipBlock(view, position);
      else
        ++position;
    } else {
      const std::size_t open = FindOutsideNesting(view, position, "{");
      if (open == view.size()) break;
      const std::size_t close = SkipBlock(view, open);
      const std::string_view prelude = view.substr(position, open - position);
      const std::size_t contentEnd = close > open + 1 && view[close - 1] == '}' ? close - 1 : close;
      position = close;
      std::vector<Selector> selectors;
      if (!ParseSelectorList(prelude, selectors)) continue;
      DeclarationBlock block;
      ParseDeclarationsWithoutComments(view.substr(open + 1, contentEnd - open - 1), block);
      if (block.empty()) continue;
      sheet.blocks.push_back(std::move(block));
      for (Selector& selector : selectors)
        sheet.rules.push_back(StyleRule{std::move(selector), order++, sheet.blocks.size() - 1});
    }
  }
}

}  // namespace korvane
