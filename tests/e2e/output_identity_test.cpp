// The replaced .ldr keeps what a plain write would have kept: its mode, its owner and group, the
// symbolic links that lead to it, a device or pipe it names; a read-only one is refused, and
// any output path the system accepts works, or fails before the work starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/files.h"

namespace korvane::test {
namespace {

constexpr char kOneRect[] =
    "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>";
constexpr char kOldOutput[] = "3 16 0 0 0 1 0 0 0 1 0\r\n";
constexpr char kNewOutputStart[] = "3 0x2FF0000 ";

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

TEST(OutputIdentity, TheReplacedFileKeepsItsModeAndAsRootItsOwnerAndGroup) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/drawing.svg", kOneRect);
  const std::string output = directory.path() + "/drawing.ldr";
  for (const mode_t mode : {0600, 0640, 0604, 0666}) {
    WriteFile(output, kOldOutput);
    ASSERT_EQ(chmod(output.c_str(), mode), 0);
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
      ASSERT_EQ(chown(output.c_str(), 4321, 8765), 0);
    }
    const RunResult result = RunKorvane({"drawing.svg"}, directory.path());
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(StartsWith(ReadFile(output), kNewOutputStart));
    const struct stat status = StatusOf(output);
    EXPECT_EQ(status.st_mode & 07777, mode);
    if (asRoot) {
      EXPECT_EQ(status.st_uid, 4321u);
      EXPECT_EQ(status.st_gid, 8765u);
    }
  }
  EXPECT_EQ(ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "drawing.svg"}));
}

TEST(OutputIdentity, ANewFileGetsThePermissionsOfAPlainCreate) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/drawing.svg", kOneRect);
  const mode_t previousMask = umask(027);
  const RunResult result = RunKorvane({"drawing.svg"}, directory.path());
  umask(previousMask);
  ASSERT_EQ(result.status, 0) << result.standardError;
  EXPECT_EQ(StatusOf(directory.path() + "/drawing.ldr").st_mode & 07777, 0640u);
}

TEST(OutputIdentity, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/drawing.svg", kOneRect);
  const std::string output = directory.path() + "/drawing.ldr";
  WriteFile(output, kOldOutput);
  ASSERT_EQ(chmod(output.c_str(), 0444), 0);
  const RunResult result = RunKorvane({"drawing.svg"}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardError,
            "Korvane: drawing.ldr: the output file drawing.ldr is read-only\n");
  EXPECT_EQ(ReadFile(output), kOldOutput);
  EXPECT_EQ(StatusOf(output).st_mode & 07777, 0444u);
  EXPECT_EQ(ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "drawing.svg"}));
}

