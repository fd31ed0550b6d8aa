// Where a line of East Asian text may break without a space: between ideographs, kana, Hangul
// syllables and their punctuation, and between them and other letters, as Unicode's line
// breaking allows; not before closing punctuation, small kana and the other characters that
// may not start a line, nor after opening punctuation, nor on either side of a quotation mark.
#pragma once

namespace korvane {

bool BreaksBetweenIdeographic(char32_t before, char32_t after);

}  // namespace korvane
