// Files nobody should write but somebody will: every one ends with status 0 and a well-formed
// file, or with status 1, one line on standard error and no file; never with a signal, and
// with a bounded amount of work.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/invariants.h"

namespace korvane::test {
namespace {

// CPU time, not wall time, so a busy machine cannot fail the test: a run that loops or grows
// out of bounds is stopped by the kernel and shows up as a signal. The slowest case, the
// million-point contour, takes some 4 s plain and 14 s under the sanitizers; every thread
// of a run counts, so the bound leaves room for many cores.
constexpr unsigned kMaxCpuSeconds = 300;

constexpr char kSquare[] = "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>";

// kConvertsSkippingOne: converts, and either prints nothing or says in one line that one
// element of the two was skipped.
enum class Outcome { kConverts, kConvertsSkippingOne, kRefused };

struct HostileCase {
  std::string name;
  std::string contents;
  Outcome outcome;
};

std::string Repeat(const std::string& text, std::size_t count) {
  std::string repeated;
  repeated.reserve(text.size() * count);
  for (std::size_t i = 0; i < count; ++i) repeated += text;
  return repeated;
}

std::string Nested(std::size_t depth) {
  return "<svg>" + Repeat("<g>", depth) + kSquare + Repeat("</g>", depth) + "</svg>";
}

// A zigzag of a million distinct points, one contour closed by a base line below it.
std::string MillionPointPath() {
  std::string data = "M0,0L";
  constexpr int kPoints = 1000000;
  for (int i = 1; i < kPoints; ++i) data += std::to_string(i) + (i % 2 ? ",10 " : ",0 ");
  data += std::to_string(kPoints) + ",-10 0,-10Z";
  return "<svg><path d=\"" + data + "\"/></svg>";
}

// 100 MB: a thousand shapes and a description as long as a book shelf.
std::string HundredMegabyteDrawing() {
  std::string shapes;
  for (int i = 0; i < 1000; ++i) {
    shapes += "<rect x=\"" + std::to_string(3 * (i % 100)) + "\" y=\"" +
              std::to_string(3 * (i / 100)) + "\" width=\"2\" height=\"2\" fill=\"#" +
              std::to_string(100000 + i) + "\"/>\n";
  }
  const std::string words = "lorem ipsum dolor sit amet ";
  constexpr std::size_t kBytes = 100u << 20;
  return "<svg>" + shapes + "<desc>" + Repeat(words, kBytes / words.size()) + "</desc></svg>";
}

// A square with as many more attributes as asked, each of its own name.
std::string ManyAttributes(int count) {
  std::string attributes;
  for (int i = 0; i < count; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
  return "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"" + attributes + "/></svg>";
}

// Ten entities each made of ten of the one before: a kilobyte that means a gigabyte.
std::string BillionLaughs() {
  std::string subset = "<!ENTITY lol0 \"lol\">";
  for (int level = 1; level <= 9; ++level)
    subset += "<!ENTITY lol" + std::to_string(level) + " \"" +
              Repeat("&lol" + std::to_string(level - 1) + ";", 10) + "\">";
  return "<!DOCTYPE svg [" + subset +
         "]><svg><rect x=\"0\" y=\"0\" width=\"10\" "
         "height=\"10\"/><desc>&lol9;</desc></svg>";
}

void CheckOutcome(const HostileCase& c, const std::string& directory) {
  const std::string input = directory + "/" + c.name + ".svg";
  const std::string output = directory + "/" + c.name + ".ldr";
  WriteFile(input, c.contents);
  const RunResult result = RunKorvane({input}, "", kMaxCpuSeconds);
  EXPECT_LT(result.status, 128) << c.name << " ended with signal " << result.status - 128;
  EXPECT_EQ(result.standardOutput, "") << c.name;
  if (c.outcome != Outcome::kRefused) {
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.standardError;
    if (c.outcome == Outcome::kConverts || result.standardError.empty()) {
      EXPECT_EQ(result.standardError, "") << c.name;
    } else {
      const std::string skipped = "Korvane: " + input + ": 1 of 2 shape elements skipped (1 ";
      EXPECT_EQ(result.standardError.rfind(skipped, 0), 0u) << result.standardError;
      EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1);
    }
    ASSERT_TRUE(FileExists(output)) << c.name;
    const std::string written = ReadFile(output);
    std::size_t lineStart = 0;
    while (lineStart < written.size()) {
      const std::size_t end = written.find("\r\n", lineStart);
      ASSERT_NE(end, std::string::npos) << c.name;
      const std::string line = written.substr(lineStart, end + 2 - lineStart);
      ASSERT_EQ(CheckTriangleLine(line), "") << c.name << ": " << line;
      lineStart = end + 2;
    }
  } else {
    EXPECT_EQ(result.status, 1) << c.name;
    const std::string prefix = "Korvane: " + input + ": ";
    EXPECT_EQ(result.standardError.rfind(prefix, 0), 0u) << c.name << ": " << result.standardError;
    EXPECT_GT(result.standardError.size(), prefix.size() + 1) << c.name;
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1) << c.name;
    EXPECT_FALSE(FileExists(output)) << c.name;
  }
  EXPECT_EQ(ListDirectory(directory).size(), c.outcome != Outcome::kRefused ? 2u : 1u)
      << c.name << ": a temporary file was left behind";
}

TEST(HostileInput, BrokenAndStrangeFilesEndCleanly) {
  const std::string rect = std::string("<svg>") + kSquare;
  const std::vector<HostileCase> cases = {
      {"nested_10000", Nested(10000), Outcome::kConverts},
      {"cut_in_tag", rect + "<rec", Outcome::kRefused},
      {"cut_in_attribute", "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"1", Outcome::kRefused},
      {"cut_in_comment", rect + "<!-- never closed", Outcome::kRefused},
      {"nul_byte", rect + std::string(1, '\0') + "</svg>", Outcome::kRefused},
      {"nul_in_attribute",
       "<svg><rect x=\"0\" y=\"0\" width=\"1" + std::string(1, '\0') + "0\" height=\"10\"/></svg>",
       Outcome::kRefused},
      {"invalid_utf8",
       "<svg><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#\xFF\xFE\xC3\"/>"
       "<text>\xC3\x28\xA0\xA1\xF0\x28\x8C\x28</text></svg>",
       Outcome::kConverts},
      {"utf16_le", std::string("\xFF\xFE<\0s\0v\0g\0>\0<\0/\0s\0v\0g\0>\0", 24), Outcome::kRefused},
      {"utf16_be", std::string("\xFE\xFF\0<\0s\0v\0g\0>\0<\0/\0s\0v\0g\0>", 24), Outcome::kRefused},
      {"million_point_contour", MillionPointPath(), Outcome::kConverts},
      {"circle_r_1e13", "<svg><circle cx=\"0\" cy=\"0\" r=\"1e13\"/></svg>", Outcome::kConverts},
      {"hundred_megabytes", HundredMegabyteDrawing(), Outcome::kConverts},
      {"fifty_thousand_attributes", ManyAttributes(50000), Outcome::kRefused},
      {"thousand_attributes", ManyAttributes(990), Outcome::kConverts},
      {"nul_reference_in_path",
       "<svg><path d=\"M0,0L10,0L10,10&#0;L0,10Z\"/><rect x=\"0\" y=\"0\" width=\"1\" "
       "height=\"1\"/></svg>",
       Outcome::kRefused},
      {"billion_laughs", BillionLaughs(), Outcome::kRefused},
  };
  for (const HostileCase& c : cases) {
    TemporaryDirectory directory;
    CheckOutcome(c, directory.path());
  }
}

// A million levels of nesting are refused by the command-line tests.

// Values beyond what a double or the clipping library holds make their element produce no
// shape; tiny ones read as 0. Each value goes into every kind of coordinate the reader has.
TEST(HostileInput, ExtremeNumbersNeverReachTheGeometry) {
  const char* values[] = {"1e999",
                          "-1e999",
                          "1e-999",
                          "nan",
                          "inf",
                          "-inf",
                          "4.7e13",
                          "4.6e13",
                          "99999999999999999999",
                          "-99999999999999999999",
                          "1e308",
                          "0x1p60"};
  const char* templates[] = {
      "<rect x=\"%s\" y=\"0\" width=\"10\" height=\"10\"/>",
      "<rect x=\"0\" y=\"0\" width=\"%s\" height=\"10\"/>",
      "<circle cx=\"0\" cy=\"%s\" r=\"5\"/>",
      "<circle cx=\"0\" cy=\"0\" r=\"%s\"/>",
      "<polygon points=\"0,0 %s,0 10,10\"/>",
      "<path d=\"M0,0L%s,0L10,10Z\"/>",
      "<path d=\"M0,0l10,0l%s,10Z\"/>",
      "<path d=\"M0,0A5,5 0 0 1 %s,0L10,10Z\"/>",
  };
  for (const char* value : values) {
    for (const char* shape : templates) {
      char element[256];
      std::snprintf(element, sizeof element, shape, value);
      TemporaryDirectory directory;
      // A square first, so a refused element still leaves a drawing that converts.
      const HostileCase c{"numbers", std::string("<svg>") + kSquare + element + "</svg>",
                          Outcome::kConvertsSkippingOne};
      SCOPED_TRACE(element);
      CheckOutcome(c, directory.path());
    }
  }
}

}  // namespace
}  // namespace korvane::test
