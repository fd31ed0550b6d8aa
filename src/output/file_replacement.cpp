#include "output/file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvane {

namespace {

constexpr int kCreateAttempts = 100;
constexpr mode_t kPlainCreateMode = 0666;  // the kernel takes the umask off, as for fopen "w"

// The one piece of process-wide state the writer needs: a signal handler can reach nothing
// else, and it must be able to remove the temporary file before the process dies.
char gInterruptedTemporary[4096];
volatile sig_atomic_t gHasTemporary = 0;
struct sigaction gPreviousInterrupt;
struct sigaction gPreviousTerminate;

void RemoveTemporaryAndDie(int signalNumber) {
  if (gHasTemporary) unlink(gInterruptedTemporary);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void GuardTemporary(const std::string& path) {
  if (path.size() >= sizeof gInterruptedTemporary) return;
  std::memcpy(gInterruptedTemporary, path.c_str(), path.size() + 1);
  gHasTemporary = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &gPreviousInterrupt);
  sigaction(SIGTERM, &action, &gPreviousTerminate);
}

void ReleaseGuard() {
  if (!gHasTemporary) return;
  sigaction(SIGINT, &gPreviousInterrupt, nullptr);
  sigaction(SIGTERM, &gPreviousTerminate, nullptr);
  gHasTemporary = 0;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string SystemReason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool CreatePendingFile(const std::string& targetPath, PendingFile& pending, std::string& reason) {
  const std::string directory = DirectoryOf(targetPath);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string candidate = directory + "/.korvane-" + std::to_string(getpid()) + "-" +
                                  std::to_string(attempt) + ".tmp";
    // Block the signals between creating the file and arming the handler, so no interrupted
    // run can leave the temporary file behind.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    const int descriptor =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPlainCreateMode);
    if (descriptor >= 0) GuardTemporary(candidate);
    const int openError = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor >= 0) {
      pending = PendingFile{targetPath, candidate, descriptor};
      return true;
    }
    if (openError != EEXIST) {
      errno = openError;
      reason = SystemReason("cannot create the output file");
      return false;
    }
  }
  reason = "cannot create the output file: no free temporary name";
  return false;
}

bool CommitPendingFile(PendingFile& pending, std::string& reason) {
  if (fsync(pending.fileDescriptor) != 0) {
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
  if (rename(pending.temporaryPath.c_str(), pending.targetPath.c_str()) != 0) {
    reason = SystemReason("cannot replace the output file");
    DiscardPendingFile(pending);
    return false;
  }
  ReleaseGuard();
  return true;
}

void DiscardPendingFile(PendingFile& pending) {
  if (pending.fileDescriptor >= 0) close(pending.fileDescriptor);
  pending.fileDescriptor = -1;
  unlink(pending.temporaryPath.c_str());
  ReleaseGuard();
}

}  // namespace korvane
