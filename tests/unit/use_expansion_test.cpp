// What use expansion draws, measured before anything is drawn: counted right through defs,
// symbols and cycles, and without a recursion whose depth the file decides.
#include "full_svg/use_expansion.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "full_svg/element_index.h"

namespace korvane {
namespace {

struct ExpansionCase {
  const char* name;
  const char* content;
  double elementsBeyondOwn;
  double pointsBeyondOwn;
  int circularUses;
};

const ExpansionCase kExpansionCases[] = {
    {"a use of a group of two rects", "<g id='g'><rect/><rect/></g><use href='#g'/>", 3, 8, 0},
    {"what defs hold is drawn only through the use",
     "<defs><g id='g'><rect/><rect/></g></defs><use href='#g'/>", 3, 8, 0},
    {"uses inside defs draw nothing of their own",
     "<defs><rect id='r'/><use id='u' href='#r'/><g id='g'><use href='#u'/></g></defs>", 0, 0, 0},
    {"a use of a use", "<defs><rect id='r'/><use id='u' href='#r'/></defs><use href='#u'/>", 2, 4,
     0},
    {"a symbol's content through a use",
     "<symbol id='s'><polygon points='0,0 1,0 1,1'/></symbol><use href='#s'/><use href='#s'/>", 4,
     6, 0},
    {"a use of a clipPath draws nothing", "<clipPath id='c'><rect/></clipPath><use href='#c'/>", 0,
     0, 0},
    {"a use of itself", "<use id='u' href='#u'/>", 0, 0, 1},
    {"a use of its own group", "<g id='g'><rect/><use href='#g'/></g>", 0, 0, 1},
    {"three groups using each other, once more from outside",
     "<defs><g id='a'><rect/><use href='#b'/></g><g id='b'><use href='#c'/></g>"
     "<g id='c'><use href='#a'/></g></defs><use href='#a'/>",
     3, 4, 3},
};

UseExpansion Measure(const std::string& content) {
  TiXmlDocument xml;
  xml.Parse(("<svg>" + content + "</svg>").c_str());
  const TiXmlElement& root = *xml.FirstChildElement("svg");
  return MeasureUseExpansion(root, ElementIndex(root));
}

TEST(UseExpansion, CountsWhatTheWalkDraws) {
  for (const ExpansionCase& c : kExpansionCases) {
    const UseExpansion expansion = Measure(c.content);
    EXPECT_EQ(expansion.drawnElements - expansion.ownElements, c.elementsBeyondOwn) << c.name;
    EXPECT_EQ(expansion.drawnPoints - expansion.ownPoints, c.pointsBeyondOwn) << c.name;
    EXPECT_EQ(expansion.circularUses.size(), static_cast<std::size_t>(c.circularUses)) << c.name;
  }
}

// Five groups, each using the four others: every path through them comes back, so every use
// is circular and nothing is drawn twice (once this ran for minutes into gigabytes).
TEST(UseExpansion, UsesInCyclesDrawNothing) {
  std::string content;
  for (int i = 0; i < 5; ++i) {
    content += "<g id='g" + std::to_string(i) + "'><rect/>";
    for (int j = 0; j < 5; ++j)
      if (j != i) content += "<use href='#g" + std::to_string(j) + "'/>";
    content += "</g>";
  }
  const UseExpansion expansion = Measure(content);
  EXPECT_EQ(expansion.circularUses.size(), 20u);
  EXPECT_EQ(expansion.drawnElements, expansion.ownElements);
}

// A chain far longer than any stack holds recursion for: group i uses group i + 1.
TEST(UseExpansion, LongChainsAreMeasuredWithoutRecursion) {
  constexpr int kLinks = 50000;
  std::string content = "<defs>";
  for (int i = 0; i < kLinks; ++i)
    content += "<g id='g" + std::to_string(i) + "'><rect/><use href='#g" + std::to_string(i + 1) +
               "'/></g>";
  content += "</defs><use href='#g0'/>";
  const UseExpansion expansion = Measure(content);
  // Each link a use, its group and its rect; the last use refers to nothing.
  EXPECT_EQ(expansion.drawnElements - expansion.ownElements, 3.0 * kLinks);
  EXPECT_GE(expansion.deepestNesting, 2.0 * kLinks);
  EXPECT_TRUE(expansion.circularUses.empty());
}

}  // namespace
}  // namespace korvane
