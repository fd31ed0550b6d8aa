// The binary's contract with its callers: statuses, the one diagnostic line, and files that are
// written whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/files.h"

namespace korvane::test {
namespace {

// The drawing the tests expect to convert: a filled square, so a run that fails on it fails for
// the reason the test has set up and not for its contents.
constexpr char kOneRect[] =
    "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>";

// A bare call puts its usage on standard output, ended with CR LF, although the status is 1; the
// usage errors further down use standard error. The run starts inside the empty directory so that
// a stray output file would show up in the listing.
TEST(CommandLine, WithoutArgumentPrintsTheUsageBytesAndFails) {
  TemporaryDirectory directory;
  const RunResult result = RunKorvane({}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardOutput, "Usage: Korvane <SVG Filename>\r\n");
  EXPECT_EQ(result.standardError, "");
  EXPECT_TRUE(ListDirectory(directory.path()).empty());
}

// The name serves twice, as the stem of the input and output file names and as the label of a
// failed check, so it must be usable in a file name.
struct LoadFailureCase {
  const char* name;
  const char* contents;  // null: the file does not exist
  const char* reason;    // a part of the diagnostic after "Korvane: <path>: "
};

TEST(CommandLine, EveryLoadFailureEndsWithOneLineAndNoOutput) {
  const LoadFailureCase cases[] = {
      {"missing", nullptr, "cannot open: No such file or directory"},
      {"empty", "", "XML error: Error document empty"},
      {"cut", "<svg><rect x=\"1\"/><!-- never closed", "XML error: Error reading Element value."},
      {"malformed", "<svg><g></svg>", "XML error at line 1"},
      {"html", "<html><svg><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></svg></html>",
       "no top-level svg element"},
      {"prefixed", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\"/>",
       "no top-level svg element"},
      {"noshape", "<svg><g/><text>hello</text></svg>", "no shape found"},
  };
  for (const LoadFailureCase& c : cases) {
    // A new directory for each case keeps one case's files out of the next one's check for a
    // missing output.
    TemporaryDirectory directory;
    const std::string input = directory.path() + "/" + c.name + ".svg";
    // Null and "" are different cases: null leaves no file, so opening fails, while "" writes a
    // file of no bytes, which opens and then fails as XML.
    if (c.contents != nullptr) WriteFile(input, c.contents);
    const RunResult result = RunKorvane({input});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(result.standardOutput, "") << c.name;
    const std::string prefix = "Korvane: " + input + ": ";
    EXPECT_EQ(result.standardError.rfind(prefix + c.reason, 0), 0u) << result.standardError;
    // The first newline must also be the last character, which makes it exactly one line. This
    // relies on the prefix check above: for empty text both sides would be the largest size value
    // and compare equal.
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1) << c.name;
    EXPECT_FALSE(FileExists(directory.path() + "/" + c.name + ".ldr")) << c.name;
  }
}

// Output names end in .ldr, so an input already named .ldr is its own output. The arguments reach
// one file in four ways: by the directory's path, with a "/./" inside, by the bare name, and
// through a second hard link, which comparing path texts would not recognise.
TEST(CommandLine, RefusesToOverwriteItsInputUnderAnySpelling) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.ldr";
  WriteFile(input, kOneRect);
  const std::string linked = directory.path() + "/linked.svg";
  // An assertion that stops the test, because without the link the last argument would name a
  // missing file and fail for another reason.
  ASSERT_EQ(link(input.c_str(), (directory.path() + "/linked.ldr").c_str()), 0);
  WriteFile(linked, "unused");
  for (const std::string& argument : {input, directory.path() + "/./drawing.ldr",
                                      std::string("drawing.ldr"), std::string("linked.ldr")}) {
    const RunResult result = RunKorvane({argument}, directory.path());
    EXPECT_EQ(result.status, 1) << argument;
    EXPECT_NE(result.standardError.find("is the input file itself"), std::string::npos)
        << result.standardError;
  }
  // One read after the loop covers all four runs, since every spelling leads to this same file.
  EXPECT_EQ(ReadFile(input), kOneRect);
}

TEST(CommandLine, AnOutputPathThatCannotBeWrittenFailsAndLeavesNothingBehind) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/drawing.svg";
  WriteFile(input, kOneRect);
  // A directory in the output's place blocks the write even for a user whom file permissions would
  // not stop.
  ASSERT_EQ(mkdir((directory.path() + "/drawing.ldr").c_str(), 0755), 0);
  const RunResult result = RunKorvane({input});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError,
            "Korvane: " + directory.path() +
                "/drawing.ldr: cannot replace the output file: Is a directory\n");
  // The directory is still there and no partly written or temporary file has joined it.
  EXPECT_EQ(ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "drawing.svg"}));
}

