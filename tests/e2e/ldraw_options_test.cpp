// The LDraw-native options end to end: --colours with the user's palette and --bfc, each alone
// and together, on a real drawing; and a palette that cannot serve stops the run before any work.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

namespace korvane::test {
namespace {

// The drawing behind the colour table of the palette test: a different drawing here needs a new
// table there, since a fill missing from it fails the test.
constexpr char kFlag[] = "flag-icons/4x3-gh.svg";
// Planted as the output before runs that must fail; finding it unchanged afterwards shows the run
// never replaced it.
constexpr char kOldOutput[] = "3 16 0 0 0 1 0 0 0 1 0\r\n";
constexpr char kCertificationLine[] = "0 BFC CERTIFY CCW\r\n";

// Splits at the line feed only, so a line written with CR LF keeps its carriage return. The final
// line end adds no empty line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Counts from 0: in "3 0x2CE1126 0 0 0" field 1 is the colour, "0x2CE1126". An index past the end
// gives the last word again, not an empty string, because a failed read leaves the field as it
// was.
std::string Field(const std::string& line, std::size_t index) {
  std::istringstream stream(line);
  std::string field;
  for (std::size_t i = 0; i <= index; ++i) stream >> field;
  return field;
}

// Cuts out the second word with the space before it: "3 2 0 0 0" becomes "3 0 0 0". The line needs
// at least two spaces; with fewer, substr throws.
std::string WithoutColour(const std::string& line) {
  const std::size_t first = line.find(' ');
  return line.substr(0, first) + line.substr(line.find(' ', first + 1));
}

struct FlagRun {
  RunResult result;
  std::string mesh;
};

// Each call works in a directory of its own, so runs with different options cannot see each
// other's output. The mesh is copied into the result because that directory is local to the call.
FlagRun ConvertFlag(const std::vector<std::string>& options) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/flag.svg",
            ReadFile(KORVANE_SOURCE_DIR "/tests/corpus/" + std::string(kFlag)));
  std::vector<std::string> arguments = options;
  arguments.push_back("flag.svg");
  FlagRun run{RunKorvane(arguments, directory.path()), ""};
  // A run that wrote no file leaves the mesh empty, and the caller's own checks then fail.
  if (FileExists(directory.path() + "/flag.ldr"))
    run.mesh = ReadFile(directory.path() + "/flag.ldr");
  return run;
}

TEST(LDrawOptions, ThePaletteGivesEachFillItsNearestNumberedColourAndKeepsEveryTriangle) {
  const std::string palette = FixturePath("colour/palette.ldr");
  const FlagRun direct = ConvertFlag({});
  const FlagRun numbered = ConvertFlag({"--colours", palette});
  ASSERT_EQ(numbered.result.status, 0) << numbered.result.standardError;
  // The fixture's unreadable lines are named and passed over.
  EXPECT_EQ(numbered.result.standardError,
            "Korvane: " + palette + ":32: unreadable CODE 'x4'\n" + "Korvane: " + palette +
                ":33: unreadable VALUE '#12345'\n" + "Korvane: " + palette +
                ":34: a !COLOUR line needs a CODE and a VALUE\n" + "Korvane: " + palette +
                ":35: code 1 is defined on line 9 already\n");
  // Ghana's green, gold, red and the black star (written #000001, nearest Black).
  const std::map<std::string, std::string> expected = {
      {"0x2006B3F", "2"}, {"0x2FCD116", "14"}, {"0x2CE1126", "4"}, {"0x2000001", "0"}};
  const std::vector<std::string> before = Lines(direct.mesh), after = Lines(numbered.mesh);
  // Equal sizes must hold before the loop, which uses one index for both meshes.
  ASSERT_EQ(after.size(), before.size());
  ASSERT_FALSE(after.empty());
  for (std::size_t index = 0; index < after.size(); ++index) {
    // Stops at a colour outside the table, where at() below would throw.
    ASSERT_EQ(expected.count(Field(before[index], 1)), 1u) << before[index];
    EXPECT_EQ(Field(after[index], 1), expected.at(Field(before[index], 1)));
    // Compares the coordinates as text, so a palette may change neither a digit nor the order of
    // the triangles.
    EXPECT_EQ(WithoutColour(after[index]), WithoutColour(before[index]));
  }
}

