// Text from outside (paths, fields of a file) made fit for a one-line diagnostic.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// "<program>: <path>: <reason>" (or "<program>: <reason>" without a path), escaped, as one line.
void PrintDiagnostic(std::FILE* diagnostics, const char* program, const std::string& path,
                     const std::string& reason);

// A line of a text file that could not be read, and why.
struct UnreadableLine {
  std::size_t lineNumber = 0;  // counted from 1
  std::string reason;
};

// Past this many, unreadable lines are counted instead of listed, so a file given by mistake
// (a picture, an archive) does not flood the terminal.
constexpr std::size_t kMaxReportedLines = 50;

// "<program>: <path>:<line>: <reason>" for each, up to kMaxReportedLines, then one line that
// counts the rest.
void ReportUnreadableLines(std::FILE* diagnostics, const char* program, const std::string& path,
                           const std::vector<UnreadableLine>& lines);

}  // namespace korvane