TEST(CommandLine, ControlCharactersInAPathAreEscapedSoTheMessageStaysOneLine) {
  TemporaryDirectory directory;
  // Holds a newline, an escape character, DEL, the two-byte control character U+009B and an
  // accented letter. The newline comes back as \n and the other control characters as one \xHH per
  // byte, while the letter's two bytes pass unchanged. When editing, note that a hex escape in a
  // literal swallows every hex digit that follows it.
  const std::string name = "new\nline\x1B[31mred\x7F\xC2\x9B\xC3\xA9.svg";
  const RunResult result = RunKorvane({name}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardError,
            "Korvane: new\\nline\\x1B[31mred\\x7F\\xC2\\x9B\xC3\xA9.svg: cannot open: No such file "
            "or directory\n");
  EXPECT_TRUE(ListDirectory(directory.path()).empty());
}

TEST(CommandLine, SuccessPrintsNothing) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/drawing.svg", kOneRect);
  const RunResult result = RunKorvane({"drawing.svg"}, directory.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.standardOutput + result.standardError, "");
  EXPECT_EQ(ListDirectory(directory.path()),
            (std::vector<std::string>{"drawing.ldr", "drawing.svg"}));
  // In LDraw, line type 3 is a triangle and 0x2RRGGBB a direct colour, so the fill #FF0000 must
  // appear as 0x2FF0000.
  EXPECT_EQ(ReadFile(directory.path() + "/drawing.ldr").rfind("3 0x2FF0000 ", 0), 0u);
}

// The broken file stands in the middle: c.ldr shows that the run went on after the failure, and
// the status shows that a later success does not hide it.
TEST(CommandLine, SeveralFilesConvertOneAfterAnotherAndAnyFailureFailsTheRun) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/a.svg", kOneRect);
  WriteFile(directory.path() + "/b.svg", "<svg>");
  WriteFile(directory.path() + "/c.svg", kOneRect);
  const RunResult result = RunKorvane({"a.svg", "b.svg", "c.svg"}, directory.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError.rfind("Korvane: b.svg: XML error", 0), 0u) << result.standardError;
  EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1);
  EXPECT_EQ(ListDirectory(directory.path()),
            (std::vector<std::string>{"a.ldr", "a.svg", "b.svg", "c.ldr", "c.svg"}));
  // Equal drawings must give equal bytes, so anything carried over from a.svg or the failed b.svg
  // into the third conversion would show here.
  EXPECT_EQ(ReadFile(directory.path() + "/a.ldr"), ReadFile(directory.path() + "/c.ldr"));
}

TEST(CommandLine, TheOutputOptionWritesToTheFileOrToStandardOutput) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/drawing.svg", kOneRect);
  const RunResult toFile = RunKorvane({"-o", "mesh.ldr", "drawing.svg"}, directory.path());
  EXPECT_EQ(toFile.status, 0);
  // No drawing.ldr appears: the option replaces the derived name instead of adding a second
  // output.
  EXPECT_EQ(ListDirectory(directory.path()), (std::vector<std::string>{"drawing.svg", "mesh.ldr"}));
  // Here the option follows the input, where the run before had it in front, so both orders are
  // covered.
  const RunResult toStandardOutput = RunKorvane({"drawing.svg", "-o", "-"}, directory.path());
  EXPECT_EQ(toStandardOutput.status, 0);
  EXPECT_EQ(toStandardOutput.standardError, "");
  EXPECT_EQ(toStandardOutput.standardOutput, ReadFile(directory.path() + "/mesh.ldr"));
  // The unchanged listing shows that "-" was not taken as a file name.
  EXPECT_EQ(ListDirectory(directory.path()), (std::vector<std::string>{"drawing.svg", "mesh.ldr"}));
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (const char* option : {"--help", "--version"}) {
    // The named file does not exist, so status 0 shows that these options finish the run before
    // any input is opened.
    const RunResult result = RunKorvane({option, "never-read.svg"});
    EXPECT_EQ(result.status, 0) << option;
    EXPECT_EQ(result.standardError, "") << option;
    // Just the start is compared, which leaves the version number and the usage wording free to
    // change.
    EXPECT_EQ(result.standardOutput.rfind(
                  std::string(option) == "--help" ? "Usage: Korvane " : "Korvane ", 0),
              0u)
        << result.standardOutput;
  }
}

struct UsageErrorCase {
  std::vector<std::string> arguments;
  const char* line;  // the first line on standard error
};

