// Outlines handed to an operation by reference, so that a caller with a list of them, or with
// two or three at hand, passes them without building a list for the call.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// The outlines of one side of an operation, borrowed for the call: a list or a few named.
// Only a parameter: made from braces, it lives no longer than the call's expression.
class OutlineRefs {
 public:
  OutlineRefs() = default;
  OutlineRefs(const FixedOutline* const* begin, const FixedOutline* const* end)
      : begin_(begin), end_(end) {}
  OutlineRefs(const std::vector<const FixedOutline*>& outlines)
      : begin_(outlines.data()), end_(outlines.data() + outlines.size()) {}
// The compiler warns that the braces' array outlives no more than the call, which is what a
// parameter needs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
  OutlineRefs(std::initializer_list<const FixedOutline*> outlines)
      : begin_(outlines.begin()), end_(outlines.end()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  const FixedOutline* const* begin() const {
    return begin_;
  }
  const FixedOutline* const* end() const {
    return end_;
  }
  std::size_t size() const {
    return static_cast<std::size_t>(end_ - begin_);
  }

 private:
  const FixedOutline* const* begin_ = nullptr;
  const FixedOutline* const* end_ = nullptr;
};

}  // namespace korvane
