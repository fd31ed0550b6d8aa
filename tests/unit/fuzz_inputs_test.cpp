// Every input the fuzzers start from, and every input with which they ever found a fault, is
// replayed through the same invariant checks in every build, so no fault can come back
// between fuzzing runs.
#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/invariants.h"
#include "support/style_invariants.h"

namespace korvane::test {
namespace {

struct FuzzTarget {
  const char* name;  // the directory below fuzz/corpus and fuzz/regressions
  std::string (*check)(const std::string&);
};

const FuzzTarget kTargets[] = {
    {"conversion", CheckConversion},
    {"path_data", CheckPathData},
    {"number_scanner", CheckNumberScanners},
    {"style", CheckStyleResolution},
};

TEST(FuzzInputs, SeedsAndEveryPastFindingKeepTheInvariants) {
  std::size_t replayed = 0;
  for (const FuzzTarget& target : kTargets) {
    for (const char* kind : {"corpus", "regressions"}) {
      const std::string directory =
          std::string(KORVANE_SOURCE_DIR) + "/fuzz/" + kind + "/" + target.name;
      for (const std::string& name : ListDirectory(directory)) {
        EXPECT_EQ(target.check(ReadFile(directory + "/" + name)), "") << directory << "/" << name;
        ++replayed;
      }
    }
  }
  EXPECT_GT(replayed, 0u) << "no fuzz inputs found below " KORVANE_SOURCE_DIR "/fuzz";
}

// The line check itself must refuse what the writer must never write.
TEST(FuzzInputs, TheLineCheckRefusesMalformedLines) {
  EXPECT_EQ(CheckTriangleLine("3 0x2FF0000 0 0 0 10 0 0 10 5.5 0\r\n"), "");
  EXPECT_EQ(CheckTriangleLine("3 16 1.23457e+006 -3e-005 0 0.0001 999999 0 -0.28999 1 0\r\n"), "");
  const char* malformed[] = {
      "3 0x2FF0000 0 0 0 10 0 0 10 5.5 0\n",    // LF alone
      "3 0x2ff0000 0 0 0 10 0 0 10 5.5 0\r\n",  // lower-case hex
      "3 33554432 0 0 0 10 0 0 10 5.5 0\r\n",   // a direct colour in decimal
      "3 0x10 0 0 0 10 0 0 10 5.5 0\r\n",       // a plain colour in hex
      "3 16 1.23457e+06 0 0 0 0 0 1 1 0\r\n",   // a two-digit exponent
      "3 16 1234567 0 0 0 0 0 1 1 0\r\n",       // seven digits in fixed form
      "3 16 1e+005 0 0 0 0 0 1 1 0\r\n",        // exponent form of a fixed-form value
      "3 16 0.00001 0 0 0 0 0 1 1 0\r\n",       // fixed form below 1e-4
      "3 16 1.50 0 0 0 0 0 1 1 0\r\n",          // a trailing zero
      "3 16 inf 0 0 0 0 0 1 1 0\r\n",           // not a number
      "3 16 1 0 0.0 0 0 0 1 1 0\r\n",           // a z field that is not 0
      "3 16 1 0 0 0 0 0 1 1\r\n",               // ten fields
      "3 16  1 0 0 0 0 0 1 1 0\r\n",            // two spaces
  };
  for (const char* line : malformed) EXPECT_NE(CheckTriangleLine(line), "") << line;
}

}  // namespace
}  // namespace korvane::test