TEST(CommandLine, UsageErrorsNameTheArgumentAndPrintTheUsageOnStandardError) {
  // A bad value joined with "=" is reported with the whole argument, a separate one with the
  // option's name alone. The values 0x10, infinity, 1e and " 1" are ones that strtod would accept
  // in whole or in part, so they hold the option to a stricter number syntax. For the colour step,
  // 0 and 256 lie just outside both ends of 1 to 255.
  const UsageErrorCase cases[] = {
      {{"--frobnicate", "a.svg"}, "Korvane: --frobnicate: unknown option"},
      {{"-o"}, "Korvane: -o: needs the path of the output file"},
      {{"-o", "out.ldr", "a.svg", "b.svg"},
       "Korvane: -o: writes one output, but 2 SVG files were given"},
      {{"--full-svg"}, "Korvane: no SVG file given"},
      {{"--full-svg", "--tolerance", "0", "a.svg"},
       "Korvane: --tolerance: needs a positive number of drawing units, not '0'"},
      {{"--full-svg", "--tolerance=1mm", "a.svg"},
       "Korvane: --tolerance=1mm: needs a positive number of drawing units, not '1mm'"},
      {{"--full-svg", "--tolerance", "0x10", "a.svg"},
       "Korvane: --tolerance: needs a positive number of drawing units, not '0x10'"},
      {{"--full-svg", "--tolerance= 1", "a.svg"},
       "Korvane: --tolerance= 1: needs a positive number of drawing units, not ' 1'"},
      {{"--full-svg", "--tolerance", "infinity", "a.svg"},
       "Korvane: --tolerance: needs a positive number of drawing units, not 'infinity'"},
      {{"--full-svg", "--tolerance", "1e", "a.svg"},
       "Korvane: --tolerance: needs a positive number of drawing units, not '1e'"},
      {{"--tolerance", "0.5", "a.svg"},
       "Korvane: --tolerance: only the full reading (--full-svg) flattens curves"},
      {{"--colours"}, "Korvane: --colours: needs the path of an LDConfig.ldr file"},
      {{"--full-svg", "--colour-step", "0", "a.svg"},
       "Korvane: --colour-step: needs a whole number from 1 to 255, not '0'"},
      {{"--full-svg", "--colour-step=2.5", "a.svg"},
       "Korvane: --colour-step=2.5: needs a whole number from 1 to 255, not '2.5'"},
      {{"--full-svg", "--colour-step", "256", "a.svg"},
       "Korvane: --colour-step: needs a whole number from 1 to 255, not '256'"},
      {{"--colour-step", "8", "a.svg"},
       "Korvane: --colour-step: only the full reading (--full-svg) draws gradients"},
      {{"--full-svg", "--background", "currentColor", "a.svg"},
       "Korvane: --background: needs a colour as SVG writes it, not 'currentColor'"},
      {{"--background=white", "a.svg"},
       "Korvane: --background: only the full reading (--full-svg) composites translucent paint"},
  };
  for (const UsageErrorCase& c : cases) {
    TemporaryDirectory directory;
    const RunResult result = RunKorvane(c.arguments, directory.path());
    EXPECT_EQ(result.status, 1) << c.line;
    EXPECT_EQ(result.standardOutput, "") << c.line;
    // The first line is compared whole, not as a prefix, so each expected text must be complete.
    EXPECT_EQ(result.standardError.substr(0, result.standardError.find('\n')), c.line);
    // The leading newline demands that the usage starts on a line after the diagnostic.
    EXPECT_NE(result.standardError.find("\nUsage: Korvane ["), std::string::npos) << c.line;
    EXPECT_TRUE(ListDirectory(directory.path()).empty()) << c.line;
  }
}

TEST(CommandLine, ADoubleDashEndsTheOptions) {
  TemporaryDirectory directory;
  // The file is written through the directory's path but passed by its bare name, which starts
  // with the letters of -o and could be taken for an option without the "--".
  WriteFile(directory.path() + "/-odd.svg", kOneRect);
  const RunResult result = RunKorvane({"--", "-odd.svg"}, directory.path());
  EXPECT_EQ(result.status, 0) << result.standardError;
  EXPECT_TRUE(FileExists(directory.path() + "/-odd.ldr"));
}

TEST(CommandLine, RefusesDocumentsNestedBeyondTheLimit) {
  TemporaryDirectory directory;
  std::string deep = "<svg>";
  // A million open elements are far beyond the bound of 12000. None is closed, so the text is
  // malformed as well, and the exact message below shows that the depth is what gets reported.
  for (int i = 0; i < 1000000; ++i) deep += "<g>";
  const std::string input = directory.path() + "/deep.svg";
  WriteFile(input, deep);
  const RunResult result = RunKorvane({input});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standardError,
            "Korvane: " + input + ": elements nested deeper than 12000 levels (a fixed bound)\n");
  EXPECT_FALSE(FileExists(directory.path() + "/deep.ldr"));
}

}  // namespace
}  // namespace korvane::test
