// What must hold for any input whatsoever, checked by the fuzz targets on generated inputs and
// by the unit tests on every input the fuzzers ever found a fault with. Each check runs the
// real code on the bytes and returns an empty string when everything holds, or a description
// of the first thing that does not.
#pragma once

#include <string>

namespace korvane::test {

// The whole conversion of a file's bytes, as the command line runs it: a success writes only
// well-formed LDraw lines of non-degenerate triangles; a failure gives one line of reason and
// leaves nothing to write. An odd first byte chooses the full reading of the bytes after it.
std::string CheckConversion(const std::string& inputBytes);

// The path data interpreter on the bytes as one NUL-terminated "d" text.
std::string CheckPathData(const std::string& dataBytes);

// The number, number-list and point-list scanners on the bytes as one NUL-terminated text.
std::string CheckNumberScanners(const std::string& textBytes);

// Checks one LDraw line, CR LF included, as the writer must have formatted it.
std::string CheckTriangleLine(const std::string& line);

}  // namespace korvane::test
