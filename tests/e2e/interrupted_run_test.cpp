// A run stopped by SIGINT, SIGTERM or SIGHUP while it writes, or by the file-size limit, leaves
// the old .ldr exactly as it was and no temporary file beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/files.h"

namespace korvane::test {
namespace {

constexpr char kOldOutput[] = "3 16 0 0 0 1 0 0 0 1 0\r\n";

// Many small squares that touch nobody: their triangles make a write that lasts long enough
// to be caught in the middle.
std::string ManySeparateSquares(int count) {
  std::string drawing = "<svg>";
  for (int i = 0; i < count; ++i) {
    drawing += "<rect x=\"" + std::to_string(3 * (i % 1000)) + "\" y=\"" +
               std::to_string(3 * (i / 1000)) + "\" width=\"2\" height=\"2\"/>";
  }
  return drawing + "</svg>";
}

bool IsTemporaryName(const std::string& name) {
  return name.rfind(".korvane-", 0) == 0;
}

bool HasTemporaryFile(const std::string& directory) {
  for (const std::string& name : ListDirectory(directory))
    if (IsTemporaryName(name)) return true;
  return false;
}

struct InterruptedRun {
  bool caughtWhileWriting = false;
  int status = 0;
};

// Starts the converter, waits until its temporary file appears, and sends the signal then.
// With ignoredAtStart the converter starts with the signal ignored, as a background job of a
// script or a run under nohup does.
InterruptedRun InterruptWhileWriting(const std::string& input, const std::string& directory,
                                     int signalNumber, bool ignoredAtStart = false) {
  InterruptedRun run;
  const pid_t child = fork();
  if (child == 0) {
    if (ignoredAtStart) signal(signalNumber, SIG_IGN);
    static char program[] = KORVANE_BINARY;
    char* const argv[] = {program, const_cast<char*>(input.c_str()), nullptr};
    execv(program, argv);
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (HasTemporaryFile(directory)) {
      kill(child, signalNumber);
      run.caughtWhileWriting = true;
      break;
    }
    if (waitpid(child, &run.status, WNOHANG) == child) return run;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!run.caughtWhileWriting) kill(child, SIGKILL);
  waitpid(child, &run.status, 0);
  return run;
}

TEST(InterruptedRun, LeavesTheOldOutputAndNoTemporaryFile) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.svg";
  const std::string output = directory.path() + "/drawing.ldr";
  WriteFile(input, ManySeparateSquares(200000));
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    WriteFile(output, kOldOutput);
    const InterruptedRun run = InterruptWhileWriting(input, directory.path(), signalNumber);
    ASSERT_TRUE(run.caughtWhileWriting) << "the run ended before its output was being written";
    // The handler removes the file and dies of the same signal, so callers see why it ended.
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signalNumber)
        << "status " << run.status;
    EXPECT_EQ(ReadFile(output), kOldOutput);
    EXPECT_FALSE(HasTemporaryFile(directory.path()));
  }
}

TEST(InterruptedRun, ASignalIgnoredAtTheStartStaysIgnored) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.svg";
  const std::string output = directory.path() + "/drawing.ldr";
  WriteFile(input, ManySeparateSquares(50000));
  for (int signalNumber : {SIGINT, SIGHUP}) {
    WriteFile(output, kOldOutput);
    const InterruptedRun run =
        InterruptWhileWriting(input, directory.path(), signalNumber, /*ignoredAtStart=*/true);
    ASSERT_TRUE(run.caughtWhileWriting) << "the run ended before its output was being written";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    EXPECT_NE(ReadFile(output), kOldOutput);
    EXPECT_FALSE(HasTemporaryFile(directory.path()));
  }
}

TEST(InterruptedRun, TheFileSizeLimitIsAOneLineFailure) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.svg";
  const std::string output = directory.path() + "/drawing.ldr";
  WriteFile(input, ManySeparateSquares(1000));
  WriteFile(output, kOldOutput);
  ResourceLimits limits;
  limits.fileSizeBytes = 4096;  // the mesh of a thousand squares is some 150 KB
  const RunResult run = RunProgram(KORVANE_BINARY, {input}, limits);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError,
            "Korvane: " + output + ": cannot write the output file: File too large\n");
  EXPECT_EQ(ReadFile(output), kOldOutput);
  EXPECT_FALSE(HasTemporaryFile(directory.path()));
}

}  // namespace
}  // namespace korvane::test
