// Starting a helper thread can fail for lack of memory as well as for lack of threads. This
// program replaces the global allocator, which is why it is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "geometry/parallel_chunks.h"

namespace {

// Allocations this thread may still make while the failing is armed; after them every one
// fails. Other threads allocate as usual.
thread_local bool failing = false;
thread_local int allowedAllocations = 0;

void* Allocate(std::size_t size) {
  if (failing) {
    if (allowedAllocations == 0) throw std::bad_alloc();
    --allowedAllocations;
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace korvane {
namespace {

TEST(ThreadStart, NoMemoryForTheSecondHelperLeavesTheWorkToTheThreadsThereAre) {
  constexpr std::size_t kCount = 100000;
  std::atomic<std::size_t> done{0};
  // Room for the list of helpers and the first helper's state, none for the second's: a
  // failure that once ended the process with a running helper never joined.
  failing = true;
  allowedAllocations = 2;
  ForEachChunk(kCount, 8, [&](std::size_t begin, std::size_t end) { done += end - begin; });
  failing = false;
  EXPECT_EQ(done.load(), kCount);
}

}  // namespace
}  // namespace korvane
