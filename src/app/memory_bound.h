// A bound of the run's own on memory. Without one, a drawing whose geometry runs away (a
// 105 KB file grew to 24 GB) ends only when the kernel's OOM killer ends it, after taking the
// machine's memory from everything else. Bounded, memory runs out inside the process, which
// ends that file's conversion with its one "out of memory" line.
#pragma once

#include <cstdint>

namespace korvane {

// The share of the machine's memory (or of the control group's limit, when lower) the run may
// take; the rest is left to the system and to other programs.
constexpr std::uint64_t kBoundPercentOfMemory = 75;
// Address space that is reserved but never becomes memory: the threads' stacks and the
// allocator's per-thread arenas, and the program and its libraries.
constexpr std::uint64_t kReservedBytesPerThread = std::uint64_t{128} << 20;
constexpr std::uint64_t kReservedBytesForProgram = std::uint64_t{256} << 20;

struct MemoryFacts {
  std::uint64_t physicalBytes = 0;
  std::uint64_t controlGroupLimitBytes = 0;  // 0: none
  std::uint64_t addressSpaceLimitBytes = 0;  // the limit in force; 0: none
  unsigned threads = 1;
};

// True in the build with AddressSanitizer, whose shadow memory takes terabytes of address space.
bool IsSanitizerBuild();

// The address-space bound for the run: a share of the memory there is plus what is reserved
// without being used, and never above a limit already in force. 0: no bound can be told.
std::uint64_t ChooseAddressSpaceBound(const MemoryFacts& facts);

// Sets the bound as the process's soft address-space limit when it is lower than the one in
// force. Not in the sanitizer build, whose shadow memory alone takes terabytes of address space.
void ApplyMemoryBound();

}  // namespace korvane
