// Where the lines of a flowed paragraph may break. Inkscape, the one renderer of flowed and
// wrapped text, breaks its lines where Pango's line breaking (Unicode's rules with Pango's own
// refinements) lets them: "Ctrl+B" and "10-20" stay whole while a line may end on either side
// of an em dash or after a soft hyphen. Pango is loaded when the first paragraph is broken,
// not linked: its libraries (glib's object system, gio, Thai word breaking...) would be mapped
// at every start, and a run under a tight address-space limit could then not start at all.
// Where it cannot be loaded, a few rules of our own stand in (breaks at spaces, after a hyphen
// or slash between letters, inside East Asian text).
#pragma once

#include <string>
#include <vector>

namespace korvane {

// The rules that stand in for Pango: one entry a character, whether a line may start at it
// (never at the first).
std::vector<bool> BuiltInBreakOpportunities(const std::vector<char32_t>& codes);

// One conversion's line breaking: Pango, once loaded, or the built-in rules.
class LineBreaking {
 public:
  // The shared library to load; another name only to try what happens without it.
  explicit LineBreaking(std::string library = kPangoLibrary);
  ~LineBreaking();
  LineBreaking(const LineBreaking&) = delete;
  LineBreaking& operator=(const LineBreaking&) = delete;

  // One entry a character: whether a line may start at it (never at the first).
  std::vector<bool> Opportunities(const std::vector<char32_t>& codes);

  // Why Pango could not be loaded (empty while it could, or was not asked for yet), and how
  // many paragraphs the built-in rules broke instead.
  const std::string& LoadFailure() const { return loadFailure_; }
  std::size_t BuiltInParagraphs() const { return builtInParagraphs_; }

  static constexpr const char* kPangoLibrary = "libpango-1.0.so.0";

 private:
  bool Load();

  std::string library_;
  bool tried_ = false;
  void* handle_ = nullptr;
  void* getLogAttributes_ = nullptr;
  std::string loadFailure_;
  std::size_t builtInParagraphs_ = 0;
};

}  // namespace korvane
