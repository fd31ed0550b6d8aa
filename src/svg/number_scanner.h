// Scanners for the compact number syntax of point lists and path data. Every scanner works on
// a cursor into a NUL-terminated text, moves it forward on success and leaves it where it was
// on failure.
#pragma once

#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// Tab, line feed, carriage return and space; nothing else (no vertical tab, no comma).
bool IsWhiteSpace(char character);
void SkipSpaces(const char*& cursor);

// Whether the character may extend a number token whose previous character is `previous`
// ('\0' for the first character). A '-' only starts a token or follows an exponent letter;
// a '+' never belongs to a token.
bool IsNumberChar(char character, char previous);

// One token: the longest run of number characters, valued by its longest leading part that
// reads as a decimal number. The rest of the token (".3" of "1.2.3") is consumed and dropped.
// No white space is skipped in front.
bool ScanNumber(const char*& cursor, double& number);

// Numbers with separators (white space, at most one comma, white space) after each. Appends
// to `numbers`; true when at least one was read.
bool ScanNumberList(const char*& cursor, std::vector<double>& numbers);

// Numbers taken two at a time as points. An incomplete last pair is given back unconsumed.
bool ScanPointList(const char*& cursor, std::vector<PointD>& points);

}  // namespace korvane
