// Every bound a drawing can be refused by says, on its one line, what the bound is and how to
// raise it, or that it is fixed; a bound an option sets takes the option's value, both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/hostile_drawings.h"

namespace korvane::test {
namespace {

// A drawing that shows `shape` only through `count` use elements, each moved one unit further
// right. The shape must carry the id "s", which the references name; inside defs it is not drawn
// by itself.
std::string Uses(int count, const std::string& shape) {
  std::string drawing = "<svg viewBox='0 0 100 100'><defs>" + shape + "</defs>";
  for (int i = 0; i < count; ++i) drawing += "<use href='#s' x='" + std::to_string(i) + "'/>";
  return drawing + "</svg>";
}

// A zigzag of exactly `corners` points, so a test can count them: x is 20 at even corners and 10
// at odd ones while y goes up by one, as in "20,0 10,1 20,2 ". No two corners coincide. The id is
// the one Uses refers to.
std::string Polygon(int corners) {
  std::string points;
  for (int i = 0; i < corners; ++i)
    points += std::to_string(i % 2 ? 10 : 20) + "," + std::to_string(i) + " ";
  return "<polygon id='s' points='" + points + "'/>";
}

std::string Attributes(int count) {
  std::string attributes;
  for (int i = 0; i < count; ++i) attributes += " a" + std::to_string(i) + "='1'";
  return "<svg><rect width='10' height='10'" + attributes + "/></svg>";
}

// The groups are left open, so this suits only a drawing that is to be refused for its depth on
// the way down.
std::string NestedGroups(int depth) {
  std::string drawing = "<svg>";
  for (int i = 0; i < depth; ++i) drawing += "<g>";
  return drawing + "<rect width='10' height='10'/></svg>";
}

// A bound that an option sets is tried twice on one drawing, refused at a low value and converted
// at a higher one, which shows that the option moves the bound. A fixed bound has only the
// refusal.
TEST(RefusalLines, EachNamesItsBoundAndHowToRaiseItOrThatItIsFixed) {
  const std::string rect = "<rect id='s' width='1' height='1'/>";
  struct Case {
    const char* name;
    std::string drawing;
    std::vector<std::string> options;
    std::string reason;  // the whole line after the path; empty: converts
  };
  // In the case of added points, 5 uses stay well under 100 elements, but 5 copies of 100 corners
  // make 500 points, over the 200 that go with 100 elements. Raised to 250 elements the bound is
  // 500 points, which the drawing reaches without exceeding, so it converts.
  const std::vector<Case> cases = {
      {"uses adding elements",
       Uses(20, rect),
       {"--full-svg", "--max-use-elements", "10"},
       "use elements expand the drawing to more than 10 elements beyond its own "
       "(--max-use-elements raises the bound)"},
      {"the same raised", Uses(20, rect), {"--full-svg", "--max-use-elements=100"}, ""},
      {"uses adding points",
       Uses(5, Polygon(100)),
       {"--full-svg", "--max-use-elements", "100"},
       "use elements expand the drawing to more than 200 points beyond its own "
       "(--max-use-elements raises the bound, and twice as many points with it)"},
      {"the same raised", Uses(5, Polygon(100)), {"--full-svg", "--max-use-elements", "250"}, ""},
      {"edges",
       "<svg viewBox='0 0 100 100'><circle cx='50' cy='50' r='40'/></svg>",
       {"--full-svg", "--tolerance", "0.1", "--max-edges", "10"},
       "the drawing flattens to more than 10 edges at a tolerance of 0.1 (a larger --tolerance "
       "gives fewer; --max-edges raises the bound)"},
      {"the same raised",
       "<svg viewBox='0 0 100 100'><circle cx='50' cy='50' r='40'/></svg>",
       {"--full-svg", "--tolerance", "0.1", "--max-edges", "1000"},
       ""},
      // Both readings cut shapes alike.
      {"crossings of edges",
       StackedRightTriangles(100),
       {"--max-crossings", "1000"},
       "edges cross each other more than 1000 times in one cut (--max-crossings raises the "
       "bound)"},
      {"the same raised", StackedRightTriangles(100), {"--max-crossings=100000"}, ""},
      {"the same in the full reading",
       StackedRightTriangles(100),
       {"--full-svg", "--max-crossings", "1000"},
       "edges cross each other more than 1000 times in one cut (--max-crossings raises the "
       "bound)"},
      {"uses nested deeper than the walk's stack",
       UseChain(13000),
       {"--full-svg"},
       "use elements nest the drawing deeper than 24000 levels (a fixed bound: the walk's "
       "stack)"},
      {"elements nested too deep",
       NestedGroups(12001),
       {},
       "elements nested deeper than 12000 "
       "levels (a fixed bound)"},
      {"too many attributes",
       Attributes(1001),
       {"--full-svg"},
       "the element on line 1 has more than 1000 attributes (a fixed bound)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    // The input is given with its directory, as this run sets no working directory. The diagnostic
    // repeats the path as it was given, and the output is looked for beside the drawing.
    const std::string input = directory.path() + "/drawing.svg";
    WriteFile(input, c.drawing);
    std::vector<std::string> arguments = c.options;
    arguments.push_back(input);
    const RunResult run = RunKorvane(arguments);
    if (c.reason.empty()) {
      EXPECT_EQ(run.status, 0) << run.standardError;
      EXPECT_TRUE(FileExists(directory.path() + "/drawing.ldr"));
    } else {
      EXPECT_EQ(run.status, 1);
      // The whole of standard error is compared, so a second line or a usage text after the reason
      // would fail the case.
      EXPECT_EQ(run.standardError, "Korvane: " + input + ": " + c.reason + "\n");
      EXPECT_FALSE(FileExists(directory.path() + "/drawing.ldr"));
    }
  }
}

// Zero, a sign, an exponent and a fraction are all refused as values. "--max-edges 100" has a good
// value but lacks --full-svg, while --max-crossings is a bound of both readings and so is faulted
// for its number alone.
TEST(RefusalLines, TheBoundOptionsTakeWholeNumbersEachInTheReadingsWithItsBound) {
  struct Case {
    std::vector<std::string> arguments;
    // The first line of standard error after the program's name. With "=" it quotes the whole
    // argument, "--max-edges=1e6"; with a separate value it names just the option.
    std::string fault;
  };
  const std::vector<Case> cases = {
      {{"--full-svg", "--max-edges", "0"}, "--max-edges: needs a whole number from 1, not '0'"},
      {{"--full-svg", "--max-edges=1e6"},
       "--max-edges=1e6: needs a whole number from 1, not '1e6'"},
      {{"--full-svg", "--max-use-elements", "-5"},
       "--max-use-elements: needs a whole number from 1, not '-5'"},
      {{"--max-edges", "100"}, "--max-edges: only the full reading (--full-svg) has this bound"},
      {{"--max-crossings", "2.5"}, "--max-crossings: needs a whole number from 1, not '2.5'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // This test writes no such drawing: the option's fault must be reported first, not a missing
    // file.
    arguments.push_back("drawing.svg");
    const RunResult run = RunKorvane(arguments);
    EXPECT_EQ(run.status, 1);
    // The line break closes the comparison, so the first line must match to its end, while more
    // text may follow it.
    EXPECT_EQ(run.standardError.rfind("Korvane: " + c.fault + "\n", 0), 0u) << run.standardError;
  }
}

}  // namespace
}  // namespace korvane::test
