#pragma once

#include <string>

namespace korvane {

// A file written beside its target and renamed over it only when complete, so a failed or
// interrupted run leaves the target as it was.
struct PendingFile {
  std::string targetPath;
  std::string temporaryPath;
  int fileDescriptor = -1;
};

// Creates the temporary file with the permissions a plain create would give (0666 less the
// umask). While it is open, SIGINT and SIGTERM remove it before the process ends.
bool CreatePendingFile(const std::string& targetPath, PendingFile& pending, std::string& reason);

// Flushes, closes and renames the temporary file over the target.
bool CommitPendingFile(PendingFile& pending, std::string& reason);

// Closes and removes the temporary file; the target is not touched.
void DiscardPendingFile(PendingFile& pending);

}  // namespace korvane
