// The threads of the shared pool: started once, shared by nested work, never waited for when
// busy.
#include "geometry/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

#include "geometry/parallel_chunks.h"

namespace korvane {
namespace {

// Chunks may run on several threads at once, so the counters are atomic and no increment is lost;
// visits needs at least count elements.
void CountEveryIndex(std::size_t count, unsigned threads, std::vector<std::atomic<int>>& visits) {
  ForEachChunk(count, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) ++visits[i];
  });
}

TEST(WorkerPool, StartsItsThreadsOnceForEveryLaterStage) {
  constexpr std::size_t kCount = 10000;
  std::vector<std::atomic<int>> visits(kCount);
  CountEveryIndex(kCount, 4, visits);
  // Read after the first pass, which already asked for 4 threads: the 200 later passes ask for the
  // same, so a larger count at the end would mean threads were started again.
  const std::size_t started = WorkerPool::Shared().ThreadCount();
  for (int stage = 0; stage < 200; ++stage) CountEveryIndex(kCount, 4, visits);
  EXPECT_EQ(WorkerPool::Shared().ThreadCount(), started);
  for (const std::atomic<int>& visit : visits) ASSERT_EQ(visit.load(), 201);
}

TEST(WorkerPool, NestedWorkAndTasksFinishWhileEveryThreadIsBusy) {
  constexpr std::size_t kOuter = 2000, kInner = 500;
  std::atomic<std::size_t> inner{0}, besides{0};
  ForEachChunk(kOuter, 8, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      BesideTask task([&] { ++besides; });
      // Adding chunk lengths makes the total independent of how the range is cut: 2000 outer steps
      // of 500 give 1,000,000. Both loops ask for 8 threads, so waiting for a free one could hang
      // here.
      ForEachChunk(kInner, 8, [&](std::size_t first, std::size_t last) { inner += last - first; });
      task.Wait();
    }
  });
  EXPECT_EQ(inner.load(), kOuter * kInner);
  EXPECT_EQ(besides.load(), kOuter);
}

TEST(WorkerPool, BesideTaskRunsOnceAndRaisesItsFailureAtWait) {
  for (int k = 0; k < 100; ++k) {
    int runs = 0;
    BesideTask task([&] {
      ++runs;
      throw std::bad_alloc();
    });
    EXPECT_THROW(task.Wait(), std::bad_alloc);
    EXPECT_EQ(runs, 1);
  }
}

}  // namespace
}  // namespace korvane
