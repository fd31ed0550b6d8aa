#include "app/document_text.h"

#include <algorithm>

namespace korvane {

namespace {

bool StartsWithUtf16Mark(const std::string& text) {
  return text.size() >= 2 &&
         ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

}  // namespace

bool CheckDocumentText(const std::string& text, std::string& reason, std::size_t from) {
  // The mark is two bytes, which may arrive in two blocks.
  if (from < 2 && StartsWithUtf16Mark(text)) {
    reason = "the file is UTF-16 text; only UTF-8 is read";
    return false;
  }
  const std::size_t nul = text.find('\0', from);
  if (nul == std::string::npos) return true;
  const std::size_t line = 1 + std::count(text.begin(), text.begin() + nul, '\n');
  reason = "a NUL byte on line " + std::to_string(line) + ": not a text file";
  return false;
}

}  // namespace korvane
