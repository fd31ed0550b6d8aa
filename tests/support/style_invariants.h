// What the style resolver must give for any sheet and any property text whatsoever: checked
// by the style fuzz target and replayed on its seeds and findings by the unit tests.
#pragma once

#include <string>

namespace korvane::test {

// The bytes as the text of a <style> element and as the style attribute and presentation
// attributes of a small document; every element's computed style must then be in range:
// opacities and alphas within 0..1, lengths finite, widths not negative, a miter limit of
// at least 1, dash arrays of an even count of lengths that are not all zero. Empty when all
// holds, else what did not.
std::string CheckStyleResolution(const std::string& styleBytes);

}  // namespace korvane::test
