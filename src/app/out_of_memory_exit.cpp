#include "app/out_of_memory_exit.h"

#include <unistd.h>

#include <atomic>

#include "app/conversion_run.h"
#include "drawing/svg_loader.h"
#include "geometry/clipping.h"
#include "output/diagnostic_text.h"
#include "output/file_replacement.h"

namespace korvane {

namespace {

// The exit's one line, made before each conversion, since making it at the exit would need
// memory; read on whichever thread memory ran out, which can reach nothing else.
std::string gExitLine = std::string("Korvane: ") + kOutOfMemory + "\n";

// Allocates nothing: the temporary output goes, one line says why, the process ends at once.
[[noreturn]] void ExitOutOfMemory() {
  // Threads may run out together; the first ends the process, the others wait for it.
  static std::atomic_flag exiting = ATOMIC_FLAG_INIT;
  if (exiting.test_and_set())
    for (;;) pause();
  RemoveGuardedTemporary();
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, gExitLine.data(), gExitLine.size());
  _exit(kExitFailure);
}

}  // namespace

void PrepareOutOfMemoryExit() {
  HandleOutOfMemoryInClipping(ExitOutOfMemory);
}

void NoteInputBeingConverted(const std::string& path) {
  if (path.empty()) {
    // Said once a file is done, perhaps with memory still out: the line without a file fits
    // in the room the file's line had, so nothing is allocated.
    gExitLine.assign("Korvane: ").append(kOutOfMemory).append("\n");
    return;
  }
  // Escaped as every diagnostic is, so the line stays one line whatever the path holds.
  gExitLine = "Korvane: " + EscapeControlCharacters(path) + ": " + kOutOfMemory + "\n";
}

const std::string& OutOfMemoryLine() {
  return gExitLine;
}

}  // namespace korvane
