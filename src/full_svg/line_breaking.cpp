#include "full_svg/line_breaking.h"

#include <dlfcn.h>
#include <pango/pango.h>

#include <cctype>
#include <utility>

#include "full_svg/ideographic_breaks.h"

namespace korvane {

namespace {

using GetLogAttributes = decltype(&pango_get_log_attrs);

bool IsLetterLike(char32_t code) {
  return code > U' ' && !(code < 0x80 && (std::ispunct(static_cast<int>(code)) != 0 ||
                                          std::isdigit(static_cast<int>(code)) != 0));
}

// A hyphen or slash between letters ("drag-and-drop", "and/or"); not inside numbers ("1/2")
// or after other signs ("Ctrl+B").
bool BreaksAfterSign(const std::vector<char32_t>& codes, std::size_t at) {
  const char32_t code = codes[at];
  if (code != U'-' && code != U'/' && code != 0x2010) return false;
  return at > 0 && at + 1 < codes.size() && IsLetterLike(codes[at - 1]) &&
         IsLetterLike(codes[at + 1]);
}

// Pango counts characters of UTF-8 text, one attribute each: whatever is not a scalar value
// (nor the end of a C string) stands as one replacement character, so the counts still agree.
std::string EncodeUtf8(const std::vector<char32_t>& codes) {
  std::string text;
  text.reserve(codes.size());
  for (char32_t code : codes) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
      text += static_cast<char>(code);
      continue;
    }
    const int tail = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLead[tail] | (code >> (6 * tail)));
    for (int shift = 6 * (tail - 1); shift >= 0; shift -= 6)
      text += static_cast<char>(0x80 | ((code >> shift) & 0x3F));
  }
  return text;
}

}  // namespace

std::vector<bool> BuiltInBreakOpportunities(const std::vector<char32_t>& codes) {
  std::vector<bool> breaks(codes.size(), false);
  for (std::size_t at = 1; at < codes.size(); ++at)
    breaks[at] = (codes[at - 1] == U' ' && codes[at] != U' ') || BreaksAfterSign(codes, at - 1) ||
                 BreaksBetweenIdeographic(codes[at - 1], codes[at]);
  return breaks;
}

LineBreaking::LineBreaking(std::string library) : library_(std::move(library)) {}

LineBreaking::~LineBreaking() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool LineBreaking::Load() {
  if (tried_) return getLogAttributes_ != nullptr;
  tried_ = true;
  // Never unloaded: glib's type system keeps what Pango registers for the whole process.
  handle_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ != nullptr) getLogAttributes_ = dlsym(handle_, "pango_get_log_attrs");
  if (getLogAttributes_ == nullptr) {
    const char* why = dlerror();
    loadFailure_ = why != nullptr ? why : library_ + ": cannot be loaded";
  }
  return getLogAttributes_ != nullptr;
}

std::vector<bool> LineBreaking::Opportunities(const std::vector<char32_t>& codes) {
  if (codes.empty()) return {};
  if (!Load()) {
    ++builtInParagraphs_;
    return BuiltInBreakOpportunities(codes);
  }
  const std::string text = EncodeUtf8(codes);
  // One attribute a character and one for the end of the text.
  std::vector<PangoLogAttr> attributes(codes.size() + 1);
  reinterpret_cast<GetLogAttributes>(getLogAttributes_)(text.data(), static_cast<int>(text.size()),
                                                        -1, nullptr, attributes.data(),
                                                        static_cast<int>(attributes.size()));
  std::vector<bool> breaks(codes.size(), false);
  for (std::size_t at = 1; at < codes.size(); ++at) breaks[at] = attributes[at].is_line_break != 0;
  return breaks;
}

}  // namespace korvane
