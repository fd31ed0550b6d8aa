// Small files that ask the full reading for far more than their size: each ends with status 0
// and the whole mesh, or with status 1 and one line naming the limit; never with a signal, never
// with a temporary file left, and within work bounded by processor time and address space, not
// by the clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/memory_bound.h"
#include "support/files.h"
#include "support/hostile_drawings.h"
#include "support/invariants.h"

namespace korvane::test {
namespace {

// Processor time, all threads together: the costliest case takes some 4 s of it plain and 18 s
// under the sanitizers (on a busy 15-core machine; a loaded or older one takes more). A case
// that runs away (as each of these once did, for minutes into gigabytes) is stopped here and
// shows as a signal, on however busy a machine; the sanitizers' build gets the same bound
// times their slowdown, at its worst, so that the bound stays as far from every case there.
constexpr unsigned kCpuSeconds = 60;
constexpr unsigned kSanitizerSlowdown = 10;
constexpr unsigned long long kAddressSpaceBytes = 3ull << 30;

enum class End { kConverts, kRefused };
enum class Reading { kFull, kDefault };

struct HostileCase {
  const char* name;
  std::function<std::string()> drawing;
  End end;
  const char* refusal;  // the start of the one line's reason, for kRefused
  std::vector<std::string> options;
  Reading reading = Reading::kFull;
};

std::string CheckedMesh(const std::string& path) {
  const std::string written = ReadFile(path);
  std::size_t start = 0;
  while (start < written.size()) {
    const std::size_t end = written.find("\r\n", start);
    if (end == std::string::npos) return "a line without CR LF";
    const std::string fault = CheckTriangleLine(written.substr(start, end + 2 - start));
    if (!fault.empty()) return fault;
    start = end + 2;
  }
  return "";
}

ResourceLimits Bounds() {
  ResourceLimits limits;
  limits.cpuSeconds = IsSanitizerBuild() ? kCpuSeconds * kSanitizerSlowdown : kCpuSeconds;
  if (!IsSanitizerBuild()) limits.addressSpaceBytes = kAddressSpaceBytes;
  return limits;
}

TEST(FullSvgHostileInput, EachEndsWithTheMeshOrOneLine) {
  const std::vector<HostileCase> cases = {
      {"use_chain_7000", [] { return UseChain(7000); }, End::kConverts, nullptr, {}},
      {"use_chain_13000",
       [] { return UseChain(13000); },
       End::kRefused,
       "use elements nest the drawing deeper than 24000 levels",
       {}},
      {"mutual_uses", [] { return MutualUses(5, 1000); }, End::kConverts, nullptr, {}},
      {"use_tree_under_the_limit", [] { return UseTree(10, 5, 4); }, End::kConverts, nullptr, {}},
      {"use_tree_over_the_limit",
       [] { return UseTree(10, 5, 5); },
       End::kRefused,
       "use elements expand the drawing to more than 1000000 elements",
       {}},
      {"stroked_polygon_used_10000_times",
       [] { return UsedStrokedPolygon(2000, 10000); },
       End::kRefused,
       "use elements expand the drawing to more than 2000000 points",
       {}},
      {"clip_fan_out", [] { return ClipFanOut(7, 10, false); }, End::kConverts, nullptr, {}},
      {"mask_fan_out", [] { return ClipFanOut(7, 10, true); }, End::kConverts, nullptr, {}},
      {"shared_clip", [] { return SharedClip(1000, 50); }, End::kConverts, nullptr, {}},
      {"clip_of_separate_circles",
       [] { return ClipOfSeparateCircles(4000); },
       End::kConverts,
       nullptr,
       {}},
      {"dash_array_over_nesting",
       [] { return DashArrayOverNesting(100000, 5000); },
       End::kConverts,
       nullptr,
       {}},
      // Each copied for every element at every level: 16 GB, and 3 GB.
      {"font_family_list_over_nesting",
       [] { return TextPropertyOverNesting("font-family", 100000, 5000); },
       End::kConverts,
       nullptr,
       {}},
      {"font_features_over_nesting",
       [] { return TextPropertyOverNesting("font-feature-settings", 100000, 5000); },
       End::kConverts,
       nullptr,
       {}},
      // Fontconfig's time grows with the square of the names: some 200 s.
      {"font_family_list_of_400000_names",
       [] { return TextPropertyOverNesting("font-family", 400000, 1); },
       End::kConverts,
       nullptr,
       {}},
      {"huge_circles_without_a_size",
       [] { return HugeCircles(100, 1e13); },
       End::kConverts,
       nullptr,
       {}},
      // Translucent layers splitting each other into pieces for the removal: 21 s for 80.
      {"tiled_translucent_glows",
       [] { return TiledTranslucentGlows(160, 30); },
       End::kConverts,
       nullptr,
       {}},
      {"style_rules_over_as_many_rects",
       [] { return ManyRules(40000); },
       End::kConverts,
       nullptr,
       {}},
      // Every rule tested on every rect: some 200 s.
      {"attribute_rules_over_as_many_rects",
       [] { return ManyAttributeRules(80000); },
       End::kConverts,
       nullptr,
       {}},
      {"text_rules_over_as_many_texts",
       [] { return ManyTextRules(40000); },
       End::kConverts,
       nullptr,
       {}},
      {"tolerance_far_below_the_detail",
       [] { return CubicPath(100000); },
       End::kRefused,
       "the drawing flattens to more than 10000000 edges",
       {"--tolerance", "0.001"}},
      {"huge_text_used_many_times",
       [] { return HugeTextUsed(200, 100); },
       End::kRefused,
       "the drawing flattens to more than 10000000 edges",
       {}},
      // Once the last of the default reading's hostile drawings: 6 s for 200, out of memory
      // (18 GB) for 1,000.
      {"right_triangles_on_one_base_line_200",
       [] { return StackedRightTriangles(200); },
       End::kConverts,
       nullptr,
       {},
       Reading::kDefault},
      {"right_triangles_on_one_base_line_1000",
       [] { return StackedRightTriangles(1000); },
       End::kConverts,
       nullptr,
       {},
       Reading::kDefault},
      {"right_triangles_on_one_base_line_1000_full",
       [] { return StackedRightTriangles(1000); },
       End::kConverts,
       nullptr,
       {}},
      // Their slanted sides cross 64 M times: 3.5 GB of the clipping library's list of
      // crossings, for a 560 kB file; refused before the library starts.
      {"right_triangles_crossing_too_often",
       [] { return StackedRightTriangles(16000); },
       End::kRefused,
       "edges cross each other more than 50000000 times in one cut",
       {},
       Reading::kDefault},
      {"right_triangles_crossing_too_often_full",
       [] { return StackedRightTriangles(16000); },
       End::kRefused,
       "edges cross each other more than 50000000 times in one cut",
       {}},
      // The mesh cleaning listed every corner of the circle on every long triangle of the
      // rect's cut-out before counting them: 3.2 GB for 8,000 corners, in both readings.
      {"huge_rect_beside_a_fine_circle",
       [] { return HugeRectBesideFineCircle(8000); },
       End::kConverts,
       nullptr,
       {},
       Reading::kDefault},
      {"huge_rect_beside_a_fine_circle_full",
       [] { return HugeRectBesideFineCircle(8000); },
       End::kConverts,
       nullptr,
       {}},
      // Refused once, at 260 and more, when the edges piled up whichever way they were swept.
      {"right_triangles_along_every_direction",
       [] { return StackedRightTrianglesAlongEveryDirection(300); },
       End::kConverts,
       nullptr,
       {},
       Reading::kDefault},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    const std::string input = directory.path() + "/" + c.name + ".svg";
    const std::string output = directory.path() + "/" + c.name + ".ldr";
    WriteFile(input, c.drawing());
    std::vector<std::string> arguments;
    if (c.reading == Reading::kFull) arguments.push_back("--full-svg");
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(input);
    const RunResult run = RunProgram(KORVANE_BINARY, arguments, Bounds());
    ASSERT_LT(run.status, 128) << "ended with signal " << run.status - 128;
    if (c.end == End::kConverts) {
      EXPECT_EQ(run.status, 0) << run.standardError;
      EXPECT_EQ(CheckedMesh(output), "");
      // What was skipped may be said, a line each, never more.
      std::size_t start = 0;
      while (start < run.standardError.size()) {
        EXPECT_EQ(run.standardError.compare(start, 9 + input.size(), "Korvane: " + input), 0)
            << run.standardError;
        start = run.standardError.find('\n', start) + 1;
        if (start == 0) break;
      }
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.standardError.rfind("Korvane: " + input + ": " + c.refusal, 0), 0u)
          << run.standardError;
      EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
      EXPECT_FALSE(FileExists(output));
    }
    EXPECT_EQ(ListDirectory(directory.path()).size(), c.end == End::kConverts ? 2u : 1u)
        << "a temporary file was left behind";
  }
}

// A file the reading refuses stops neither the files after it nor the status they earn.
TEST(FullSvgHostileInput, TheFilesAfterARefusedOneStillConvert) {
  TemporaryDirectory directory;
  const std::string refused = directory.path() + "/tree.svg";
  const std::string chain = directory.path() + "/chain.svg";
  WriteFile(refused, UseTree(10, 7, 1));
  WriteFile(chain, UseChain(7000));
  const RunResult run = RunProgram(KORVANE_BINARY, {"--full-svg", refused, chain}, Bounds());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
  EXPECT_EQ(CheckedMesh(directory.path() + "/chain.ldr"), "");
  EXPECT_EQ(ListDirectory(directory.path()),
            (std::vector<std::string>{"chain.ldr", "chain.svg", "tree.svg"}));
}

}  // namespace
}  // namespace korvane::test
