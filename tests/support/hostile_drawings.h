// Small drawings that ask the full reading for far more work than their size: references
// that multiply, clips that nest, values shared by thousands of elements. The hostile-input
// test and the benchmark make them from here, so both measure the same bytes.
#pragma once

#include <string>
#include <vector>

namespace korvane::test {

// A chain in defs: group i holds a rect and a use of group i + 1; one use draws the first.
std::string UseChain(int links);
// Groups that each hold a rect and a use of every other group, beside squares of their own.
std::string MutualUses(int groups, int squares);
// A tree of empty groups in defs, `branching` uses of the level below per level, drawn by
// `tops` uses of its top, beside one rect: depth levels of branching^depth elements.
std::string UseTree(int branching, int depth, int tops);
// A stroked polygon of `points` points drawn `uses` times by use.
std::string UsedStrokedPolygon(int points, int uses);
// Clip paths (or masks) of `width` rects each, every rect clipped (masked) by the next level.
std::string ClipFanOut(int levels, int width, bool masks);
// One clip path of `circles` overlapping circles used by `users` rects.
std::string SharedClip(int circles, int users);
// One clip path of `circles` circles apart from each other, used once.
std::string ClipOfSeparateCircles(int circles);
// A dash array of `entries` numbers on the root over `depth` nested groups and a stroked line.
std::string DashArrayOverNesting(int entries, int depth);
// A font-family list of `entries` names (or font-feature-settings of as many features) on the
// root over `depth` nested groups and a text.
std::string TextPropertyOverNesting(const std::string& property, int entries, int depth);
// `count` circles of radius `radius` with no viewBox, width or height.
std::string HugeCircles(int count, double radius);
// A rect 10^13 units wide and 10 high beside a polygon of `corners` corners round a circle of
// radius 1,000: every corner of the circle lies within the drawing's size's share of every
// long triangle of the rect's cut-out.
std::string HugeRectBesideFineCircle(int corners);
// A glow of translucent gradient bands under `dots` opaque dots, drawn by `uses` uses tiled
// across each other, every other one mirrored.
std::string TiledTranslucentGlows(int uses, int dots);
// One path of `segments` cubic segments along a line.
std::string CubicPath(int segments);
// A text of `glyphs` round letters in a font a thousand times the drawing's size, drawn by
// `uses` uses: each glyph's curves flatten to the finest the font allows.
std::string HugeTextUsed(int glyphs, int uses);
// `rules` style rules for rect over as many rects.
std::string ManyRules(int count);
// `count` rules [data-n="i"]{fill:…} over as many rects, each matching one.
std::string ManyAttributeRules(int count);
// count rules text{font-size:…} over as many one-letter texts.
std::string ManyTextRules(int count);
// `count` squares apart, each of its own fill colour (the baseline of the cost per byte).
std::string SquaresApart(int count);
// An LDraw palette of `count` distinct opaque colours.
std::string LargePalette(int count);
// One path of right triangles on one base line, alternately turned, each shifted by 1e-4.
std::string StackedRightTriangles(int count);
// The same triangles four times in one path: on a horizontal base line, on a vertical one and
// on each diagonal.
std::string StackedRightTrianglesAlongEveryDirection(int count);

}  // namespace korvane::test
