/*
 * Frees outline storage in parallel, then asks the C library to return free heap pages to the
 * system.
 */
#include "app/memory_release.h"

#include <malloc.h>

#include "geometry/parallel_chunks.h"

namespace korvane {

void ReleaseOutlines(std::vector<Shape>& shapes, unsigned threadCount) {
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  ForEachChunk(shapes.size(), threads, [&shapes](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      Outline().swap(shapes[i].outline);
      // clear() would keep the capacity; the temporary takes the buffer and frees it.
      std::vector<std::size_t>().swap(shapes[i].pieceStarts);
    }
  });
}

void ReturnFreePages() {
  malloc_trim(0);
}

}  // namespace korvane
