// An exception on a thread of our own reaches the caller instead of ending the process.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "app/large_stack.h"
#include "geometry/parallel_chunks.h"

namespace korvane {
namespace {

TEST(ThreadFailure, ForEachChunkRaisesTheWorksExceptionOnTheCallingThread) {
  constexpr std::size_t kCount = 100000;
  std::atomic<std::size_t> done{0};
  EXPECT_THROW(ForEachChunk(kCount, 8,
                            [&](std::size_t begin, std::size_t end) {
                              if (begin <= kCount / 2 && kCount / 2 < end) throw std::bad_alloc();
                              done += end - begin;
                            }),
               std::bad_alloc);
  // The failure stops the handing out of further ranges.
  EXPECT_LT(done.load(), kCount);
}

TEST(ThreadFailure, RunWithStackGivesTheTaskItsStackAndRaisesItsException) {
  constexpr std::size_t kStackBytes = std::size_t{32} << 20;
  std::size_t remaining = 0;
  ASSERT_TRUE(RunWithStack(kStackBytes, [&] { remaining = RemainingStackBytes(); }));
  EXPECT_GT(remaining, kStackBytes / 2);
  EXPECT_LE(remaining, kStackBytes);
  EXPECT_THROW(RunWithStack(kStackBytes, [] { throw std::bad_alloc(); }), std::bad_alloc);
}

}  // namespace
}  // namespace korvane
