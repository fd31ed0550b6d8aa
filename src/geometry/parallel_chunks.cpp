#include "geometry/parallel_chunks.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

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
  std::atomic<std::size_t> next{0};
  // The first failure stops the handing out; the pool raises it again here.
  WorkerPool::Shared().Run(static_cast<unsigned>(threads - 1), [&] {
    try {
      for (std::size_t begin; (begin = next.fetch_add(chunk)) < count;)
        work(begin, std::min(begin + chunk, count));
    } catch (...) {
      next = count;
      throw;
    }
  });
}

}  // namespace korvane
