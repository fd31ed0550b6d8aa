#include "geometry/parallel_chunks.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "geometry/worker_pool.h"

namespace korvane {

namespace {

// Enough chunks per thread that one slow chunk near the end leaves the others little idle
// time, few enough that taking one is rare next to the work in it.
constexpr std::size_t kChunksPerThread = 16;
constexpr std::size_t kMaxChunk = 64;
// Below this many items per thread, starting a thread costs more than it saves: small
// drawings run on the calling thread alone.
constexpr std::size_t kMinItemsPerThread = 32;

// One thread's part of the items, taken chunk by chunk: first by its own thread, then by
// any other whose own part is done. Apart in memory, so that taking a chunk from one part
// does not slow the threads taking from the others.
struct alignas(64) Share {
  std::atomic<std::size_t> next{0};
  std::size_t end = 0;
};

// The calling thread has the first part and the pool's threads the others, each the same part
// in every stage of a run: what one stage allocated for an item (its outline, its triangles)
// is then mostly freed or replaced in the next by the thread that allocated it, from its own
// allocator arena, instead of by one that must wait for that arena's lock.
std::size_t OwnShare(std::size_t threads) {
  const int index = WorkerPool::ThreadIndex();
  return index < 0 ? 0 : (static_cast<std::size_t>(index) + 1) % threads;
}

}  // namespace

unsigned MachineThreadCount() {
  // hardware_concurrency counts the machine's processors, not the ones this process may use:
  // under taskset or in a container with a narrow cpuset it would start threads that only
  // wait for each other. The set is sized for every processor the kernel may report.
  const unsigned machine = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t processors = std::max<std::size_t>(machine, CPU_SETSIZE);
  cpu_set_t* allowed = CPU_ALLOC(processors);
  if (allowed == nullptr) return machine;
  const std::size_t size = CPU_ALLOC_SIZE(processors);
  const int count = sched_getaffinity(0, size, allowed) == 0 ? CPU_COUNT_S(size, allowed) : 0;
  CPU_FREE(allowed);
  return count > 0 ? static_cast<unsigned>(count) : machine;
}

void ForEachChunk(std::size_t count, unsigned threadCount,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  if (count == 0) return;
  const std::size_t threads =
      std::clamp<std::size_t>(threadCount, 1, std::max<std::size_t>(1, count / kMinItemsPerThread));
  const std::size_t chunk =
      std::clamp<std::size_t>(count / (threads * kChunksPerThread), 1, kMaxChunk);
  std::vector<Share> shares(threads);
  for (std::size_t s = 0; s < threads; ++s) {
    shares[s].next = count * s / threads;
    shares[s].end = count * (s + 1) / threads;
  }
  // The first failure stops the handing out; the pool raises it again here.
  WorkerPool::Shared().Run(static_cast<unsigned>(threads - 1), [&] {
    const std::size_t own = OwnShare(threads);
    try {
      for (std::size_t step = 0; step < threads; ++step) {
        Share& share = shares[(own + step) % threads];
        for (std::size_t begin; (begin = share.next.fetch_add(chunk)) < share.end;)
          work(begin, std::min(begin + chunk, share.end));
      }
    } catch (...) {
      for (Share& share : shares) share.next = count;
      throw;
    }
  });
}

}  // namespace korvane
