// Runs the built Korvane on small drawings and compares the whole output with reviewed files.
// To renew a golden after a deliberate change, run Korvane on the fixture in tests/fixtures/svg
// (it writes the .ldr beside it) and look at the drawing again before committing it.
#include <gtest/gtest.h>

#include <string>

#include "support/files.h"

namespace korvane::test {
namespace {

struct Conversion {
  RunResult run;
  bool wroteOutput = false;
  std::string output;
};

// Converts a copy of the fixture in a fresh directory, so nothing is written into the tree.
Conversion ConvertFixture(const std::string& name) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/" + name + ".svg";
  WriteFile(input, ReadFile(FixturePath("svg/" + name + ".svg")));
  Conversion conversion;
  conversion.run = RunKorvane({input});
  const std::string output = directory.path() + "/" + name + ".ldr";
  conversion.wroteOutput = FileExists(output);
  if (conversion.wroteOutput) conversion.output = ReadFile(output);
  return conversion;
}

TEST(SvgConversion, WritesTheReviewedTrianglesOfEachDrawing) {
  const char* drawings[] = {"painter_order", "basic_shapes", "path_letters", "walk"};
  for (const char* name : drawings) {
    SCOPED_TRACE(name);
    const Conversion conversion = ConvertFixture(name);
    EXPECT_EQ(conversion.run.status, 0);
    EXPECT_EQ(conversion.run.standardOutput, "");
    EXPECT_EQ(conversion.run.standardError, "");
    ASSERT_TRUE(conversion.wroteOutput);
    EXPECT_EQ(conversion.output, ReadFile(FixturePath(std::string("svg/") + name + ".ldr")));
  }
}

TEST(SvgConversion, ShapesWithoutAreaStillConvertToAnEmptyFile) {
  const Conversion conversion = ConvertFixture("only_degenerate");
  EXPECT_EQ(conversion.run.status, 0);
  EXPECT_EQ(conversion.run.standardError, "");
  ASSERT_TRUE(conversion.wroteOutput);
  EXPECT_EQ(conversion.output, "");
}

TEST(SvgConversion, FailsWithTheReasonsWhenNoElementIsAShape) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/no_shape.svg";
  WriteFile(input, ReadFile(FixturePath("svg/no_shape.svg")));
  const RunResult run = RunKorvane({input});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError,
            "Korvane: " + input +
                ": no shape found (1 path elements with unreadable path data, 1 rect elements "
                "without x, y, width or height)\n");
  EXPECT_FALSE(FileExists(directory.path() + "/no_shape.ldr"));
}

}  // namespace
}  // namespace korvane::test
