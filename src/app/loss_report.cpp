#include "app/loss_report.h"

#include <vector>

#include "svg/shape_rejection.h"

namespace korvane {

namespace {

struct Fix {
  const char* reason;
  // What the README's guide to preparing a drawing says, in a few words.
  const char* change;
};

// Only forms that SVG itself reads, so that the full reading draws what the subset skips.
constexpr Fix kSubsetFixes[] = {
    {kUnreadablePathData,
     "write path data as the dialect reads it (M10,20: no blank after a "
     "letter, no run-together numbers, no + signs)"},
    {kUnreadablePolygonPoints, "write points with no leading blank and no + signs"},
    {kRectWithoutAttributes, "give every rect its x and y"},
    {kCircleWithoutAttributes, "give every circle its cx and cy"},
    {kNoClosedSubPath, "close every sub-path with Z"},
};

std::string DescribeCounts(const std::map<std::string, int>& counts) {
  std::string text;
  const char* separator = " (";
  for (const auto& [what, count] : counts) {
    text += separator + std::to_string(count) + " " + what;
    separator = ", ";
  }
  if (!counts.empty()) text += ")";
  return text;
}

std::string WithHint(std::string text, const std::map<std::string, int>& reasons,
                     bool subsetHints) {
  return subsetHints ? text + SubsetHint(reasons) : text;
}

}  // namespace

std::string SubsetHint(const std::map<std::string, int>& reasons) {
  std::string hint;
  for (const Fix& fix : kSubsetFixes) {
    if (reasons.count(fix.reason) == 0) continue;
    hint += hint.empty() ? "; --full-svg reads them, or " : " and ";
    hint += fix.change;
  }
  return hint;
}

std::string DescribeNoShape(const std::map<std::string, int>& rejections, bool subsetHints) {
  return WithHint("no shape found" + DescribeCounts(rejections), rejections, subsetHints);
}

std::string DescribeSkippedElements(const std::map<std::string, int>& rejections,
                                    std::size_t shapesRead, bool subsetHints) {
  std::size_t skipped = 0;
  for (const auto& entry : rejections) skipped += static_cast<std::size_t>(entry.second);
  return WithHint(std::to_string(skipped) + " of " + std::to_string(skipped + shapesRead) +
                      " shape elements skipped" + DescribeCounts(rejections),
                  rejections, subsetHints);
}

std::string DescribeApproximations(const std::map<std::string, int>& approximations) {
  return "drawn approximately" + DescribeCounts(approximations);
}

std::string DescribeEmptyMesh(const std::map<std::string, int>& reasons, bool subsetHints) {
  return WithHint("no triangles written" + DescribeCounts(reasons), reasons, subsetHints);
}

}  // namespace korvane
