// The bytes the writer puts in a file, for tests that look at the lines as written.
#pragma once

#include <string>

#include "drawing/svg_loader.h"
#include "output/triangle_writer.h"

namespace korvane::test {

// Writes the drawing to a file of a fresh directory and reads it back; the write must succeed.
std::string WrittenBytes(const SvgLoader& drawing, const LDrawWriting& writing = {});

}  // namespace korvane::test
