// One run of characters in one face shaped by HarfBuzz: ligatures, kerning, marks and the
// forms of complex scripts, as the font's tables ask for them.
#pragma once

#include <cstddef>
#include <vector>

#include "full_svg/text_fonts.h"
#include "full_svg/text_layout.h"

namespace korvane {

// Advances and offsets in font units, y upwards; `character` and `clusterEnd` bound the
// characters of the glyph's cluster (indices into the content's characters).
struct ShapedGlyph {
  unsigned glyph = 0;
  std::size_t character = 0;
  std::size_t clusterEnd = 0;
  double xAdvance = 0, yAdvance = 0;
  double xOffset = 0, yOffset = 0;
};

// Characters [begin, end) in visual order of their glyphs: right to left runs come out
// reversed, as HarfBuzz orders them.
std::vector<ShapedGlyph> ShapeRun(FontFace& face, const std::vector<TextCharacter>& characters,
                                  std::size_t begin, std::size_t end, const TextSpanStyle& style,
                                  bool rightToLeft = false, bool vertical = false);

// font-feature-settings as CSS writes it ("liga" 0, "smcp") in HarfBuzz's form; values it
// cannot read are left out.
std::vector<std::string> FeatureSettings(const std::string& css);

}  // namespace korvane
