// The full reading through the command line: what it skips and approximates is said in one
// line each, and strokes far wider than the drawing or dashes far shorter than the tolerance
// end the run as quickly as plain shapes do.
#include <gtest/gtest.h>

#include <string>

#include "support/files.h"

namespace korvane::test {
namespace {

TEST(FullSvgRun, SkippedAndApproximatedElementsAreSaidAndTheHostileStrokesEndTheRun) {
  TemporaryDirectory directory;
  const std::string svg = directory.path() + "/drawing.svg";
  // Six shape elements, of which only the image is skipped. The rects leave out x or y, which the
  // full reading takes as 0. The dashed path's first line alone is about 141 units long, so dashes
  // and gaps of 1e-9 would cut it into some 7e10 dashes.
  WriteFile(svg,
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
            "<rect width='50' height='50' fill='red' fill-opacity='0.5'/>"
            "<rect x='50' width='50' height='50' fill='rgba(0,0,255,0.5)'/>"
            "<image href='a.png' width='10' height='10'/>"
            "<path d='M0 0L100 100' stroke='blue' stroke-width='1e9'/>"
            "<path d='M0 0L100 100C0 50 50 0 10 10' stroke='blue' stroke-dasharray='1e-9 1e-9'/>"
            "<circle cx='50' cy='50' r='40' stroke='#000' stroke-width='1e12' fill='none'/>"
            "</svg>");
  const RunResult result = RunKorvane({"--full-svg", svg});
  // Skipping or approximating an element is reported but does not fail the run.
  EXPECT_EQ(result.status, 0);
  // The whole text is compared, so the order counts too: skipped elements first, then
  // approximations. The two translucent areas are the rects, one by fill-opacity and one by
  // rgba(), with no background given to mix them with.
  EXPECT_EQ(result.standardError,
            "Korvane: " + svg +
                ": 1 of 6 shape elements skipped (1 image elements (trace images "
                "as paths))\nKorvane: " +
                svg +
                ": drawn approximately (1 dashed strokes drawn solid (too many dashes), 2 "
                "translucent areas over nothing drawn opaque)\n");
  EXPECT_FALSE(ReadFile(directory.path() + "/drawing.ldr").empty());
}

// Over the background a translucent square is one more colour, with nothing to say about it.
TEST(FullSvgRun, TheBackgroundIsWhatTranslucencyIsCompositedOver) {
  TemporaryDirectory directory;
  const std::string svg = directory.path() + "/shadow.svg";
  WriteFile(svg,
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
            "<rect width='10' height='10' fill='red' opacity='0.5'/></svg>");
  const RunResult result = RunKorvane({"--full-svg", "--background", "rgb(255 255 255)", svg});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.standardError, "");
  const std::string mesh = ReadFile(directory.path() + "/shadow.ldr");
  // Half red over white gives 255 for red and 127.5, rounded up to 0x80, for green and blue. The
  // leading 3 marks an LDraw triangle and 0x2 a direct colour.
  EXPECT_NE(mesh.find("3 0x2FF8080 "), std::string::npos) << mesh;
  // Pure red would mean the opacity was dropped instead of mixed with the background.
  EXPECT_EQ(mesh.find("3 0x2FF0000 "), std::string::npos) << mesh;
}

TEST(FullSvgRun, RunawayUseFanOutFailsWithItsReasonAndNoOutput) {
  TemporaryDirectory directory;
  const std::string svg = directory.path() + "/bomb.svg";
  std::string content =
      "<svg xmlns='http://www.w3.org/2000/svg'><defs><rect id='l0' width='1' height='1'/>";
  // Each group uses the one below it ten times, so level n stands for 10^n rects: level 6 already
  // reaches a million and level 10 asks for 10^10, from about a hundred use elements. No group
  // refers to itself, so this tests the size of the expansion, not a cycle.
  for (int level = 1; level <= 10; ++level) {
    content += "<g id='l" + std::to_string(level) + "'>";
    for (int copy = 0; copy < 10; ++copy)
      content += "<use href='#l" + std::to_string(level - 1) + "'/>";
    content += "</g>";
  }
  // Content of defs is not drawn by itself; this last use sets off the expansion.
  WriteFile(svg, content + "</defs><use href='#l10'/></svg>");
  const RunResult result = RunKorvane({"--full-svg", svg});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardError,
            "Korvane: " + svg +
                ": use elements expand the drawing to more than 1000000 elements beyond its own "
                "(--max-use-elements raises the bound)\n");
  EXPECT_FALSE(FileExists(directory.path() + "/bomb.ldr"));
}

}  // namespace
}  // namespace korvane::test
