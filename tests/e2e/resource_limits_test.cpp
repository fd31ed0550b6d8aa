// Runs started under the limits a user or a script may set (`ulimit -v`, `ulimit -s`): each
// ends with the whole, correct mesh, or with status 1, one line, and the old output exactly as
// it was; never with an abort or a signal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/memory_bound.h"
#include "support/files.h"

namespace korvane::test {
namespace {

constexpr char kOldOutput[] = "3 16 0 0 0 1 0 0 0 1 0\r\n";
constexpr unsigned long long kMegabyte = 1ull << 20;

// A self-crossing star over a rect, each point half way round from the one before. 301
// points are small, but the crossings cost the libraries tens of megabytes (memory running out
// inside the clipping library once gave status 0 and an empty mesh); with its crossings, 51
// are more vertices than GLU keeps before it builds its mesh, in the star and in the hole it
// leaves in the rect.
std::string StarOverRect(int pointCount) {
  std::string points;
  for (int i = 0; i < pointCount; ++i) {
    const double angle = 2 * M_PI * i * (pointCount / 2) / pointCount;
    points += std::to_string(500 + 400 * std::cos(angle)) + "," +
              std::to_string(500 + 400 * std::sin(angle)) + " ";
  }
  return "<svg><rect x=\"0\" y=\"0\" width=\"1000\" height=\"1000\" fill=\"#FF0000\"/>"
         "<polygon points=\"" +
         points + "\" fill=\"#00FF00\"/></svg>";
}

// Enough overlapping shapes that removal and triangulation run on several threads.
std::string OverlappingShapes(int count) {
  std::string drawing = "<svg>";
  for (int i = 0; i < count; ++i) {
    const int x = (i * 37) % 1000, y = (i * 91) % 1000;
    if (i % 2 == 0)
      drawing += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                 "\" width=\"40\" height=\"25\" fill=\"#" + std::to_string(100000 + i % 800000) +
                 "\"/>";
    else
      drawing += "<circle cx=\"" + std::to_string(x) + "\" cy=\"" + std::to_string(y) +
                 "\" r=\"20\" fill=\"#00" + std::to_string(1000 + i % 9000) + "\"/>";
  }
  return drawing + "</svg>";
}

bool HasTemporaryFile(const std::string& directory) {
  for (const std::string& name : ListDirectory(directory))
    if (name.rfind(".korvane-", 0) == 0) return true;
  return false;
}

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

struct SweepOutcome {
  int converted = 0;
  int refused = 0;
};

// Limits from 16 MB to 2 GB in 20 geometric steps.
SweepOutcome SweepAddressSpace(const std::string& name, const std::string& drawing) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/" + name + ".svg";
  const std::string output = directory.path() + "/" + name + ".ldr";
  WriteFile(input, drawing);
  const RunResult free = RunKorvane({input});
  EXPECT_EQ(free.status, 0) << free.standardError;
  const std::string mesh = ReadFile(output);
  SweepOutcome outcome;
  constexpr int kSteps = 20;
  for (int step = 0; step < kSteps; ++step) {
    ResourceLimits limits;
    limits.addressSpaceBytes = static_cast<unsigned long long>(
        16 * kMegabyte * std::pow(128.0, step / static_cast<double>(kSteps - 1)));
    const std::string where = name + " under " + std::to_string(limits.addressSpaceBytes >> 20) +
                              " MB: " + std::to_string(step);
    WriteFile(output, kOldOutput);
    const RunResult run = RunProgram(KORVANE_BINARY, {input}, limits);
    EXPECT_TRUE(run.status == 0 || run.status == 1) << where << " ended with " << run.status;
    if (run.status == 0) {
      ++outcome.converted;
      EXPECT_EQ(run.standardError, "") << where;
      EXPECT_TRUE(ReadFile(output) == mesh) << where << ": the mesh is not the whole one";
    } else {
      ++outcome.refused;
      EXPECT_TRUE(IsOneLine(run.standardError)) << where << ": " << run.standardError;
      EXPECT_EQ(ReadFile(output), kOldOutput) << where;
    }
    EXPECT_FALSE(HasTemporaryFile(directory.path())) << where;
  }
  return outcome;
}

TEST(ResourceLimits, EveryAddressSpaceEndsWithTheWholeMeshOrOneLineAndTheOldFile) {
  if (IsSanitizerBuild()) GTEST_SKIP() << "the sanitizers need terabytes of address space";
  for (const auto& [name, drawing] :
       {std::pair<std::string, std::string>{"star", StarOverRect(301)},
        std::pair<std::string, std::string>{"shapes", OverlappingShapes(3000)}}) {
    const SweepOutcome outcome = SweepAddressSpace(name, drawing);
    // Both ends of the sweep are reached: the smallest limit is far too small for either
    // drawing, the largest holds both with room to spare.
    EXPECT_GT(outcome.refused, 0) << name;
    EXPECT_GT(outcome.converted, 0) << name;
  }
}

// One path of triangles on one base line, each shifted 1e-4 along it: every pair crosses. At
// 3,000 (90 KB) the geometry once grew past 24 GB until the kernel killed the run.
std::string ShiftedTriangles(int count) {
  std::string data;
  for (int i = 0; i < count; ++i) {
    const double x = i * 1e-4;
    data += "M" + std::to_string(x) + ",0L" + std::to_string(x + 5) + ",10L" +
            std::to_string(x + 10) + ",0Z";
  }
  return "<svg><path d=\"" + data + "\"/></svg>";
}

TEST(ResourceLimits, RunawayGeometryEndsWithTheOutOfMemoryLine) {
  if (IsSanitizerBuild()) GTEST_SKIP() << "the sanitizers need terabytes of address space";
  TemporaryDirectory directory;
  for (int count : {1000, 3000}) {
    const std::string input = directory.path() + "/shifted.svg";
    const std::string output = directory.path() + "/shifted.ldr";
    WriteFile(input, ShiftedTriangles(count));
    WriteFile(output, kOldOutput);
    // The program's own bound follows a lower limit in force, as it would a small machine's.
    ResourceLimits limits;
    limits.cpuSeconds = 120;
    limits.addressSpaceBytes = 160 * kMegabyte;
    const RunResult run = RunProgram(KORVANE_BINARY, {input}, limits);
    EXPECT_TRUE(run.status == 0 || run.standardError == "Korvane: " + input + ": out of memory\n")
        << count << ": status " << run.status << ", " << run.standardError;
    if (run.status != 0) {
      EXPECT_EQ(ReadFile(output), kOldOutput) << count;
    }
  }
}

#if defined(KORVANE_GLU_ALLOCATION_FAILURE) || defined(KORVANE_CLIPPING_ALLOCATION_FAILURE)
// Sets an environment variable for the programs started while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() { unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};
#endif

#ifdef KORVANE_CLIPPING_ALLOCATION_FAILURE
// Every operation of the clipping library, in either reading, goes through one place that
// ends the run when memory runs out inside it: the library would answer "nothing" instead,
// and then fail on its own cleanup. Its first request refused, and one deep into a run on
// several threads.
TEST(ResourceLimits, ARefusedClippingAllocationEndsWithTheOutOfMemoryLine) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/shapes.svg";
  const std::string output = directory.path() + "/shapes.ldr";
  WriteFile(input, OverlappingShapes(3000));
  const ScopedVariable preload("LD_PRELOAD", KORVANE_CLIPPING_ALLOCATION_FAILURE);
  for (const char* reading : {"", "--full-svg"})
    for (const char* request : {"1", "20000"}) {
      const std::string where = std::string(reading) + " request " + request;
      const ScopedVariable failed("KORVANE_FAILED_CLIPPING_ALLOCATION", request);
      WriteFile(output, kOldOutput);
      std::vector<std::string> arguments = {input};
      if (*reading != '\0') arguments.insert(arguments.begin(), reading);
      const RunResult run = RunKorvane(arguments);
      EXPECT_EQ(run.status, 1) << where << ": " << run.standardError;
      EXPECT_EQ(run.standardError, "Korvane: " + input + ": out of memory\n") << where;
      EXPECT_EQ(ReadFile(output), kOldOutput) << where;
      EXPECT_FALSE(HasTemporaryFile(directory.path())) << where;
    }
}
#endif

