// Flowed text in vertical writing modes: its lines are columns, side by side from the right
// (vertical-rl) or from the left (vertical-lr), each filled from the top. They are found and
// filled as horizontal lines are, in a frame turned a quarter, and turned back once placed.
#pragma once

#include "full_svg/text_content.h"
#include "full_svg/text_flow.h"
#include "full_svg/text_fonts.h"

namespace korvane {

// The region as the lines of the turned frame see it: the frame's x runs down the page, along
// a column, and its y across the columns, from one to the next. A band inline-size high (of
// infinite width) has its first column on the text's x, taken as the central baseline that
// lies `centralOffset` beyond the alphabetic one, as Inkscape sets it.
FlowRegion TurnedForColumns(const FlowRegion& region, bool leftToRight, double centralOffset);

// Moves the characters the frame placed back into the text's user space: the first of each
// column at its alphabetic baseline (its turned glyphs' feet) or, set upright, on the column's
// middle `centralOffset` beyond it; the room flowing gave along the line goes down the column.
void TurnPlacedCharactersBack(CollectedText& text, bool leftToRight, double centralOffset,
                              FontLibrary& fonts);

}  // namespace korvane
