/*
 * Turns untrusted bytes into one-line messages on a stream the caller passes in. Paths and reasons
 * are escaped when they are printed, while a quoted field is escaped when it is built. The
 * functions share no state, so they can be called in any order.
 */
#include "output/diagnostic_text.h"

namespace korvane {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned char kDelete = 0x7F;
// U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9F;

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == kDelete;
}

bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// High half first, so 0x1B becomes \x1B.
void AppendHexEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    // Where char is signed, a byte such as 0xC2 would be negative and never equal kC1Lead.
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (IsControl(byte)) {
      AppendHexEscape(out, byte);
    } else if (byte == kC1Lead && index + 1 < text.size() &&
               static_cast<unsigned char>(text[index + 1]) >= kC1First &&
               static_cast<unsigned char>(text[index + 1]) <= kC1Last) {
      AppendHexEscape(out, byte);
      // Steps past the second byte too: 0xC2 0x85 becomes \xC2\x85, where a second look at 0x85
      // alone would copy it raw.
      AppendHexEscape(out, static_cast<unsigned char>(text[++index]));
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::string QuotedField(std::string_view field) {
  if (field.size() <= kMaxQuotedField) return "'" + EscapeControlCharacters(field) + "'";
  // Steps back while the first byte left out continues a character: one held in bytes 39 and 40
  // moves the cut to 39 and is dropped whole. The limit counts bytes before escaping, so the
  // result can be longer.
  std::size_t cut = kMaxQuotedField;
  while (cut > 0 && IsContinuationByte(static_cast<unsigned char>(field[cut]))) --cut;
  return "'" + EscapeControlCharacters(field.substr(0, cut)) + "...'";
}

void PrintDiagnostic(std::FILE* diagnostics, const char* program, const std::string& path,
                     const std::string& reason) {
  // A zero byte is \x00 by now, so %s does not stop at it.
  const std::string shownReason = EscapeControlCharacters(reason);
  if (path.empty())
    std::fprintf(diagnostics, "%s: %s\n", program, shownReason.c_str());
  else
    std::fprintf(diagnostics, "%s: %s: %s\n", program, EscapeControlCharacters(path).c_str(),
                 shownReason.c_str());
}

void ReportUnreadableLines(std::FILE* diagnostics, const char* program, const std::string& path,
                           const std::vector<UnreadableLine>& lines) {
  for (std::size_t index = 0; index < lines.size() && index < kMaxReportedLines; ++index)
    PrintDiagnostic(diagnostics, program, path + ":" + std::to_string(lines[index].lineNumber),
                    lines[index].reason);
  // With 53 lines, 50 are listed and this one says 3 more; with exactly 50 it is not printed.
  if (lines.size() > kMaxReportedLines)
    PrintDiagnostic(
        diagnostics, program, path,
        "and " + std::to_string(lines.size() - kMaxReportedLines) + " more unreadable lines");
}

}  // namespace korvane
