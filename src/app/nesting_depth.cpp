#include "app/nesting_depth.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

// Index just past the first occurrence of the terminator at or after from, or the end.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view terminator) {
  const std::size_t found = text.find(terminator, from);
  return found == std::string_view::npos ? text.size() : found + terminator.size();
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// Index of the '>' that ends the tag opened at from, honouring quoted values, or the end;
// `attributes` counts the '=' outside them.
std::size_t FindTagEnd(std::string_view text, std::size_t from, std::size_t& attributes) {
  char quote = 0;
  attributes = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      // Values are most of a drawing's bytes; the C library finds their end many at a step.
      const void* close = std::memchr(text.data() + i, quote, text.size() - i);
      if (close == nullptr) return text.size();
      i = static_cast<const char*>(close) - text.data();
      quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '=') {
      ++attributes;
    } else if (c == '>') {
      return i;
    }
  }
  return text.size();
}

}  // namespace

MarkupSpan ReadMarkupAt(std::string_view text, std::size_t at) {
  MarkupSpan span;
  if (StartsWith(text, at, "<!--")) {
    span.end = SkipPast(text, at + 4, "-->");
  } else if (StartsWith(text, at, "<![CDATA[")) {
    span.end = SkipPast(text, at + 9, "]]>");
  } else if (StartsWith(text, at, "<!") || StartsWith(text, at, "<?")) {
    span.end = SkipPast(text, at + 2, ">");
  } else if (StartsWith(text, at, "</")) {
    span.kind = MarkupKind::kEndTag;
    span.end = SkipPast(text, at + 2, ">");
  } else {
    const std::size_t close = FindTagEnd(text, at + 1, span.attributes);
    const bool empty = close < text.size() && text[close - 1] == '/';
    span.kind = empty ? MarkupKind::kEmptyTag : MarkupKind::kStartTag;
    span.end = close;
  }
  return span;
}

MarkupMeasure MeasureMarkup(const std::string& text) {
  MarkupMeasure measure;
  std::size_t depth = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    const MarkupSpan span = ReadMarkupAt(text, i);
    if (span.kind == MarkupKind::kEndTag && depth > 0) --depth;
    if (span.kind == MarkupKind::kStartTag || span.kind == MarkupKind::kEmptyTag) {
      measure.depth = std::max(measure.depth, depth + 1);
      if (span.attributes > measure.mostAttributes) {
        measure.mostAttributes = span.attributes;
        measure.mostAttributesAt = i;
      }
    }
    if (span.kind == MarkupKind::kStartTag) ++depth;
    i = span.end;
  }
  return measure;
}

std::size_t MeasureNestingDepth(const std::string& text) {
  return MeasureMarkup(text).depth;
}

}  // namespace korvane
