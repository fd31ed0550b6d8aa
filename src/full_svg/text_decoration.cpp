#include "full_svg/text_decoration.h"

#include <cmath>
#include <map>

namespace korvane {

namespace {

// Glyphs closer than this to one baseline share a line.
constexpr double kSameBaseline = 1e-6;

struct Stretch {
  std::size_t source = 0;
  double left = 0, right = 0, baseline = 0;
};

// The stretches of glyphs each decorating element spans: a glyph of an element lies in the
// stretch of every decorating element it is inside, until the baseline turns or moves.
std::vector<Stretch> DecoratedStretches(const CollectedText& text, const TextLayout& layout) {
  std::vector<Stretch> stretches;
  std::map<std::size_t, std::size_t> open;  // decorating source to its stretch
  for (std::size_t g = 0; g < layout.glyphs.size(); ++g) {
    const PlacedGlyph& glyph = layout.glyphs[g];
    std::map<std::size_t, std::size_t> still;
    for (std::size_t s = glyph.span; s != TextSource::kNoParent; s = text.sources[s].parent) {
      if (!text.sources[s].style.text.decoration.Any() || glyph.rotation != 0) continue;
      const auto found = open.find(s);
      if (found != open.end() &&
          std::fabs(stretches[found->second].baseline - glyph.origin.y) < kSameBaseline) {
        Stretch& stretch = stretches[found->second];
        stretch.left = std::min(stretch.left, glyph.origin.x);
        stretch.right = std::max(stretch.right, glyph.origin.x + glyph.advance);
        still[s] = found->second;
      } else {
        still[s] = stretches.size();
        stretches.push_back(
            Stretch{s, glyph.origin.x, glyph.origin.x + glyph.advance, glyph.origin.y});
      }
    }
    open = std::move(still);
  }
  return stretches;
}

Subpath Band(double left, double right, double top, double thickness) {
  Subpath band;
  band.closed = true;
  band.points = {{left, top}, {right, top}, {right, top + thickness}, {left, top + thickness}};
  return band;
}

}  // namespace

std::vector<DecorationArea> DecorationAreas(const CollectedText& text, const TextLayout& layout,
                                            FontLibrary& fonts) {
  std::vector<DecorationArea> areas;
  for (const Stretch& stretch : DecoratedStretches(text, layout)) {
    if (!(stretch.right > stretch.left)) continue;
    const TextSource& source = text.sources[stretch.source];
    FontChoice* choice = fonts.Choose(source.style.text.font);
    FontFace* face = choice != nullptr ? choice->Primary() : nullptr;
    if (face == nullptr || !(source.style.fontSize > 0)) continue;
    const double scale = source.style.fontSize / face->UnitsPerEm();
    const Decoration& lines = source.style.text.decoration;
    const double underline = face->UnderlineThickness() * scale;
    // The underline position is the middle of its stroke, the strikeout position the top.
    if (lines.underline)
      areas.push_back(
          {stretch.source, false,
           Band(stretch.left, stretch.right,
                stretch.baseline - face->UnderlinePosition() * scale - underline / 2, underline)});
    if (lines.overline)
      areas.push_back({stretch.source, false,
                       Band(stretch.left, stretch.right,
                            stretch.baseline - face->Ascender() * scale, underline)});
    if (lines.lineThrough)
      areas.push_back(
          {stretch.source, true,
           Band(stretch.left, stretch.right, stretch.baseline - face->StrikeoutPosition() * scale,
                face->StrikeoutThickness() * scale)});
  }
  return areas;
}

}  // namespace korvane
