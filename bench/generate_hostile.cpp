// Writes one of the small drawings that ask the full reading for far more work than their
// size, for the benchmark and for measuring by hand:
//
//   generate_hostile <kind> <count> <output>
//
// Kinds: use-chain, mutual-uses (count squares beside 5 groups), use-tree (count uses of a
// tree of 10 by 5 levels), stroked-uses (count uses of a 2,000-point polygon), clip-fan-out
// and mask-fan-out (count levels of 10), shared-clip (count users of 1,000 circles),
// separate-circles, dash-array (count entries over 5,000 groups), font-family-nesting and
// font-features-nesting (count names or features over 5,000 groups), font-family-list (count
// names), huge-circles, cubic-path, many-rules, attribute-rules, many-text-rules, squares, palette
// (an LDraw palette of count colours), right-triangles, right-triangles-every-way (the same along
// both axes and both diagonals), huge-text (count uses of 200 letters in a font of size 100,000).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hostile_drawings.h"

namespace {

std::string Generate(const std::string& kind, int count) {
  using namespace korvane::test;
  if (kind == "use-chain") return UseChain(count);
  if (kind == "mutual-uses") return MutualUses(5, count);
  if (kind == "use-tree") return UseTree(10, 5, count);
  if (kind == "stroked-uses") return UsedStrokedPolygon(2000, count);
  if (kind == "clip-fan-out") return ClipFanOut(count, 10, false);
  if (kind == "mask-fan-out") return ClipFanOut(count, 10, true);
  if (kind == "shared-clip") return SharedClip(1000, count);
  if (kind == "separate-circles") return ClipOfSeparateCircles(count);
  if (kind == "dash-array") return DashArrayOverNesting(count, 5000);
  if (kind == "font-family-nesting") return TextPropertyOverNesting("font-family", count, 5000);
  if (kind == "font-features-nesting")
    return TextPropertyOverNesting("font-feature-settings", count, 5000);
  if (kind == "font-family-list") return TextPropertyOverNesting("font-family", count, 1);
  if (kind == "attribute-rules") return ManyAttributeRules(count);
  if (kind == "huge-circles") return HugeCircles(count, 1e13);
  if (kind == "cubic-path") return CubicPath(count);
  if (kind == "many-rules") return ManyRules(count);
  if (kind == "many-text-rules") return ManyTextRules(count);
  if (kind == "squares") return SquaresApart(count);
  if (kind == "palette") return LargePalette(count);
  if (kind == "huge-text") return HugeTextUsed(200, count);
  if (kind == "right-triangles") return StackedRightTriangles(count);
  if (kind == "right-triangles-every-way") return StackedRightTrianglesAlongEveryDirection(count);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: generate_hostile <kind> <count> <output>\n");
    return 1;
  }
  const std::string drawing = Generate(argv[1], std::atoi(argv[2]));
  if (drawing.empty()) {
    std::fprintf(stderr, "generate_hostile: unknown kind %s\n", argv[1]);
    return 1;
  }
  std::FILE* file = std::fopen(argv[3], "wb");
  if (file == nullptr || std::fwrite(drawing.data(), 1, drawing.size(), file) != drawing.size() ||
      std::fclose(file) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
