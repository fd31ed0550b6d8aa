// --part end to end: the header a parts library wants, where its description and name come
// from, the .dat file it goes to, and header texts that would break out of their line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace korvane::test {
namespace {

// A title laid out over lines in the markup; it must come out as one line.
constexpr char kTitled[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><title>\n  A  red\n"
    " square </title><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"red\"/></svg>";
// The same square as kTitled without its title element, so a part made from it falls back to the
// drawing's file name, "0 drawing.svg", for its first line.
constexpr char kUntitled[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect x=\"0\" "
    "y=\"0\" width=\"10\" height=\"10\" fill=\"red\"/></svg>";

// One run of the converter and the start of the mesh it must give. The options go on the command
// line ahead of the drawing's name.
struct PartCase {
  const char* name;
  const char* drawing;
  std::vector<std::string> options;
  // Where the mesh is read from: a file in the directory, or "-" for standard output.
  const char* output;
  // Only the lines that vary between cases, each with its CRLF; the test itself appends the BFC
  // line and the start of the first triangle.
  const char* header;
};

// The title "\n  A  red\n square " must come out as "A red square": runs of white space become one
// space and the ends are trimmed. The Name line follows the output, tile.dat for "-o tile.dat",
// and with standard output, which has no name, it is drawing.dat after the input.
TEST(PartFile, TheHeaderComesInTheLibrarysOrderBeforeTheTriangles) {
  const PartCase cases[] = {
      {"title element",
       kTitled,
       {"--part"},
       "drawing.dat",
       "0 A red square\r\n0 Name: drawing.dat\r\n0 !LDRAW_ORG Unofficial_Part\r\n"},
      {"file name",
       kUntitled,
       {"--part"},
       "drawing.dat",
       "0 drawing.svg\r\n0 Name: drawing.dat\r\n0 !LDRAW_ORG Unofficial_Part\r\n"},
      {"every text given",
       kTitled,
       {"--part", "--title", "Red tile", "--author=A. Person", "--licence", "CC BY 4.0"},
       "drawing.dat",
       "0 Red tile\r\n0 Name: drawing.dat\r\n0 Author: A. Person\r\n"
       "0 !LDRAW_ORG Unofficial_Part\r\n0 !LICENSE CC BY 4.0\r\n"},
      {"full reading",
       kTitled,
       {"--part", "--full-svg"},
       "drawing.dat",
       "0 A red square\r\n0 Name: drawing.dat\r\n0 !LDRAW_ORG Unofficial_Part\r\n"},
      {"named output",
       kUntitled,
       {"--part", "-o", "tile.dat"},
       "tile.dat",
       "0 drawing.svg\r\n0 Name: tile.dat\r\n0 !LDRAW_ORG Unofficial_Part\r\n"},
      {"standard output",
       kUntitled,
       {"--part", "-o", "-"},
       "-",
       "0 drawing.svg\r\n0 Name: drawing.dat\r\n0 !LDRAW_ORG Unofficial_Part\r\n"},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so a file left by an earlier case cannot satisfy or spoil the
    // checks below.
    TemporaryDirectory directory;
    WriteFile(directory.path() + "/drawing.svg", c.drawing);
    std::vector<std::string> arguments = c.options;
    arguments.push_back("drawing.svg");
    const RunResult run = RunKorvane(arguments, directory.path());
    ASSERT_EQ(run.status, 0) << run.standardError;
    // The std::string makes this a comparison of text; two char pointers would compare addresses.
    const std::string mesh = std::string(c.output) == "-"
                                 ? run.standardOutput
                                 : ReadFile(directory.path() + "/" + c.output);
    // Ending in "3 " pins the first triangle directly after the BFC line, so an extra header line
    // anywhere before it fails the case.
    const std::string expected = std::string(c.header) + "0 BFC CERTIFY CCW\r\n3 ";
    EXPECT_EQ(mesh.substr(0, expected.size()), expected);
    // A part goes to a .dat file or to the output named, and must not leave the ordinary .ldr
    // beside it.
    EXPECT_FALSE(FileExists(directory.path() + "/drawing.ldr"));
  }
}

// A line break or a tab in a header text is refused, and an empty text too. The last case has a
// good title but no --part, so it is refused for having no header to go in. Values are given both
// as a separate word and after "=".
TEST(PartFile, HeaderTextsOutsideAPartOrOverSeveralLinesAreUsageErrors) {
  const struct {
    std::vector<std::string> options;
    const char* diagnostic;
  } cases[] = {
      {{"--part", "--title", "two\nlines"}, "Korvane: --title: needs a text of one line"},
      {{"--part", "--author=tab\there"}, "Korvane: --author: needs a text of one line"},
      {{"--part", "--licence", ""}, "Korvane: --licence: needs a text"},
      {{"--title", "Tile"}, "Korvane: --title: only a part (--part) has a header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diagnostic);
    TemporaryDirectory directory;
    // The drawing is a good one, so a failure here comes from the options alone.
    WriteFile(directory.path() + "/drawing.svg", kUntitled);
    std::vector<std::string> arguments = c.options;
    arguments.push_back("drawing.svg");
    const RunResult run = RunKorvane(arguments, directory.path());
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, since the usage text follows the diagnostic in the same output.
    EXPECT_EQ(run.standardError.rfind(c.diagnostic, 0), 0u) << run.standardError;
    EXPECT_NE(run.standardError.find("Usage: "), std::string::npos);
    EXPECT_FALSE(FileExists(directory.path() + "/drawing.dat"));
  }
}

}  // namespace
}  // namespace korvane::test
