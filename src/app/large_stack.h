#pragma once

#include <cstddef>
#include <functional>

namespace korvane {

// The XML reader and the element walk recurse once or twice per level of element nesting,
// about 230 bytes a level in the release build; the allowance leaves a wide margin for the
// sanitizer build and for every element kind. The base holds the rest of the conversion:
// the libraries' own work and the walk of a flat document. Only the pages actually touched
// are ever backed by memory, but the whole stack counts against a bound on address space,
// so it is sized for the document.
constexpr std::size_t kStackBytesPerLevel = 2048;
constexpr std::size_t kBaseStackBytes = std::size_t{1} << 20;

// The stack that the conversion of a document nested this deep needs.
std::size_t StackBytesForDepth(std::size_t depth);

// Runs the task on a thread of its own with a stack of the given size and waits for it; an
// exception the task throws is raised again on the calling thread. False, with the task not
// run, when no such thread can be made (as when the address space is bounded).
bool RunWithStack(std::size_t stackBytes, const std::function<void()>& task);

// The stack left to the calling thread below the caller's frame; 0 when it cannot be told.
std::size_t RemainingStackBytes();

}  // namespace korvane
