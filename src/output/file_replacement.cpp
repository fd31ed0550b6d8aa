#include "output/file_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

constexpr int kCreateAttempts = 100;
constexpr mode_t kPlainCreateMode = 0666;  // the kernel takes the umask off, as for fopen "w"
// The permission bits a replaced file keeps; set-user and set-group bits are dropped as a
// write by anyone but root drops them.
constexpr mode_t kKeptModeBits = 01777;
// As the kernel, which gives up on a chain of more links than this (ELOOP).
constexpr int kMaxSymbolicLinks = 40;

// The one piece of process-wide state the writer needs: a signal handler can reach nothing
// else, and it must be able to remove the temporary file before the process dies.
char gInterruptedTemporary[NAME_MAX + 1];
volatile sig_atomic_t gInterruptedDirectory = -1;
volatile sig_atomic_t gHasTemporary = 0;
// The signals that end a run by default: Ctrl-C, kill, and the terminal closing.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction gPreviousEnding[kEndingSignalCount];
struct sigaction gPreviousFileSizeLimit;

void RemoveTemporaryAndDie(int signalNumber) {
  RemoveGuardedTemporary();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : kEndingSignals) sigaddset(&signals, signalNumber);
  return signals;
}

void GuardTemporary(int directoryDescriptor, const std::string& name) {
  if (name.size() >= sizeof gInterruptedTemporary) return;
  std::memcpy(gInterruptedTemporary, name.c_str(), name.size() + 1);
  gInterruptedDirectory = directoryDescriptor;
  gHasTemporary = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < kEndingSignalCount; ++k) {
    sigaction(kEndingSignals[k], nullptr, &gPreviousEnding[k]);
    // A signal ignored when the run began, as in a background job of a script or under
    // nohup, was meant not to end it; it stays ignored.
    if (gPreviousEnding[k].sa_handler != SIG_IGN) sigaction(kEndingSignals[k], &action, nullptr);
  }
  // Past the file-size limit the kernel would end the process with SIGXFSZ; ignored, the
  // write fails with EFBIG instead, and the run ends with one line and no temporary file.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &gPreviousFileSizeLimit);
}

void ReleaseGuard() {
  if (!gHasTemporary) return;
  for (std::size_t k = 0; k < kEndingSignalCount; ++k)
    sigaction(kEndingSignals[k], &gPreviousEnding[k], nullptr);
  sigaction(SIGXFSZ, &gPreviousFileSizeLimit, nullptr);
  gHasTemporary = 0;
}

std::string SystemReason(const char* what, int error = errno) {
  return std::string(what) + ": " + std::strerror(error);
}