TEST(LDrawOptions, CertifiedWindingOpensTheFileAndCombinesWithThePalette) {
  const FlagRun certified = ConvertFlag({"--bfc"});
  ASSERT_EQ(certified.result.status, 0) << certified.result.standardError;
  EXPECT_EQ(certified.mesh.rfind(kCertificationLine, 0), 0u);
  // Exactly one line more: the certification adds itself and no triangle.
  EXPECT_EQ(Lines(certified.mesh).size(), Lines(ConvertFlag({}).mesh).size() + 1);

  // Passes the palette joined with an equals sign; the palette test above passes it as a separate
  // argument.
  const FlagRun both = ConvertFlag({"--bfc", "--colours=" + FixturePath("colour/palette.ldr")});
  ASSERT_EQ(both.result.status, 0);
  EXPECT_EQ(both.mesh.rfind(kCertificationLine, 0), 0u);
  EXPECT_EQ(Field(Lines(both.mesh)[1], 1), "2");

  TemporaryDirectory directory;
  WriteFile(directory.path() + "/flag.svg",
            "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>");
  // The certification must also head a mesh sent to standard output.
  const RunResult toStandardOutput = RunKorvane({"--bfc", "-o", "-", "flag.svg"}, directory.path());
  EXPECT_EQ(toStandardOutput.standardOutput.rfind(kCertificationLine, 0), 0u);
}

TEST(LDrawOptions, APaletteThatCannotServeFailsInOneLineBeforeAnyWork) {
  TemporaryDirectory directory;
  const std::string& path = directory.path();
  // A drawing that converts in other tests, so the palette is what stops these runs.
  WriteFile(path + "/drawing.svg",
            "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>");
  WriteFile(path + "/drawing.ldr", kOldOutput);
  WriteFile(path + "/empty.ldr", "0 no colours here\r\n");
  // Each line is unusable for a different reason: code 16, an ALPHA, a material, and a VALUE that
  // is no hex colour.
  WriteFile(path + "/unusable.ldr",
            "0 !COLOUR Main_Colour CODE 16 VALUE #FFFF80 EDGE #333333\r\n"
            "0 !COLOUR Trans_Red CODE 36 VALUE #C91A09 EDGE #880000 ALPHA 128\r\n"
            "0 !COLOUR Chrome_Gold CODE 334 VALUE #DFC176 EDGE #B3B3B3 CHROME\r\n"
            "0 !COLOUR Broken CODE 4 VALUE red\r\n");
  ASSERT_EQ(mkdir((path + "/folder").c_str(), 0755), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"missing.ldr", "Korvane: missing.ldr: cannot open: No such file or directory\n"},
      {"folder", "Korvane: folder: cannot read: Is a directory\n"},
      {"empty.ldr", "Korvane: empty.ldr: no colour defined (no readable 0 !COLOUR line)\n"},
      {"unusable.ldr",
       "Korvane: unusable.ldr: no opaque solid colour to choose from (every colour has ALPHA, "
       "LUMINANCE or a material, or is code 16 or 24)\n"},
  };
  for (const auto& [palette, message] : cases) {
    const RunResult result = RunKorvane({"--colours", palette, "drawing.svg"}, path);
    EXPECT_EQ(result.status, 1) << palette;
    // The whole text is compared, so the unreadable VALUE in unusable.ldr must not add a second
    // line.
    EXPECT_EQ(result.standardError, message);
    EXPECT_EQ(ReadFile(path + "/drawing.ldr"), kOldOutput) << palette;
  }
  // Checked once after all four runs: a temporary file or extra output left by any of them would
  // lengthen the list.
  EXPECT_EQ(ListDirectory(path), (std::vector<std::string>{"drawing.ldr", "drawing.svg",
                                                           "empty.ldr", "folder", "unusable.ldr"}));
}

}  // namespace
}  // namespace korvane::test
