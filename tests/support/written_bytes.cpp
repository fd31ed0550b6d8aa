/*
 * Runs the real writer on a temporary file and returns what it wrote.
 */
#include "support/written_bytes.h"

#include <gtest/gtest.h>

#include "support/files.h"

namespace korvane::test {

std::string WrittenBytes(const SvgLoader& drawing, const LDrawWriting& writing) {
  TemporaryDirectory directory;
  const std::string path = directory.path() + "/out.ldr";
  std::string reason;
  // EXPECT_TRUE records a failed write with its reason but does not stop here, so the read still
  // follows.
  EXPECT_TRUE(WriteTriangles(path, drawing, reason, writing)) << reason;
  return ReadFile(path);
}

}  // namespace korvane::test
