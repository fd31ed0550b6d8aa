// Where memory runs out inside the clipping library no exception may be raised (see
// geometry/clipping.h): the run ends there, as a failure that leaves no trace.
#pragma once

#include <string>

namespace korvane {

// Installs the exit for the process. Call once, before any thread starts.
void PrepareOutOfMemoryExit();

// The input being converted, named by the exit's one line. Empty: no input is being
// converted. Call it only while no conversion thread runs.
void NoteInputBeingConverted(const std::string& path);

// The line the exit writes, made before the conversion: the one a file's conversion that ran
// out of memory ends with, since memory may still be out when it is said.
const std::string& OutOfMemoryLine();

}  // namespace korvane
