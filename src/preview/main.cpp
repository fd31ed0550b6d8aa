#include <cstdio>
#include <new>

#include "app/conversion_run.h"
#include "app/memory_bound.h"
#include "drawing/svg_loader.h"
#include "preview/preview_run.h"

int main(int argc, char** argv) {
  korvane::ApplyMemoryBound();
  try {
    return korvane::RunPreview(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {
    // The pending picture goes with the unwinding; the old one stays as it was.
    std::fprintf(stderr, "KorvanePreview: %s\n", korvane::kOutOfMemory);
    return korvane::kExitFailure;
  }
}
