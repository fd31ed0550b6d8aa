#include <gtest/gtest.h>

#include <string>

#include "drawing/svg_loader.h"

namespace korvane {
namespace {

// The XML reader steps over UTF-8 sequences as their lead byte announces them; one cut short
// by the end of the text must not carry it past the text (the sanitizer build sees any such
// read, since each text here has no spare capacity behind its terminator).
TEST(LoadFromText, AUtf8SequenceCutShortByTheEndNeverReadsPastTheText) {
  // A text with a byte above ASCII near its end is copied for the reader; one that ends in
  // ASCII is read where it is, here in the middle of a reference, a comment or a tag.
  const char* endings[] = {
      "\xEA", "\xF0", "\xF4\x80", "\xC3", "\xEA\n", "\xF0\x9F\x98", "\xF0\x9F\x98\x80",
      "&",    "&#x",  "&am",      "<!-",  "</",     "=\"",          "\xC3\xA9 "};
  const char* openings[] = {"<svg><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>text ",
                            "<svg><polygon points=\"0,0 1,",
                            "<svg><",
                            "<svg a",
                            "<?xml ",
                            "<svg><!-- "};
  for (const char* declaration : {"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"}) {
    for (const char* opening : openings) {
      for (const char* ending : endings) {
        std::string text = std::string(declaration) + opening + ending;
        text.shrink_to_fit();
        SvgLoader drawing;
        EXPECT_FALSE(drawing.LoadFromText(text)) << text;
        EXPECT_FALSE(drawing.failureReason.empty());
      }
    }
  }
}

}  // namespace
}  // namespace korvane
