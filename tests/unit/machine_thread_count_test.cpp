// The thread count follows the processors the process may run on, not the machine's.
#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

#include "geometry/parallel_chunks.h"

namespace korvane {
namespace {

TEST(MachineThreadCount, CountsOnlyTheProcessorsTheAffinityMaskAllows) {
  // The mask is read first, since the test narrows it and has to put it back.
  cpu_set_t original;
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  std::vector<int> allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &original)) allowed.push_back(cpu);
  EXPECT_EQ(MachineThreadCount(), allowed.size());
  for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
    // A process held to one processor can't try two.
    if (count > allowed.size()) continue;
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    // Only processors already allowed go in, as the kernel refuses a mask with none the process
    // may use.
    for (std::size_t k = 0; k < count; ++k) CPU_SET(allowed[k], &narrowed);
    ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    const unsigned counted = MachineThreadCount();
    // Restored before the count is checked, so that later tests in this process get the full mask.
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(counted, count);
  }
}

}  // namespace
}  // namespace korvane
