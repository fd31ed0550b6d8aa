// What a drawing lost on its way to the mesh, as the phrases of its one-line diagnostics.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace korvane {

// Why shapes that were read gave no triangle.
constexpr char kNoClosedSubPath[] = "path elements with no closed sub-path";
constexpr char kHiddenShapes[] = "shapes hidden by later ones";
constexpr char kShapesWithoutArea[] = "shapes of no area";
constexpr char kShapesNotCut[] = "shapes the clipping library could not cut";

// "no shape found (<counts>)"; the counts are "<count> <reason>" in the map's order.
std::string DescribeNoShape(const std::map<std::string, int>& rejections, bool subsetHints);

// "<n> of <m> shape elements skipped (<counts>)", with m the elements read and skipped.
std::string DescribeSkippedElements(const std::map<std::string, int>& rejections,
                                    std::size_t shapesRead, bool subsetHints);

// "no triangles written (<counts>)", the counts of kNoClosedSubPath and the others.
std::string DescribeEmptyMesh(const std::map<std::string, int>& reasons, bool subsetHints);

// "drawn approximately (<counts>)": what the full reading drew opaque, in one colour or as a
// clip of its light shapes.
std::string DescribeApproximations(const std::map<std::string, int>& approximations);

// For reasons that are forms of SVG the subset does not read: "; --full-svg reads them, or"
// and what to change in the drawing. Empty when no reason has such a fix.
std::string SubsetHint(const std::map<std::string, int>& reasons);

}  // namespace korvane