#ifdef KORVANE_GLU_ALLOCATION_FAILURE
// GLU's own requests for memory refused one at a time, each in a run of its own, once with
// memory back at the next request and once with memory out for good: memory running out while
// GLU built its mesh once left an edge without an end that the next call walked into
// (SIGSEGV), and GLU's complaint about the polygon abandoned then was described in a string
// there was no memory for, thrown through GLU (abort).
TEST(ResourceLimits, EveryRefusedGluAllocationEndsWithTheOutOfMemoryLine) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/star.svg";
  const std::string output = directory.path() + "/star.ldr";
  WriteFile(input, StarOverRect(51));
  ASSERT_EQ(RunKorvane({input}).status, 0);
  const std::string mesh = ReadFile(output);
  const ScopedVariable preload("LD_PRELOAD", KORVANE_GLU_ALLOCATION_FAILURE);
  // Far more than the requests this drawing makes; each sweep ends at the first run that no
  // refusal reaches.
  constexpr int kMostRequests = 100000;
  for (const bool lasts : {false, true}) {
    std::optional<ScopedVariable> lasting;
    if (lasts) lasting.emplace("KORVANE_FAILED_GLU_ALLOCATION_LASTS", "1");
    int refused = 0;
    for (int request = 1; request <= kMostRequests; ++request) {
      const std::string where =
          (lasts ? "for good, request " : "request ") + std::to_string(request);
      const ScopedVariable failed("KORVANE_FAILED_GLU_ALLOCATION", std::to_string(request));
      WriteFile(output, kOldOutput);
      const RunResult run = RunKorvane({input});
      if (run.status == 0 && ReadFile(output) == mesh) break;
      ++refused;
      ASSERT_EQ(run.status, 1) << where << ": " << run.standardError;
      // "out of memory", or "out of memory: cannot create a tessellator".
      EXPECT_EQ(run.standardError.rfind("Korvane: " + input + ": out of memory", 0), 0u)
          << where << ": " << run.standardError;
      EXPECT_TRUE(IsOneLine(run.standardError)) << where << ": " << run.standardError;
      EXPECT_EQ(ReadFile(output), kOldOutput) << where;
    }
    EXPECT_GT(refused, 0) << lasts;
    EXPECT_LT(refused, kMostRequests) << lasts;
  }
}
#endif

