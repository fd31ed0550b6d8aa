#include "app/out_of_memory_exit.h"

#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "app/conversion_run.h"
#include "drawing/svg_loader.h"
#include "geometry/clipping_failure.h"
#include "output/file_replacement.h"

namespace korvane {

namespace {

// Read by the exit on whichever thread memory ran out; the exit can reach nothing else.
const char* volatile gInputBeingConverted = nullptr;

iovec Piece(const char* text) {
  return iovec{const_cast<char*>(text), std::strlen(text)};
}

// Allocates nothing: the temporary output goes, one line says why, the process ends at once.
[[noreturn]] void ExitOutOfMemory() {
  // Threads may run out together; the first ends the process, the others wait for it.
  static std::atomic_flag exiting = ATOMIC_FLAG_INIT;
  if (exiting.test_and_set())
    for (;;) pause();
  RemoveGuardedTemporary();
  const char* input = gInputBeingConverted;
  const iovec line[] = {Piece("Korvane: "), Piece(input != nullptr ? input : ""),
                        Piece(input != nullptr ? ": " : ""), Piece(kOutOfMemory), Piece("\n")};
  [[maybe_unused]] const ssize_t written = writev(STDERR_FILENO, line, 5);
  _exit(kExitFailure);
}

}  // namespace

void PrepareOutOfMemoryExit() {
  HandleOutOfMemoryInClipping(ExitOutOfMemory);
}

void NoteInputBeingConverted(const std::string& path) {
  gInputBeingConverted = path.empty() ? nullptr : path.c_str();
}

}  // namespace korvane