// Everything up to and including the last '/', or nothing.
std::string FolderPrefix(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a plain open for writing would reach: the path itself, or the end of its chain of
// symbolic links (a link to nothing yet leads to the file a plain create would make).
bool FollowSymbolicLinks(const std::string& path, std::string& finalPath, std::string& reason) {
  finalPath = path;
  for (int links = 0; links <= kMaxSymbolicLinks; ++links) {
    struct stat status;
    if (lstat(finalPath.c_str(), &status) != 0) {
      if (errno == ENOENT) return true;
      reason = SystemReason("cannot create the output file");
      return false;
    }
    if (!S_ISLNK(status.st_mode)) return true;
    std::vector<char> target(
        static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t length = readlink(finalPath.c_str(), target.data(), target.size());
    if (length < 0) {
      reason = SystemReason("cannot create the output file");
      return false;
    }
    const std::string link(target.data(), static_cast<std::size_t>(length));
    finalPath = link[0] == '/' ? link : FolderPrefix(finalPath) + link;
  }
  reason = SystemReason("cannot create the output file", ELOOP);
  return false;
}

// As a plain write would find it: no write permission for us, or, for root, whom permissions do
// not stop, no write bit at all, which is how a user marks a file not to be changed.
bool IsReadOnly(int directoryDescriptor, const std::string& name, const struct stat& status) {
  if (faccessat(directoryDescriptor, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
    return true;
  return geteuid() == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool OpenTargetFolder(const std::string& targetPath, PendingFile& pending, std::string& reason) {
  std::string finalPath;
  if (!FollowSymbolicLinks(targetPath, finalPath, reason)) return false;
  const std::string folder = FolderPrefix(finalPath);
  pending.targetName = finalPath.substr(folder.size());
  if (pending.targetName.empty()) {
    reason = SystemReason("cannot replace the output file", EISDIR);
    return false;
  }
  pending.directoryDescriptor =
      open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (pending.directoryDescriptor < 0) {
    reason = SystemReason("cannot create the output file");
    return false;
  }
  return true;
}

// A new name in the target's folder, made with O_EXCL so no other file is ever opened.
int CreateTemporary(PendingFile& pending, mode_t mode, std::string& reason) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string candidate =
        ".korvane-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    // Block the signals between creating the file and arming the handler, so no interrupted
    // run can leave the temporary file behind.
    const sigset_t blocked = EndingSignals();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    const int descriptor = openat(pending.directoryDescriptor, candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) GuardTemporary(pending.directoryDescriptor, candidate);
    const int openError = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor >= 0) {
      pending.temporaryName = candidate;
      return descriptor;
    }
    if (openError != EEXIST) {
      reason = SystemReason("cannot create the output file", openError);
      return -1;
    }
  }
  reason = "cannot create the output file: no free temporary name";
  return -1;
}

// Mode first as a plain create would give it, then the owner (which may clear mode bits), then
// the replaced file's mode.
bool TakeIdentity(int descriptor, const struct stat& replaced, std::string& reason) {
  if (geteuid() == 0 && fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
    reason = SystemReason("cannot keep the output file's owner");
    return false;
  }
  if (fchmod(descriptor, replaced.st_mode & kKeptModeBits) != 0) {
    reason = SystemReason("cannot keep the output file's mode");
    return false;
  }
  return true;
}

bool OpenInPlace(PendingFile& pending, std::string& reason) {
  pending.writesInPlace = true;
  pending.fileDescriptor = openat(pending.directoryDescriptor, pending.targetName.c_str(),
                                  O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (pending.fileDescriptor >= 0) return true;
  reason = SystemReason("cannot open the output file");
  DiscardPendingFile(pending);
  return false;
}

}  // namespace

void RemoveGuardedTemporary() {
  if (!gHasTemporary) return;
  unlinkat(gInterruptedDirectory, gInterruptedTemporary, 0);
  gHasTemporary = 0;
}

PendingFile::~PendingFile() {
  DiscardPendingFile(*this);
}

bool CreatePendingFile(const std::string& targetPath, PendingFile& pending, std::string& reason) {
  DiscardPendingFile(pending);
  pending.writesInPlace = false;
  pending.targetPath = targetPath;
  if (!OpenTargetFolder(targetPath, pending, reason)) {
    DiscardPendingFile(pending);
    return false;
  }
  struct stat replaced;
  const bool exists = fstatat(pending.directoryDescriptor, pending.targetName.c_str(), &replaced,
                              AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) {
    // A name too long for the folder fails here, before any work, not at the final rename.
    reason = SystemReason("cannot create the output file");
    DiscardPendingFile(pending);
    return false;
  }
  if (exists && S_ISDIR(replaced.st_mode)) {
    reason = SystemReason("cannot replace the output file", EISDIR);
    DiscardPendingFile(pending);
    return false;
  }
  if (exists && IsReadOnly(pending.directoryDescriptor, pending.targetName, replaced)) {
    reason = "the output file " + targetPath + " is read-only";
    DiscardPendingFile(pending);
    return false;
  }
  if (exists && !S_ISREG(replaced.st_mode)) return OpenInPlace(pending, reason);
  pending.fileDescriptor = CreateTemporary(pending, exists ? 0600 : kPlainCreateMode, reason);
  if (pending.fileDescriptor < 0 ||
      (exists && !TakeIdentity(pending.fileDescriptor, replaced, reason))) {
    DiscardPendingFile(pending);
    return false;
  }
  return true;
}

bool CommitPendingFile(PendingFile& pending, std::string& reason) {
  if (!pending.writesInPlace && fsync(pending.fileDescriptor) != 0) {
    reason = SystemReason("cannot write the output file");
    DiscardPendingFile(pending);
    return false;
  }
  const int descriptor = pending.fileDescriptor;
  pending.fileDescriptor = -1;
  if (close(descriptor) != 0) {
    reason = SystemReason("cannot write the output file");
    DiscardPendingFile(pending);
    return false;
  }
  if (!pending.writesInPlace &&
      renameat(pending.directoryDescriptor, pending.temporaryName.c_str(),
               pending.directoryDescriptor, pending.targetName.c_str()) != 0) {
    reason = SystemReason("cannot replace the output file");
    DiscardPendingFile(pending);
    return false;
  }
  ReleaseGuard();
  pending.temporaryName.clear();
  DiscardPendingFile(pending);
  return true;
}

void DiscardPendingFile(PendingFile& pending) {
  if (pending.fileDescriptor >= 0) close(pending.fileDescriptor);
  pending.fileDescriptor = -1;
  if (!pending.temporaryName.empty()) {
    unlinkat(pending.directoryDescriptor, pending.temporaryName.c_str(), 0);
    pending.temporaryName.clear();
    ReleaseGuard();
  }
  if (pending.directoryDescriptor >= 0) close(pending.directoryDescriptor);
  pending.directoryDescriptor = -1;
}

}  // namespace korvane