std::string Nested(std::size_t depth) {
  std::string drawing = "<svg>";
  for (std::size_t i = 0; i < depth; ++i) drawing += "<g>";
  drawing += "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>";
  for (std::size_t i = 0; i < depth; ++i) drawing += "</g>";
  return drawing + "</svg>";
}

TEST(ResourceLimits, ASmallStackNeverEndsTheRunWithASignal) {
  if (IsSanitizerBuild()) GTEST_SKIP() << "the sanitizers run on stacks of their own making";
  TemporaryDirectory directory;
  const std::string flat = directory.path() + "/flat.svg";
  const std::string deep = directory.path() + "/deep.svg";
  WriteFile(flat, "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>");
  WriteFile(deep, Nested(10000));
  ResourceLimits limits;
  limits.stackBytes = 64 << 10;
  // A 64 KB read buffer on the stack once ended this one with SIGSEGV.
  const RunResult small = RunProgram(KORVANE_BINARY, {flat}, limits);
  EXPECT_EQ(small.status, 0) << small.standardError;
  // With the address space bounded too, the conversion's own large stack may not be had; the
  // nesting must then fit the small one, or the run is refused with a line.
  for (unsigned long long megabytes : {0ull, 24ull, 200ull}) {
    limits.addressSpaceBytes = megabytes * kMegabyte;
    const RunResult run = RunProgram(KORVANE_BINARY, {deep}, limits);
    EXPECT_TRUE(run.status == 0 || (run.status == 1 && IsOneLine(run.standardError)))
        << megabytes << " MB: status " << run.status << ", " << run.standardError;
  }
}

}  // namespace
}  // namespace korvane::test