TEST(OutputIdentity, ASymbolicLinkIsWrittenThroughToItsFinalTarget) {
  TemporaryDirectory directory;
  const std::string& path = directory.path();
  ASSERT_EQ(mkdir((path + "/meshes").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((path + "/work").c_str(), 0755), 0);
  WriteFile(path + "/work/drawing.svg", kOneRect);
  WriteFile(path + "/meshes/final.ldr", kOldOutput);
  ASSERT_EQ(chmod((path + "/meshes/final.ldr").c_str(), 0640), 0);
  // A chain: a relative link to an absolute link to the file.
  ASSERT_EQ(symlink((path + "/meshes/final.ldr").c_str(), (path + "/meshes/middle.ldr").c_str()),
            0);
  ASSERT_EQ(symlink("../meshes/middle.ldr", (path + "/work/drawing.ldr").c_str()), 0);
  // And a link to a file that does not exist yet, which a plain create would make.
  WriteFile(path + "/work/other.svg", kOneRect);
  ASSERT_EQ(symlink("../meshes/new.ldr", (path + "/work/other.ldr").c_str()), 0);

  for (const char* input : {"drawing.svg", "other.svg"}) {
    const RunResult result = RunKorvane({input}, path + "/work");
    ASSERT_EQ(result.status, 0) << result.standardError;
  }
  EXPECT_TRUE(S_ISLNK(StatusOf(path + "/work/drawing.ldr").st_mode));
  EXPECT_TRUE(S_ISLNK(StatusOf(path + "/meshes/middle.ldr").st_mode));
  EXPECT_TRUE(S_ISLNK(StatusOf(path + "/work/other.ldr").st_mode));
  EXPECT_TRUE(StartsWith(ReadFile(path + "/meshes/final.ldr"), kNewOutputStart));
  EXPECT_TRUE(StartsWith(ReadFile(path + "/meshes/new.ldr"), kNewOutputStart));
  EXPECT_EQ(StatusOf(path + "/meshes/final.ldr").st_mode & 07777, 0640u);
  EXPECT_EQ(ListDirectory(path + "/meshes"),
            (std::vector<std::string>{"final.ldr", "middle.ldr", "new.ldr"}));
  EXPECT_EQ(ListDirectory(path + "/work"),
            (std::vector<std::string>{"drawing.ldr", "drawing.svg", "other.ldr", "other.svg"}));
}

TEST(OutputIdentity, APipeIsWrittenIntoAndStaysAPipe) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/drawing.svg", kOneRect);
  const std::string pipePath = directory.path() + "/mesh.ldr";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  // Opened for reading first, so the converter's open for writing does not wait; one
  // rectangle's lines fit in the pipe's buffer.
  const int reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const RunResult result = RunKorvane({"-o", "mesh.ldr", "drawing.svg"}, directory.path());
  EXPECT_EQ(result.status, 0) << result.standardError;
  char received[4096];
  const ssize_t count = read(reader, received, sizeof received);
  close(reader);
  ASSERT_GT(count, 0);
  EXPECT_TRUE(StartsWith(std::string(received, static_cast<std::size_t>(count)), kNewOutputStart));
  EXPECT_TRUE(S_ISFIFO(StatusOf(pipePath).st_mode));
  EXPECT_EQ(ListDirectory(directory.path()), (std::vector<std::string>{"drawing.svg", "mesh.ldr"}));
}

// Folders of 200-byte names down to a path of exactly `length` bytes for the file `name`.
std::string DeepPath(const std::string& root, std::size_t length, const std::string& name) {
  std::string path = root;
  while (path.size() + 1 + name.size() < length) {
    const std::size_t left = length - path.size() - 1 - name.size() - 1;
    path += "/" + std::string(std::min<std::size_t>(200, left == 0 ? 1 : left), 'd');
    if (mkdir(path.c_str(), 0755) != 0) return "";
  }
  return path + "/" + name;
}

TEST(OutputIdentity, TheLongestLegalOutputPathIsWritten) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.svg";
  WriteFile(input, kOneRect);
  // PATH_MAX counts the terminating NUL: 4,095 bytes is the longest path open() takes.
  for (const std::size_t length : {4094u, 4095u}) {
    const std::string root = directory.path() + "/" + std::to_string(length);
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    const std::string output = DeepPath(root, length, std::string(7, 'm') + ".ldr");
    ASSERT_EQ(output.size(), length);
    const RunResult result = RunKorvane({"-o", output, input});
    EXPECT_EQ(result.status, 0) << result.standardError;
    EXPECT_TRUE(StartsWith(ReadFile(output), kNewOutputStart)) << length;
  }
}

TEST(OutputIdentity, AnOutputNameTooLongFailsBeforeTheDrawingIsRead) {
  TemporaryDirectory directory;
  // A 255-byte name is legal for the drawing, not for the drawing with ".ldr" after it. The
  // drawing is broken too: the output's failure must come first, since it comes before the work.
  const std::string name(255, 'n');
  WriteFile(directory.path() + "/" + name, "<svg><rect");
  const RunResult result = RunKorvane({name}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardError,
            "Korvane: " + name + ".ldr: cannot create the output file: File name too long\n");
  EXPECT_EQ(ListDirectory(directory.path()), std::vector<std::string>{name});
}

}  // namespace
}  // namespace korvane::test
