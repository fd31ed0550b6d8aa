/*
 * Checks that DeriveOutputPath swaps the extension of the last path component for .ldr, or appends
 * .ldr when there is none; slash and backslash both end a component, so a dot in a directory name
 * stays.
 */
#include "app/output_path.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DeriveOutputPath, ReplacesOnlyAnExtensionOfTheLastPathComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"drawing.svg", "drawing.ldr"},
      {"drawing", "drawing.ldr"},
      {"drawing.", "drawing.ldr"},
      {"a.b.svg", "a.b.ldr"},
      {".svg", ".ldr"},
      {"dir.old/drawing", "dir.old/drawing.ldr"},
      {"C:\\maps.old\\plan", "C:\\maps.old\\plan.ldr"},
      {"a.b/c\\d", "a.b/c\\d.ldr"},
      {"a\\b/c.svg", "a\\b/c.ldr"},
      {"drawing.ldr", "drawing.ldr"},
      {"", ".ldr"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(DeriveOutputPath(input), expected) << input;
}

}  // namespace
}  // namespace korvane
