// Input is checked as it arrives: a device that never ends, or a file that is not text, is
// refused at its first block instead of being read into memory to the end; a pipe is input
// like any other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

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

// The text as gzip writes it, in as many members as there are parts.
void WriteGzip(const std::string& path, const std::vector<std::string>& members) {
  std::string packed;
  for (const std::string& member : members) {
    const std::string memberPath = path + ".member";
    gzFile file = gzopen(memberPath.c_str(), "wb9");
    ASSERT_NE(file, nullptr);
    for (std::size_t at = 0; at < member.size(); at += 1 << 20) {
      const std::size_t length = std::min<std::size_t>(member.size() - at, 1 << 20);
      ASSERT_EQ(gzwrite(file, member.data() + at, static_cast<unsigned>(length)),
                static_cast<int>(length));
    }
    ASSERT_EQ(gzclose(file), Z_OK);
    packed += ReadFile(memberPath);
    unlink(memberPath.c_str());
  }
  WriteFile(path, packed);
}

// A drawing saved compressed gives the mesh its text gives, in both readings, whatever blocks
// the members and the unpacked text fall into.
TEST(InputReading, CompressedDrawingsAreReadAsTheirText) {
  TemporaryDirectory directory;
  // A comment long enough that the text spans several blocks, packed and unpacked.
  std::string longText = kOneRect;
  longText.insert(5, "<!--" + std::string(300000, 'x') + "-->");
  const struct {
    const char* name;
    std::vector<std::string> members;
    std::string text;
  } cases[] = {
      {"one member", {kOneRect}, kOneRect},
      {"two members",
       {"<svg><rect x=\"0\" y=\"0\" width=\"10\" ", "height=\"10\" fill=\"#FF0000\"/></svg>"},
       kOneRect},
      {"text of many blocks", {longText}, longText},
  };
  for (const auto& c : cases) {
    for (const std::string reading : {"", "--full-svg"}) {
      const std::string plain = directory.path() + "/plain.svg";
      const std::string packed = directory.path() + "/packed.svgz";
      WriteFile(plain, c.text);
      WriteGzip(packed, c.members);
      std::vector<std::string> arguments{plain, packed};
      if (!reading.empty()) arguments.insert(arguments.begin(), reading);
      const RunResult run = RunKorvane(arguments);
      EXPECT_EQ(run.status, 0) << c.name << " " << reading << ": " << run.standardError;
      EXPECT_EQ(run.standardError, "") << c.name << " " << reading;
      const std::string mesh = ReadFile(directory.path() + "/plain.ldr");
      EXPECT_NE(mesh, "") << c.name;
      EXPECT_EQ(ReadFile(directory.path() + "/packed.ldr"), mesh) << c.name << " " << reading;
    }
  }
}

// What unpacks to no text, or is damaged, ends with its one line and writes nothing; a small
// file that unpacks to gigabytes of zeros is refused at its first unpacked block.
TEST(InputReading, CompressedFilesThatHoldNoDrawingAreRefusedWithOneLine) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/drawing.svgz";
  WriteGzip(path, {kOneRect});
  const std::string whole = ReadFile(path);
  std::string damaged = whole;
  for (std::size_t i = 10; i < damaged.size() - 8; ++i) damaged[i] = static_cast<char>(0xff);
  const struct {
    const char* name;
    std::string bytes;  // empty: the zeros
    const char* reason;
  } cases[] = {
      {"zeros", "", "a NUL byte on line 1: not a text file"},
      {"damaged", damaged, "cannot unpack the compressed file: "},
      {"cut short", whole.substr(0, whole.size() / 2),
       "the compressed file ends before its data does"},
  };
  for (const auto& c : cases) {
    if (c.bytes.empty())
      WriteGzip(path, {std::string(std::size_t{64} << 20, '\0')});
    else
      WriteFile(path, c.bytes);
    const RunResult run = RunProgram(KORVANE_BINARY, {path}, BoundedRun());
    const std::string prefix = "Korvane: " + path + ": " + c.reason;
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.standardError.rfind(prefix, 0), 0u) << c.name << ": " << run.standardError;
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << c.name;
    EXPECT_EQ(ListDirectory(directory.path()), std::vector<std::string>{"drawing.svgz"}) << c.name;
  }
}

}  // namespace
}  // namespace korvane::test
