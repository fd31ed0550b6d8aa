// Input is checked as it arrives: a device that never ends, or a file that is not text, is
// refused at its first block instead of being read into memory to the end; a pipe is input
// like any other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/memory_bound.h"
#include "support/files.h"

namespace korvane::test {
namespace {

constexpr char kOneRect[] =
    "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>";

// Bounds that the old whole-file read ran into on these devices (it read 4.8 GB of zeros in
// 10 s); a check at the first block never comes near them.
ResourceLimits BoundedRun() {
  ResourceLimits limits;
  limits.cpuSeconds = 20;
  if (!IsSanitizerBuild()) limits.addressSpaceBytes = 1ull << 30;
  return limits;
}

bool RefusedAsNotText(const RunResult& run, const std::string& prefix) {
  const std::string& error = run.standardError;
  return run.status == 1 && error.rfind(prefix, 0) == 0 && error.find('\n') == error.size() - 1 &&
         (error.find("a NUL byte on line ") != std::string::npos ||
          error.find("the file is UTF-16 text") != std::string::npos);
}

TEST(InputReading, EndlessDevicesAreRefusedAtTheFirstBlock) {
  TemporaryDirectory directory;
  for (const std::string device : {"/dev/zero", "/dev/urandom"}) {
    const std::string output = directory.path() + "/out.ldr";
    const RunResult run = RunProgram(KORVANE_BINARY, {"-o", output, device}, BoundedRun());
    EXPECT_TRUE(RefusedAsNotText(run, "Korvane: " + device + ": "))
        << device << ": status " << run.status << ", " << run.standardError;
    const std::string picture = directory.path() + "/out.svg";
    const RunResult preview = RunProgram(KORVANE_PREVIEW_BINARY, {device, picture}, BoundedRun());
    EXPECT_TRUE(RefusedAsNotText(preview, "KorvanePreview: " + device + ": "))
        << device << ": status " << preview.status << ", " << preview.standardError;
    EXPECT_TRUE(ListDirectory(directory.path()).empty());
  }
}

TEST(InputReading, APipeIsReadLikeAFile) {
  TemporaryDirectory directory;
  const std::string pipePath = directory.path() + "/drawing.svg";
  const std::string output = directory.path() + "/drawing.ldr";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  // Written in pieces, so the text arrives in several reads, the first shorter than a block.
  std::thread writer([&] {
    const int descriptor = open(pipePath.c_str(), O_WRONLY);
    const std::string text = kOneRect;
    for (std::size_t at = 0; at < text.size(); at += 7) {
      const std::string piece = text.substr(at, 7);
      if (write(descriptor, piece.data(), piece.size()) < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(descriptor);
  });
  const RunResult run = RunKorvane({pipePath});
  writer.join();
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_NE(ReadFile(output), "");
}

}  // namespace
}  // namespace korvane::test
