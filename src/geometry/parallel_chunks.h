// Spreads independent pieces of work over threads. Which thread takes which piece varies from
// run to run, so the work must write only to places of its own index range.
#pragma once

#include <cstddef>
#include <functional>

namespace korvane {

// The number of processors this process may run on (its affinity mask), at least 1.
unsigned MachineThreadCount();

// Calls work(begin, end) for consecutive ranges that together cover 0 .. count, on up to
// threadCount threads (the calling one and threads of the shared WorkerPool, started once),
// and returns when all are done. Each thread takes the ranges of its own part of 0 .. count
// in ascending order, the same part for the same thread of the pool in every call, then
// helps with the parts of threads still busy, so costly and cheap ones even out. An
// exception thrown by the work on any thread stops the handing out of further ranges and is
// raised again here once every thread has finished.
void ForEachChunk(std::size_t count, unsigned threadCount,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace korvane
