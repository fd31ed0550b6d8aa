/*
 * Checks the LDraw preview from the bottom up: reading one line, reading a whole text, choosing a
 * fill, framing, drawing the SVG, and finally the whole program. The lower tests hand literal
 * values straight to those functions. The program tests go through RunWith, which builds an
 * argument list, calls RunPreview in this process and returns its status and the text of both
 * streams. Where files matter, a test works in a temporary directory and compares its listing as
 * well as file contents, so that a stray output shows up. Several tests pin diagnostics word for
 * word, so rewording a message means changing the expectation here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/diagnostic_text.h"
#include "preview/ldraw_reading.h"
#include "preview/preview_picture.h"
#include "preview/preview_run.h"
#include "support/files.h"

namespace korvane {
namespace {

// One row of the table below. The colour is compared only when the kind is kTriangle; the 0 in the
// other rows is a filler that is not looked at.
struct LineCase {
  const char* line;
  LineKind kind;
  std::int64_t colour;      // for triangles
  // Matched as a prefix, so a row can pin just the beginning of a message and leave its tail free.
  const char* reasonStart;  // for unreadable lines
};

// The kind tells what a line yields, not its type number: a well-formed type 4 line also gives
// kTriangle, because it is read as triangles. Field counts are exact, so 10 or 12 fields on a type
// 3 line are refused just as a bad number is.
TEST(ReadLDrawLine, ReadsTrianglesSkipsCommentsAndExplainsTheRest) {
  const LineCase cases[] = {
      {"3 0x2FF0000 0 0 0 10 0 0 10 5.5 0", LineKind::kTriangle, 0x2FF0000, ""},
      {"3 0x2ff8000 0 0 0 10 0 0 10 5.5 0", LineKind::kTriangle, 0x2FF8000, ""},
      {"3 16 0 0 0 10 0 0 10 5.5 0", LineKind::kTriangle, 16, ""},
      {"3 -1 0 0 0 10 0 0 10 5.5 0", LineKind::kTriangle, -1, ""},
      {"3 0x7FFFFFFF 0 0 0 10 0 0 10 5.5 0", LineKind::kTriangle, 0x7FFFFFFF, ""},
      {"  3\t4  0 0 0\t10 0 0 10 5.5 0  \r", LineKind::kTriangle, 4, ""},
      {"", LineKind::kSkipped, 0, ""},
      {" \t\r", LineKind::kSkipped, 0, ""},
      {"0", LineKind::kSkipped, 0, ""},
      {"0 Name: flag.ldr", LineKind::kSkipped, 0, ""},
      {"0 3 16 not a triangle", LineKind::kSkipped, 0, ""},
      {"3 16 0 0 0 10 0 0 10 5.5", LineKind::kUnreadable, 0, "a triangle line has 11 fields"},
      {"3 16 0 0 0 10 0 0 10 5.5 0 0", LineKind::kUnreadable, 0, "a triangle line has 11"},
      {"3 red 0 0 0 10 0 0 10 5.5 0", LineKind::kUnreadable, 0, "unreadable colour 'red'"},
      {"3 0x 0 0 0 10 0 0 10 5.5 0", LineKind::kUnreadable, 0, "unreadable colour '0x'"},
      {"3 #FF0000 0 0 0 10 0 0 10 5.5 0", LineKind::kUnreadable, 0, "unreadable colour"},
      {"3 16 0 0 0 10 0 0 10 5,5 0", LineKind::kUnreadable, 0, "unreadable coordinate '5,5'"},
      {"3 16 0 0 0 nan 0 0 10 5.5 0", LineKind::kUnreadable, 0, "unreadable coordinate 'nan'"},
      {"3 16 0 0 0 10 0 0 10 1e999 0", LineKind::kUnreadable, 0, "unreadable coordinate"},
      {"2 24 0 0 0 10 0 0", LineKind::kUnreadable, 0, "line type 2 is not drawn"},
      {"4 16 0 0 0 10 0 0 10 10 0 0 10 0", LineKind::kTriangle, 16, ""},
      {"4 16 0 0 0 10 0 0 10 10 0", LineKind::kUnreadable, 0, "a quadrilateral line has 14 fields"},
      {"5 24 0 0 0 10 0 0 0 1 0 1 1 0", LineKind::kUnreadable, 0, "line type 5 is not drawn"},
      {"triangle 16 0 0 0", LineKind::kUnreadable, 0, "unknown line type 'triangle'"},
      {"33 16 0 0 0 10 0 0 10 5.5 0", LineKind::kUnreadable, 0, "unknown line type '33'"},
  };
  for (const LineCase& test : cases) {
    // Fresh for each row: ReadLDrawLine fills a vector the caller owns, so a shared one would
    // carry triangles from one row into the emptiness check of the next.
    std::vector<PreviewTriangle> triangles;
    std::string reason;
    EXPECT_EQ(ReadLDrawLine(test.line, triangles, reason), test.kind) << test.line;
    if (test.kind == LineKind::kTriangle) {
      // ASSERT rather than EXPECT, because the next line indexes element 0. A failure here ends
      // the whole test, so the remaining rows are not tried.
      ASSERT_FALSE(triangles.empty()) << test.line;
      EXPECT_EQ(triangles[0].colour, test.colour) << test.line;
    } else {
      // A refused line must add nothing, even if it fails late. In the row with '5,5' the bad
      // field is the tenth of eleven, after the colour and seven good coordinates.
      EXPECT_TRUE(triangles.empty()) << test.line;
    }
    // With a start position of 0, rfind can match only at the very beginning and gives npos
    // otherwise, which makes this a prefix test.
    EXPECT_EQ(reason.rfind(test.reasonStart, 0), 0u) << test.line << " gave " << reason;
  }
}

TEST(ReadLDrawLine, TakesXAndYOfEachCornerInTheWritersNumberForms) {
  std::vector<PreviewTriangle> triangles;
  std::string reason;
  // Covers exponents padded to three digits, such as e+006 and e-005. The z values 7, 8 and 9
  // differ from all the x and y values, so a reader that picked the wrong field of a corner would
  // fail the comparisons below.
  ASSERT_EQ(ReadLDrawLine("3 0x2000000 1.23457e+006 3e-005 7 -0.28999 2 8 12345.7 -4 9", triangles,
                          reason),
            LineKind::kTriangle);
  ASSERT_EQ(triangles.size(), 1u);
  EXPECT_EQ(triangles[0].corners[0], (PointD{1.23457e6, 3e-5}));
  EXPECT_EQ(triangles[0].corners[1], (PointD{-0.28999, 2}));
  EXPECT_EQ(triangles[0].corners[2], (PointD{12345.7, -4}));
}

TEST(ReadLDrawLine, DrawsAQuadrilateralAsTheTwoTrianglesLDrawDrawsItAs) {
  std::vector<PreviewTriangle> triangles;
  std::string reason;
  // The first 4 is the line type and the second the colour. With corners A(0,0), B(0,1), C(1,1)
  // and D(1,0), the expected split is A B C and then C D A: both triangles share the diagonal AC
  // and keep the turning direction of the quadrilateral.
  ASSERT_EQ(ReadLDrawLine("4 4 0 0 0 0 1 0 1 1 0 1 0 0", triangles, reason), LineKind::kTriangle);
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_EQ(triangles[0].corners, (std::array<PointD, 3>{{{0, 0}, {0, 1}, {1, 1}}}));
  EXPECT_EQ(triangles[1].corners, (std::array<PointD, 3>{{{1, 1}, {1, 0}, {0, 0}}}));
  EXPECT_EQ(triangles[1].colour, 4);
}

TEST(ReadLDrawTriangles, NumbersLinesAcrossMixedLineEnds) {
  const std::string text =
      "\xEF\xBB\xBF"
      "0 a comment\r\n"
      "3 0x2FF0000 0 0 0 10 0 0 10 10 0\r\n"
      "\r\n"
      "3 16 0 0 0 10 0 0\n"
      "\n"
      "3 0x200FF00 0 0 0 10 10 0 0 10 0\n"
      "1 16 0 0 0 1 0 0 0 1 0 0 0 1 part.dat\r\n"
      "3 0x20000FF 0 0 0 1 0 0 0 1 0";  // no line end after the last line
  const LDrawTriangles read = ReadLDrawTriangles(text);
  ASSERT_EQ(read.triangles.size(), 3u);
  EXPECT_EQ(read.triangles[0].colour, 0x2FF0000);
  EXPECT_EQ(read.triangles[1].colour, 0x200FF00);
  EXPECT_EQ(read.triangles[2].colour, 0x20000FF);
  ASSERT_EQ(read.unreadableLines.size(), 2u);
  EXPECT_EQ(read.unreadableLines[0].lineNumber, 4u);
  EXPECT_EQ(read.unreadableLines[1].lineNumber, 7u);
}

TEST(FillOf, GivesDirectColoursTheirOwnAndEveryOtherCodeTheGrey) {
  // Direct colours run from 0x2000000 to 0x2FFFFFF, with the low 24 bits as RGB. Both ends are
  // tried together with their outer neighbours, 0x1FFFFFF and 0x3000000, which must fall back to
  // grey.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0x2FF0000, "#FF0000"}, {0x2000000, "#000000"},    {0x2FFFFFF, "#FFFFFF"},
      {0x2ABCDEF, "#ABCDEF"}, {0x1FFFFFF, kNeutralGrey}, {0x3000000, kNeutralGrey},
      {16, kNeutralGrey},     {0, kNeutralGrey},         {-1, kNeutralGrey},
  };
  for (const auto& [colour, expected] : cases) EXPECT_EQ(FillOf(colour), expected) << colour;
}

// The default colour is a direct one, for tests that look only at geometry.
PreviewTriangle Triangle(PointD a, PointD b, PointD c, std::int64_t colour = 0x2FF0000) {
  return {{a, b, c}, colour};
}

TEST(FrameTriangles, AddsAMarginToTheBoundingBoxEvenWithoutArea) {
  // Together the triangles span x from -20 to 100 and y from 0 to 60. The margin of 2.4 is 2% of
  // the width of 120, the longer side here, and it is added on all four sides, so each dimension
  // grows by 4.8.
  const PreviewFrame box = FrameTriangles(
      {Triangle({0, 0}, {100, 0}, {100, 50}), Triangle({-20, 10}, {0, 60}, {10, 10})});
  EXPECT_DOUBLE_EQ(box.x, -20 - 2.4);
  EXPECT_DOUBLE_EQ(box.y, 0 - 2.4);
  EXPECT_DOUBLE_EQ(box.width, 120 + 4.8);
  EXPECT_DOUBLE_EQ(box.height, 60 + 4.8);

  // All corners coincide, so a margin taken purely as a share of the size would be 0 and leave a
  // frame without area. The frame must still have a positive size and start left of the point.
  const PreviewFrame point = FrameTriangles({Triangle({5, 5}, {5, 5}, {5, 5})});
  EXPECT_GT(point.width, 0);
  EXPECT_GT(point.height, 0);
  EXPECT_LT(point.x, 5);
  EXPECT_TRUE(IsDrawable(point));
  // The span from -1e308 to 1e308 is 2e308, beyond the largest double of about 1.8e308, so the
  // width overflows although each coordinate is finite. IsDrawable has to turn such a frame down.
  EXPECT_FALSE(IsDrawable(FrameTriangles({Triangle({-1e308, 0}, {1e308, 0}, {0, 1})})));
}

TEST(DrawPreview, FillsEveryTriangleInOrderWithAHairlineAroundIt) {
  // Order matters, since SVG paints later polygons over earlier ones. The third triangle lies
  // within the bounds of the first two, so it leaves the frame alone and serves to try small and
  // fractional numbers.
  const std::vector<PreviewTriangle> triangles = {
      Triangle({0, 0}, {150, 0}, {150, 100}, 0x2C91A09),
      Triangle({0, 0}, {150, 100}, {0, 100}, 16),
      Triangle({0.1, 0.2}, {1e-7, 3}, {2, 4.5}, 0x2F2CD37),
  };
  TiXmlDocument document;
  document.Parse(DrawPreview(triangles).c_str());
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  const TiXmlElement* svg = document.FirstChildElement("svg");
  ASSERT_NE(svg, nullptr);
  // The bounds are 150 by 100, so the margin is 3 (2% of 150): the box starts at -3 -3 and
  // measures 156 by 106.
  EXPECT_STREQ(svg->Attribute("viewBox"), "-3 -3 156 106");
  EXPECT_STREQ(svg->Attribute("width"), "800");
  const TiXmlElement* group = svg->FirstChildElement("g");
  ASSERT_NE(group, nullptr);
  // Polygons inherit these attributes from the group, so setting them once here outlines all of
  // them.
  EXPECT_NE(group->Attribute("stroke"), nullptr);
  EXPECT_NE(group->Attribute("stroke-width"), nullptr);
  std::vector<std::string> fills, points;
  for (const TiXmlElement* polygon = group->FirstChildElement("polygon"); polygon;
       polygon = polygon->NextSiblingElement("polygon")) {
    fills.push_back(polygon->Attribute("fill"));
    points.push_back(polygon->Attribute("points"));
  }
  EXPECT_EQ(fills, (std::vector<std::string>{"#C91A09", kNeutralGrey, "#F2CD37"}));
  // Pins the number format too: whole numbers carry no decimal point, and 1e-7 comes out as 1e-07.
  EXPECT_EQ(points, (std::vector<std::string>{"0,0 150,0 150,100", "0,0 150,100 0,100",
                                              "0.1,0.2 1e-07,3 2,4.5"}));
}

// Runs the preview in this process with its two streams caught in files.
struct PreviewRun {
  // Starts at a value that no test expects; the tests look for 0 or 1.
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// Takes over the stream: it is closed on return and must not be used again, and closing a tmpfile
// also deletes it. The rewind is needed because the program has just written and the position is
// at the end.
std::string Drain(std::FILE* stream) {
  std::string text;
  std::rewind(stream);
  // The character is held as an int so that a byte of 0xFF stays distinct from EOF.
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  std::fclose(stream);
  return text;
}

// Takes the arguments by value because the program name has to be put in front, where argv[0] is
// expected.
PreviewRun RunWith(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "KorvanePreview");
  std::vector<const char*> argv;
  // These pointers lead into the strings of arguments, so that vector must not be changed between
  // here and the end of RunPreview.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::FILE* output = std::tmpfile();
  std::FILE* diagnostics = std::tmpfile();
  PreviewRun run;
  run.status = RunPreview(static_cast<int>(argv.size()), argv.data(), output, diagnostics);
  run.standardOutput = Drain(output);
  run.standardError = Drain(diagnostics);
  return run;
}

constexpr char kTwoTriangles[] =
    "3 0x2FF0000 0 0 0 10 0 0 10 10 0\r\n"
    "3 bad 0 0 0 10 0 0 10 10 0\r\n"
    "3 16 0 0 0 10 10 0 0 10 0\r\n";

constexpr char kCleanTriangle[] = "3 0x2FF0000 0 0 0 10 0 0 10 10 0\r\n";

TEST(RunPreview, WritesThePictureBesideTheFileAndReportsUnreadableLines) {
  test::TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.ldr";
  test::WriteFile(input, kTwoTriangles);
  const PreviewRun run = RunWith({input});
  // An unreadable line is reported but does not make the run fail as long as a triangle was found.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardError, "KorvanePreview: " + input + ":2: unreadable colour 'bad'\n");
  EXPECT_EQ(test::ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "drawing.preview.svg"}));
  // Compared with the result of the drawing function on the same text, so this test covers the
  // path from file to file and leaves the SVG details to the DrawPreview test.
  EXPECT_EQ(test::ReadFile(directory.path() + "/drawing.preview.svg"),
            DrawPreview(ReadLDrawTriangles(kTwoTriangles).triangles));
  EXPECT_EQ(test::ReadFile(input), kTwoTriangles);
}

TEST(RunPreview, WritesToTheNamedPicture) {
  test::TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.ldr";
  test::WriteFile(input, kTwoTriangles);
  test::WriteFile(directory.path() + "/mesh.svg", "old picture");
  EXPECT_EQ(RunWith({input, directory.path() + "/mesh.svg"}).status, 0);
  // A named picture takes the place of the derived one, so no drawing.preview.svg may appear.
  EXPECT_EQ(test::ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "mesh.svg"}));
  EXPECT_NE(test::ReadFile(directory.path() + "/mesh.svg"), "old picture");
}

TEST(RunPreview, FailsWithoutTouchingAnyFile) {
  test::TemporaryDirectory directory;
  const std::string path = directory.path();
  test::WriteFile(path + "/comments.ldr", "0 only a comment\r\n\r\n");
  // Stands at the path derived from comments.ldr, where a run that opened its output before
  // finding out that there is no triangle would destroy it.
  test::WriteFile(path + "/comments.preview.svg", "old picture");
  test::WriteFile(path + "/drawing.ldr", kCleanTriangle);
  // A directory with an ordinary drawing's name, so that reading fails for another reason than a
  // missing file.
  mkdir((path + "/folder.ldr").c_str(), 0755);
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{path + "/comments.ldr"}, "KorvanePreview: " + path + "/comments.ldr: no triangle found\n"},
      {{path + "/missing.ldr"},
       "KorvanePreview: " + path +
           "/missing.ldr: cannot open the file: No such file or directory\n"},
      {{path + "/folder.ldr"},
       "KorvanePreview: " + path + "/folder.ldr: cannot read the file: it is a directory\n"},
      {{path + "/drawing.ldr", path + "/drawing.ldr"},
       "KorvanePreview: " + path + "/drawing.ldr: the picture " + path +
           "/drawing.ldr is the input file itself\n"},
      {{path + "/drawing.ldr", path + "/no/such/folder/mesh.svg"},
       "KorvanePreview: " + path +
           "/no/such/folder/mesh.svg: cannot create the output file: No such file or directory\n"},
  };
  for (const auto& test : cases) {
    const PreviewRun run = RunWith(test.arguments);
    EXPECT_EQ(run.status, 1) << test.message;
    EXPECT_EQ(run.standardError, test.message);
  }
  // Checked once after all the cases, which share the directory: any leftover from any of them
  // would lengthen this list.
  EXPECT_EQ(test::ListDirectory(path),
            (std::vector<std::string>{"comments.ldr", "comments.preview.svg", "drawing.ldr",
                                      "folder.ldr"}));
  EXPECT_EQ(test::ReadFile(path + "/comments.preview.svg"), "old picture");
  EXPECT_EQ(test::ReadFile(path + "/drawing.ldr"), kCleanTriangle);
}

// The picture is replaced through the converter's own code, so it keeps its identity too.
TEST(RunPreview, KeepsThePicturesModeAndLinkAndRefusesAReadOnlyOne) {
  test::TemporaryDirectory directory;
  const std::string path = directory.path();
  test::WriteFile(path + "/drawing.ldr", kCleanTriangle);
  test::WriteFile(path + "/kept.svg", "old picture");
  // Differs from the 0644 that a new file gets under the common umask, so a kept mode can be told
  // from a newly made one.
  chmod((path + "/kept.svg").c_str(), 0600);
  // The target is relative and is resolved from the link's own directory, not from the working
  // directory of the test.
  ASSERT_EQ(symlink("kept.svg", (path + "/link.svg").c_str()), 0);
  EXPECT_EQ(RunWith({path + "/drawing.ldr", path + "/link.svg"}).status, 0);
  struct stat status;
  // lstat looks at the link itself, while stat below follows it. Both are needed: the link must
  // still be a link, and the new picture must have arrived in the file behind it.
  ASSERT_EQ(lstat((path + "/link.svg").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat((path + "/kept.svg").c_str(), &status), 0);
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_NE(test::ReadFile(path + "/kept.svg"), "old picture");

  chmod((path + "/kept.svg").c_str(), 0444);
  const PreviewRun run = RunWith({path + "/drawing.ldr", path + "/kept.svg"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError, "KorvanePreview: " + path + "/kept.svg: the output file " + path +
                                   "/kept.svg is read-only\n");
  EXPECT_EQ(test::ListDirectory(path),
            (std::vector<std::string>{"drawing.ldr", "kept.svg", "link.svg"}));
}

TEST(RunPreview, CutsAndEscapesAnUnreadableFieldSoEachReportIsOneShortLine) {
  test::TemporaryDirectory directory;
  const std::string input = directory.path() + "/noise.ldr";
  test::WriteFile(input, std::string(kCleanTriangle) + std::string(100000, 'x') + "\n" +
                             "3 \x1B]0;title\x07 0 0 0 1 0 0 0 1 0\n");
  const PreviewRun run = RunWith({input});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardError, "KorvanePreview: " + input + ":2: unknown line type '" +
                                   std::string(kMaxQuotedField, 'x') + "...'\n" +
                                   "KorvanePreview: " + input +
                                   ":3: unreadable colour '\\x1B]0;title\\x07'\n");
}

TEST(RunPreview, DrawsNumberedColoursInTheColoursOfTheGivenPalette) {
  test::TemporaryDirectory directory;
  const std::string input = directory.path() + "/numbered.ldr";
  const std::string picture = directory.path() + "/numbered.preview.svg";
  test::WriteFile(input,
                  "0 BFC CERTIFY CCW\r\n3 4 0 0 0 10 0 0 10 10 0\r\n3 36 0 0 0 1 0 0 0 1 0\r\n"
                  "3 9999 0 0 0 2 0 0 0 2 0\r\n3 0x2123456 0 0 0 3 0 0 0 3 0\r\n");
  const std::string palette = test::FixturePath("colour/palette.ldr");
  // Tries both spellings of the option, with the value as a separate argument and joined by an
  // equals sign, once before and once after the input.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--colours", palette, input}, {input, "--colours=" + palette}}) {
    const PreviewRun run = RunWith(arguments);
    EXPECT_EQ(run.status, 0);
    // The fixture's own unreadable lines, as the converter names them.
    EXPECT_EQ(
        run.standardError.rfind("KorvanePreview: " + palette + ":32: unreadable CODE 'x4'\n", 0),
        0u)
        << run.standardError;
    const std::string svg = test::ReadFile(picture);
    // Opaque or not, every colour the palette defines is drawn in its own value.
    for (const char* fill : {"#B40000", "#C91A09", kNeutralGrey, "#123456"})
      EXPECT_NE(svg.find(std::string("fill=\"") + fill + "\""), std::string::npos) << fill;
  }
  // Without a palette the numbered colours are grey, as always.
  EXPECT_EQ(RunWith({input}).status, 0);
  EXPECT_EQ(test::ReadFile(picture).find("#B40000"), std::string::npos);
}

TEST(RunPreview, APaletteThatCannotBeReadFailsBeforeAnyWork) {
  test::TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.ldr";
  test::WriteFile(input, kCleanTriangle);
  test::WriteFile(directory.path() + "/empty.ldr", "0 nothing\n");
  // One palette is missing; the other opens but holds nothing except a comment.
  for (const std::string& palette :
       {directory.path() + "/missing.ldr", directory.path() + "/empty.ldr"}) {
    const PreviewRun run = RunWith({"--colours", palette, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError.rfind("KorvanePreview: " + palette + ": ", 0), 0u);
    // The first line end is also the last character, so there is exactly one line. Empty text
    // would pass this check as well, since both sides would then be npos; the prefix check above
    // rules that out.
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1);
  }
  EXPECT_EQ(test::ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "empty.ldr"}));
}

TEST(RunPreview, ShowsItsUsageForAWrongCommandLine) {
  // The first element is spelled out because the type of the list is deduced from it; the bare
  // braces after it have no type of their own.
  for (const auto& arguments : {std::vector<std::string>{},
                                {"a.ldr", "b.svg", "c"},
                                {"--colours"},
                                {"--colours=", "a.ldr"},
                                {"--colour", "p.ldr", "a.ldr"}}) {
    const PreviewRun run = RunWith(arguments);
    EXPECT_EQ(run.status, 1);
    // The usage goes to standard output even though the status is 1.
    EXPECT_EQ(run.standardOutput, kPreviewUsageText);
  }
  EXPECT_EQ(RunWith({"--help"}).status, 0);
}

TEST(RunPreview, CountsUnreadableLinesPastTheFirstFifty) {
  test::TemporaryDirectory directory;
  const std::string input = directory.path() + "/noise.ldr";
  std::string text = "3 16 0 0 0 1 0 0 0 1 0\n";
  for (int line = 0; line < 60; ++line) text += "noise\n";
  test::WriteFile(input, text);
  const PreviewRun run = RunWith({input});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.standardError.find(input + ":51: unknown line type 'noise'\n"), std::string::npos);
  EXPECT_EQ(run.standardError.find(input + ":52:"), std::string::npos);
  EXPECT_NE(run.standardError.find(input + ": and 10 more unreadable lines\n"), std::string::npos);
}

TEST(DerivePreviewPath, ReplacesTheExtension) {
  EXPECT_EQ(DerivePreviewPath("build/demo/flag.ldr"), "build/demo/flag.preview.svg");
  // The only dot belongs to the directory, so it must not be taken for the start of an extension;
  // the new ending is simply appended.
  EXPECT_EQ(DerivePreviewPath("dir.old/flag"), "dir.old/flag.preview.svg");
}

}  // namespace
}  // namespace korvane
