#pragma once

#include <string>

namespace korvane {

// A file written beside its target and renamed over it only when complete, so a failed or
// interrupted run leaves the target as it was. The replaced file keeps what a plain write would
// have kept: its mode, its owner and group (as root), and the symbolic links that lead to it.
struct PendingFile {
  PendingFile() = default;
  // Whatever ends the run early, an error or an exception, takes the temporary file away.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  std::string targetPath;  // as the user named it
  // The folder that holds the file at the end of targetPath's symbolic links, and the names of
  // that file and of the temporary file in it. Working by name inside the folder keeps every
  // path the writer uses within the limits that targetPath itself meets.
  int directoryDescriptor = -1;
  std::string targetName;
  std::string temporaryName;
  int fileDescriptor = -1;
  // A device or a pipe is written in place: renaming over it would replace it by a file.
  bool writesInPlace = false;
};

// Creates the temporary file: a new target gets the permissions a plain create would give
// (0666 less the umask), an existing one is copied for mode, owner and group. Refuses a target
// that is a folder or read-only. While it exists, SIGINT, SIGTERM and SIGHUP remove it before
// the process ends (unless they were ignored), and a write past the file-size limit fails
// instead of raising SIGXFSZ. Call it before the work, so an output that cannot be written
// fails at once.
bool CreatePendingFile(const std::string& targetPath, PendingFile& pending, std::string& reason);

// Flushes, closes and renames the temporary file over the target.
bool CommitPendingFile(PendingFile& pending, std::string& reason);

// Closes and removes the temporary file; the target is not touched. Does nothing for a pending
// file that was never created.
void DiscardPendingFile(PendingFile& pending);

// Removes the temporary file of the pending file being written, if any, and nothing else;
// safe in a signal handler and where memory has run out.
void RemoveGuardedTemporary();

}  // namespace korvane
