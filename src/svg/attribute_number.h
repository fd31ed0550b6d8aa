// A number attribute read as the C library's "%lf" reads it, which users' files rely on:
// leading white space skipped, trailing text ("px", "%") ignored.
#pragma once

namespace korvane {

// False where "%lf" reads no number.
bool ReadAttributeNumber(const char* text, double& number);

}  // namespace korvane
