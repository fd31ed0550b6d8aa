// Text properties of any length that every element inherits: computed styles hand them from
// parent to child, and text spans take them, without copying them. A font-family list of
// 100,000 names over 5,000 nested groups was 5,000 copies of it, gigabytes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// The font-family list, in order; generic families as CSS names them.
class FontFamilies {
 public:
  FontFamilies() = default;
  FontFamilies(std::initializer_list<std::string> names)
      : FontFamilies(std::vector<std::string>(names)) {}
  FontFamilies(std::vector<std::string> names)
      : names_(std::make_shared<const std::vector<std::string>>(std::move(names))) {}

  std::size_t size() const { return Names().size(); }
  bool empty() const { return Names().empty(); }
  const std::string& operator[](std::size_t k) const { return Names()[k]; }
  const std::string& front() const { return Names().front(); }
  std::vector<std::string>::const_iterator begin() const { return Names().begin(); }
  std::vector<std::string>::const_iterator end() const { return Names().end(); }

  // One list handed down compares without a look at its names.
  friend bool operator==(const FontFamilies& first, const FontFamilies& second) {
    return first.names_ == second.names_ || first.Names() == second.Names();
  }
  friend bool operator<(const FontFamilies& first, const FontFamilies& second) {
    return first.names_ != second.names_ && first.Names() < second.Names();
  }

 private:
  const std::vector<std::string>& Names() const {
    static const std::vector<std::string> none;
    return names_ != nullptr ? *names_ : none;
  }
  std::shared_ptr<const std::vector<std::string>> names_;
};

// A text value such as font-feature-settings.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}

  operator const std::string&() const { return Text(); }
  const std::string& Text() const {
    static const std::string none;
    return text_ != nullptr ? *text_ : none;
  }
  bool empty() const { return Text().empty(); }

  friend bool operator==(const SharedText& first, const SharedText& second) {
    return first.text_ == second.text_ || first.Text() == second.Text();
  }

 private:
  std::shared_ptr<const std::string> text_;
};

}  // namespace korvane
