// File and process helpers for tests that work on real files and run the real binary.
#pragma once

#include <string>
#include <vector>

namespace korvane::test {

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);
bool FileExists(const std::string& path);
// Names in the directory, sorted, without "." and "..".
std::vector<std::string> ListDirectory(const std::string& path);
// A path below tests/fixtures.
std::string FixturePath(const std::string& name);
// Every drawing of tests/corpus, as paths, folder by folder.
std::vector<std::string> CorpusDrawings();

// A fresh directory, removed with everything in it when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct RunResult {
  int status = -1;  // the exit status, or 128 + the signal that ended the process
  std::string standardOutput;
  std::string standardError;
};

// Runs the built Korvane with the arguments, in the working directory given (empty: the
// current one), with no standard input. A CPU-time limit (seconds, 0 for none) bounds the work
// a run may do, on all its threads together, however busy the machine is; a run past it ends
// by SIGXCPU or SIGKILL.
RunResult RunKorvane(const std::vector<std::string>& arguments,
                     const std::string& workingDirectory = "", unsigned cpuSecondsLimit = 0);

// Limits a run is started under, as `ulimit` in a subshell would set them; 0 leaves one as
// it is.
struct ResourceLimits {
  unsigned cpuSeconds = 0;
  unsigned long long addressSpaceBytes = 0;  // ulimit -v
  unsigned long long stackBytes = 0;         // ulimit -s
  unsigned long long fileSizeBytes = 0;      // ulimit -f
};

// RunKorvane under the limits, with any program of the build (Korvane, KorvanePreview).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const ResourceLimits& limits, const std::string& workingDirectory = "");

// The sanitizers reserve terabytes of address space and run on stacks of their own making:
// tests of address-space and stack limits skip themselves in that build (IsSanitizerBuild).

}  // namespace korvane::test
