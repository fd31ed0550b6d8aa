// Text from outside (paths, fields of a file) made fit for a one-line diagnostic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// A field quoted in a diagnostic shows this many bytes at most, so a huge unreadable line
// cannot become a huge message.
constexpr std::size_t kMaxQuotedField = 40;

// Control characters written as escapes (\n, \r, \t, \xHH), so a message stays one line and a
// terminal shows escape sequences instead of obeying them. The C1 controls, U+0080 to U+009F
// in UTF-8, count as control characters too. Every other byte, UTF-8 included, is kept.
std::string EscapeControlCharacters(std::string_view text);

// The field escaped and in single quotes, cut after kMaxQuotedField bytes (never inside a UTF-8
// sequence) with "..." where it was cut.
std::string QuotedField(std::string_view field);

}  // namespace korvane
