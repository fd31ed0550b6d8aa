#include <cstdio>
#include <new>

#include "app/conversion_run.h"
#include "app/memory_bound.h"
#include "app/out_of_memory_exit.h"
#include "drawing/svg_loader.h"

int main(int argc, char** argv) {
  korvane::ApplyMemoryBound();
  korvane::PrepareOutOfMemoryExit();
  try {
    return korvane::RunConversion(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {
    // Each file's conversion has its own guard; this one is for the command line itself.
    std::fprintf(stderr, "Korvane: %s\n", korvane::kOutOfMemory);
    return korvane::kExitFailure;
  }
}
