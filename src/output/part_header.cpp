/*
 * Builds the opening lines of an LDraw part and checks single texts for bytes that would break a
 * line; the builder copies its texts as they are, so the check has to come first.
 */
#include "output/part_header.h"

namespace korvane {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

}  // namespace

std::string FormatPartHeader(const PartHeader& header) {
  std::string text = "0 " + header.description + kLineEnd;
  text += "0 Name: " + header.fileName + kLineEnd;
  if (!header.author.empty()) text += "0 Author: " + header.author + kLineEnd;
  text += std::string("0 !LDRAW_ORG Unofficial_Part") + kLineEnd;
  if (!header.licence.empty()) text += "0 !LICENSE " + header.licence + kLineEnd;
  return text;
}

bool CheckHeaderText(const std::string& text, std::string& reason) {
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    // Compared unsigned, since UTF-8 bytes from 0x80 up would be negative in a signed char and
    // fall below 0x20.
    if (byte < kFirstPrintable || byte == kDelete) {
      reason = "needs a text of one line, without control characters";
      return false;
    }
  }
  return true;
}

}  // namespace korvane
