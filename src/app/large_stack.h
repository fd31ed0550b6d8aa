#pragma once

#include <cstddef>
#include <functional>

namespace korvane {

// The XML reader and the element walk recurse once or twice per level of element nesting; this
// stack holds kMaxNestingDepth levels with a wide margin, also in the sanitizer build. Only the
// pages actually touched are ever backed by memory.
constexpr std::size_t kConversionStackBytes = std::size_t{256} << 20;

// Runs the task on a thread of its own with a stack of the given size and waits for it. Falls
// back to the calling thread if no such thread can be made.
void RunOnLargeStack(std::size_t stackBytes, const std::function<void()>& task);

}  // namespace korvane
