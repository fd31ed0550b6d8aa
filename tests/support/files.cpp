/*
 * Reads, writes, lists and removes files, and runs a program as a child process with its output
 * captured. Failures to read, write or start a run throw, while listing and removing pass over
 * what they cannot open. RunProgram leans on the rest: it keeps the child's error output in a
 * TemporaryDirectory and reads it back before that directory goes.
 */
#include "support/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::test {

std::string ReadFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot read " + path);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream << contents;
  if (!stream) throw std::runtime_error("cannot write " + path);
}

// Asks about the name itself, so a symbolic link whose target is missing still counts.
bool FileExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// A path that cannot be opened as a directory gives an empty list, which lets CorpusDrawings step
// over plain files among its folders. Sorting is needed because readdir promises no order.
std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

std::string FixturePath(const std::string& name) {
  return std::string(KORVANE_FIXTURE_DIR) + "/" + name;
}

std::vector<std::string> CorpusDrawings() {
  const std::string corpus = KORVANE_SOURCE_DIR "/tests/corpus";
  std::vector<std::string> drawings;
  for (const std::string& folder : ListDirectory(corpus))
    for (const std::string& name : ListDirectory(corpus + "/" + folder))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0)
        drawings.push_back(corpus + "/" + folder + "/" + name);
  return drawings;
}

namespace {

// Uses lstat so that a link to a directory is unlinked and its target left alone. Contents go
// first, as rmdir takes only empty directories.
void RemoveTree(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return;
  if (S_ISDIR(status.st_mode)) {
    for (const std::string& name : ListDirectory(path)) RemoveTree(path + "/" + name);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

std::string DrainDescriptor(int descriptor) {
  std::string text;
  char block[4096];
  ssize_t count;
  while ((count = read(descriptor, block, sizeof block)) > 0) text.append(block, count);
  close(descriptor);
  return text;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvane-test-XXXXXX";
  // mkdtemp writes the final name over the X's in place, so the pattern holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  RemoveTree(path_);
}

RunResult RunKorvane(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                     unsigned cpuSecondsLimit) {
  ResourceLimits limits;
  limits.cpuSeconds = cpuSecondsLimit;
  return RunProgram(KORVANE_BINARY, arguments, limits, workingDirectory);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const ResourceLimits& limits, const std::string& workingDirectory) {
  // Standard error goes to a file so a large output on one pipe can never stall the other.
  TemporaryDirectory scratch;
  const std::string errorPath = scratch.path() + "/stderr";
  int outputPipe[2];
  if (pipe(outputPipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  // The child may leave only through execv or _exit: returning or throwing would run the
  // destructor of its copy of scratch and delete the parent's directory.
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    dup2(outputPipe[1], 1);
    // Opened before chdir, since a relative TMPDIR would make this path relative too.
    const int errorFile = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errorFile, 2);
    close(outputPipe[0]);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
    if (limits.cpuSeconds != 0) {
      // With a limit of 2, SIGXCPU comes at two seconds of CPU time and SIGKILL at three.
      const rlimit limit{limits.cpuSeconds, limits.cpuSeconds + 1};
      if (setrlimit(RLIMIT_CPU, &limit) != 0) _exit(126);
    }
    const std::pair<int, unsigned long long> bytes[] = {{RLIMIT_AS, limits.addressSpaceBytes},
                                                        {RLIMIT_STACK, limits.stackBytes},
                                                        {RLIMIT_FSIZE, limits.fileSizeBytes}};
    for (const auto& [resource, value] : bytes) {
      const rlimit limit{value, value};
      if (value != 0 && setrlimit(resource, &limit) != 0) _exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent holds a writing end, its read never sees the end of the output.
  close(outputPipe[1]);
  RunResult result;
  // Drained before waiting: a child that fills the pipe blocks until someone reads, and would
  // never exit.
  result.standardOutput = DrainDescriptor(outputPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.standardError = ReadFile(errorPath);
  return result;
}

}  // namespace korvane::test
