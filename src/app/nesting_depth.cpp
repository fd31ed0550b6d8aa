#include "app/nesting_depth.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

// Index just past the first occurrence of the terminator at or after from, or the end.
std::size_t SkipPast(const std::string& text, std::size_t from, const char* terminator) {
  const std::size_t found = text.find(terminator, from);
  return found == std::string::npos ? text.size() : found + std::strlen(terminator);
}

bool StartsWith(const std::string& text, std::size_t at, const char* prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// Index of the '>' that ends the tag opened at from, honouring quoted values, or the end;
// `attributes` counts the '=' outside them.
std::size_t FindTagEnd(const std::string& text, std::size_t from, std::size_t& attributes) {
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

MarkupMeasure MeasureMarkup(const std::string& text) {
  MarkupMeasure measure;
  std::size_t depth = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (StartsWith(text, i, "<!--")) {
      i = SkipPast(text, i + 4, "-->");
    } else if (StartsWith(text, i, "<![CDATA[")) {
      i = SkipPast(text, i + 9, "]]>");
    } else if (StartsWith(text, i, "<!") || StartsWith(text, i, "<?")) {
      i = SkipPast(text, i + 2, ">");
    } else if (StartsWith(text, i, "</")) {
      if (depth > 0) --depth;
      i = SkipPast(text, i + 2, ">");
    } else {
      std::size_t attributes = 0;
      const std::size_t end = FindTagEnd(text, i + 1, attributes);
      const bool selfClosing = end < text.size() && text[end - 1] == '/';
      measure.depth = std::max(measure.depth, depth + 1);
      if (attributes > measure.mostAttributes) {
        measure.mostAttributes = attributes;
        measure.mostAttributesAt = i;
      }
      if (!selfClosing) ++depth;
      i = end;
    }
  }
  return measure;
}

std::size_t MeasureNestingDepth(const std::string& text) {
  return MeasureMarkup(text).depth;
}

}  // namespace korvane
