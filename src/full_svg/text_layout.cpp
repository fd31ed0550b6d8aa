#include "full_svg/text_layout.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "full_svg/text_bidi.h"
#include "full_svg/text_orientation.h"
#include "full_svg/text_shaping.h"

namespace korvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Glyph edges this close are taken to meet.
constexpr double kSameEdge = 1e-9;

// The characters of one chunk that one face shapes with one set of features, in one
// direction.
struct Run {
  std::size_t begin = 0, end = 0;
  FontFace* face = nullptr;
  std::uint8_t level = 0;  // the bidirectional embedding level: odd runs right to left
  bool upright = false;    // in vertical text, shaped top to bottom
  // Shaped apart from text of another script, as the renderer shapes each script run.
  hb_script_t script = HB_SCRIPT_COMMON;
};

// How far below the text's position the font's alphabetic baseline lies when `baseline` is
// the one that stands there, in user units. Fonts without a baseline table get the places
// renderers give them from the font's metrics.
double BaselineOffset(const FontFace& face, Baseline baseline, double scale) {
  switch (baseline) {
    case Baseline::kMiddle:
      return face.XHeight() / 2 * scale;
    case Baseline::kCentral:
      return (face.Ascender() + face.Descender()) / 2 * scale;
    case Baseline::kHanging:
      return 0.8 * face.Ascender() * scale;
    case Baseline::kMathematical:
      return 0.5 * face.Ascender() * scale;
    case Baseline::kIdeographic:
    case Baseline::kTextBottom:
      return face.Descender() * scale;
    case Baseline::kTextTop:
      return face.Ascender() * scale;
    case Baseline::kAuto:
    case Baseline::kAlphabetic:
      break;
  }
  return 0;
}

// Whether a character of vertical text stands upright, shaped top to bottom with the font's
// vertical forms and metrics, rather than turned with the horizontal run it is part of.
bool StandsUpright(const TextSpanStyle& style, char32_t code) {
  if (!style.vertical || style.orientation == TextOrientation::kSideways) return false;
  return style.orientation == TextOrientation::kUpright || StandsUprightInVerticalText(code);
}

// A turned glyph of vertical text: a quarter clockwise about the pen, with the middle of the
// font's em (between its ascender and descender) on the line.
void TurnSideways(const FontFace& face, double scale, const PointD& pen, PlacedGlyph& glyph) {
  glyph.rotation += 90;
  glyph.origin = {
      pen.x - (face.Ascender() + face.Descender()) / 2 * scale - (glyph.origin.y - pen.y),
      pen.y + (glyph.origin.x - pen.x)};
}

// Characters the renderer chooses no font for (Pango's rule): spaces, format characters and
// variation selectors are drawn in the font of the character before them, or of the one after
// at the start of a run, so a space in Arabic text keeps the Arabic font's width.
bool TakesNeighboursFont(char32_t code) {
  return code == 0x20 || code == 0xA0 || code == 0xAD || (code >= 0x2000 && code <= 0x200F) ||
         (code >= 0x2028 && code <= 0x202F) || (code >= 0x205F && code <= 0x2064) ||
         code == 0x3000 || code == 0xFEFF || (code >= 0xFE00 && code <= 0xFE0F) ||
         (code >= 0xE0100 && code <= 0xE01EF);
}

// The script each character is set in, as the renderer itemizes text: punctuation, digits,
// symbols and marks (common and inherited characters) take the script of the letters before
// them, or at the start of the text of those after them.
std::vector<hb_script_t> RunScripts(const std::vector<TextCharacter>& characters, std::size_t begin,
                                    std::size_t end) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(end - begin, HB_SCRIPT_COMMON);
  hb_script_t current = HB_SCRIPT_COMMON;
  std::size_t leading = 0;  // characters before the first letter
  for (std::size_t i = begin; i < end; ++i) {
    const hb_script_t script = hb_unicode_script(unicode, characters[i].code);
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
        script != HB_SCRIPT_UNKNOWN) {
      if (current == HB_SCRIPT_COMMON) leading = i - begin;
      current = script;
    }
    scripts[i - begin] = current;
  }
  std::fill(scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(leading),
            scripts[leading]);
  return scripts;
}

// Whether two characters fall in one item as the renderer itemizes text, the unit its spaces
// take a font in: the same font list, direction and script.
bool SameItem(const std::vector<FontChoice*>& choices, const std::vector<std::uint8_t>& levels,
              const std::vector<hb_script_t>& scripts, std::size_t a, std::size_t b) {
  return choices[a] == choices[b] && levels[a] == levels[b] && scripts[a] == scripts[b];
}

bool SameShaping(const TextSpanStyle& a, const TextSpanStyle& b) {
  return a.fontSize == b.fontSize && a.baseline == b.baseline && a.kerning == b.kerning &&
         a.smallCaps == b.smallCaps && a.features == b.features &&
         (a.letterSpacing == 0) == (b.letterSpacing == 0);
}

std::vector<BidiElement> BidiElementsOf(const TextContent& content) {
  std::vector<BidiElement> elements;
  const bool explicitLevels =
      std::any_of(content.spans.begin(), content.spans.end(),
                  [](const TextSpanStyle& span) { return span.bidi != UnicodeBidi::kNormal; });
  if (!explicitLevels) return elements;
  for (const TextSpanStyle& span : content.spans)
    elements.push_back({span.bidi, span.rightToLeft, span.parent});
  return elements;
}

class ChunkLayout {
 public:
  ChunkLayout(const TextContent& content, FontLibrary& fonts, TextLayout& layout)
      : content_(content), fonts_(fonts), layout_(layout), bidiElements_(BidiElementsOf(content)) {}

  // Lays out characters [begin, end) from the pen, which it leaves after the last advance.
  void LayOut(std::size_t begin, std::size_t end, PointD& pen);

 private:
  std::vector<Run> FindRuns(std::size_t begin, std::size_t end);
  std::vector<std::uint8_t> ChunkLevels(std::size_t begin, std::size_t end) const;
  void MoveSpacesToBetterFaces(std::size_t begin, const std::vector<std::uint8_t>& levels,
                               const std::vector<hb_script_t>& scripts,
                               const std::vector<FontChoice*>& choices,
                               const std::vector<bool>& borrows,
                               std::vector<FontFace*>& faces) const;
  std::vector<FontFace*> FacesOf(std::size_t begin, std::size_t end,
                                 const std::vector<std::uint8_t>& levels,
                                 const std::vector<hb_script_t>& scripts);
  FontChoice* ChoiceOf(const TextCharacter& character);
  void AdjustLengths(std::size_t begin, std::size_t end, std::size_t firstGlyph, PointD& pen);
  FontFace* FaceOf(const TextCharacter& character);
  void Place(const Run& run, PointD& pen);

  const TextContent& content_;
  FontLibrary& fonts_;
  TextLayout& layout_;
  std::map<std::size_t, FontChoice*> choices_;
  // The spans' unicode-bidi, read once for every chunk; none when no span has one.
  std::vector<BidiElement> bidiElements_;
};

FontChoice* ChunkLayout::ChoiceOf(const TextCharacter& character) {
  auto found = choices_.find(character.span);
  if (found == choices_.end())
    found =
        choices_.emplace(character.span, fonts_.Choose(content_.spans[character.span].font)).first;
  return found->second;
}

FontFace* ChunkLayout::FaceOf(const TextCharacter& character) {
  FontChoice* choice = ChoiceOf(character);
  if (choice == nullptr) return nullptr;
  if (FontFace* face = choice->FaceFor(character.code)) return face;
  // Format and control characters draw nothing in any font; others are counted as missing.
  const char32_t code = character.code;
  const bool format = code < 0x20 || (code >= 0x200B && code <= 0x200F) ||
                      (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
                      code == 0xFEFF;
  if (!format) ++layout_.missingCharacters;
  return choice->Primary();
}

// Each chunk is a bidirectional paragraph of its own, in the direction of its first
// character's element, the elements' unicode-bidi applied.
std::vector<std::uint8_t> ChunkLayout::ChunkLevels(std::size_t begin, std::size_t end) const {
  std::vector<char32_t> codes;
  std::vector<std::size_t> elementOf;
  for (std::size_t i = begin; i < end; ++i) {
    codes.push_back(content_.characters[i].code);
    elementOf.push_back(content_.characters[i].span);
  }
  const bool rightToLeft = content_.spans[content_.characters[begin].span].rightToLeft;
  if (bidiElements_.empty()) return EmbeddingLevels(codes, rightToLeft);
  return ElementEmbeddingLevels(codes, elementOf, bidiElements_, rightToLeft);
}

std::vector<Run> ChunkLayout::FindRuns(std::size_t begin, std::size_t end) {
  const std::vector<std::uint8_t> levels = ChunkLevels(begin, end);
  const std::vector<hb_script_t> scripts = RunScripts(content_.characters, begin, end);
  const std::vector<FontFace*> faces = FacesOf(begin, end, levels, scripts);
  std::vector<Run> runs;
  for (std::size_t i = begin; i < end; ++i) {
    const std::uint8_t level = levels[i - begin];
    const TextCharacter& character = content_.characters[i];
    // A font size of zero draws nothing and takes no room.
    if (!(content_.spans[character.span].fontSize > 0)) continue;
    FontFace* face = faces[i - begin];
    if (face == nullptr) continue;
    const bool upright = StandsUpright(content_.spans[character.span], character.code);
    const hb_script_t script = scripts[i - begin];
    if (!runs.empty() && runs.back().end == i && runs.back().face == face &&
        runs.back().level == level && runs.back().upright == upright &&
        runs.back().script == script &&
        SameShaping(content_.spans[content_.characters[runs.back().begin].span],
                    content_.spans[character.span])) {
      runs.back().end = i + 1;
      continue;
    }
    runs.push_back(Run{i, i + 1, face, level, upright, script});
  }
  return runs;
}

// The face of each character: its own, or for the characters that take a neighbour's, the
// face of the one before it in the same item, else of the next such one after it, when that
// face has the character (a space alone between two scripts takes the list's first font).
std::vector<FontFace*> ChunkLayout::FacesOf(std::size_t begin, std::size_t end,
                                            const std::vector<std::uint8_t>& levels,
                                            const std::vector<hb_script_t>& scripts) {
  std::vector<FontFace*> faces(end - begin, nullptr);
  std::vector<FontChoice*> choices(end - begin, nullptr);
  std::vector<bool> borrows(end - begin, false);
  for (std::size_t i = begin; i < end; ++i) {
    const TextCharacter& character = content_.characters[i];
    choices[i - begin] = ChoiceOf(character);
    borrows[i - begin] = TakesNeighboursFont(character.code);
    if (!borrows[i - begin]) faces[i - begin] = FaceOf(character);
  }
  const auto sameRun = [&](std::size_t a, std::size_t b) {
    return SameItem(choices, levels, scripts, a, b);
  };
  for (std::size_t k = 0; k < faces.size(); ++k) {
    if (!borrows[k]) continue;
    const char32_t code = content_.characters[begin + k].code;
    FontFace* neighbour = nullptr;
    if (k > 0 && sameRun(k - 1, k)) {
      neighbour = faces[k - 1];
    } else {
      std::size_t next = k + 1;
      while (next < faces.size() && borrows[next] && sameRun(next, k)) ++next;
      if (next < faces.size() && sameRun(next, k)) neighbour = faces[next];
    }
    faces[k] = neighbour != nullptr && neighbour->HasCharacter(code)
                   ? neighbour
                   : FaceOf(content_.characters[begin + k]);
  }
  MoveSpacesToBetterFaces(begin, levels, scripts, choices, borrows, faces);
  return faces;
}

// Spaces between a fallback face and a better one of the same choice in one script run go
// with the better face, as Pango moves them (so "字 (" takes the Latin font's narrow space,
// not the ideographic font's half-em one).
void ChunkLayout::MoveSpacesToBetterFaces(std::size_t begin,
                                          const std::vector<std::uint8_t>& levels,
                                          const std::vector<hb_script_t>& scripts,
                                          const std::vector<FontChoice*>& choices,
                                          const std::vector<bool>& borrows,
                                          std::vector<FontFace*>& faces) const {
  const auto sameRun = [&](std::size_t a, std::size_t b) {
    return SameItem(choices, levels, scripts, a, b);
  };
  for (std::size_t first = 1; first < faces.size(); ++first) {
    if (!borrows[first] || borrows[first - 1]) continue;
    std::size_t next = first;
    while (next < faces.size() && borrows[next]) ++next;
    const std::size_t before = first - 1;
    if (next == faces.size() || choices[before] == nullptr || !sameRun(before, next) ||
        faces[next] == nullptr || faces[next] == faces[before])
      continue;
    const auto code = [&](std::size_t k) { return content_.characters[begin + k].code; };
    if (choices[before]->Rank(faces[next]) >= choices[before]->Rank(faces[before])) continue;
    bool moves = true;
    for (std::size_t k = first; k < next && moves; ++k)
      moves = sameRun(k, next) && faces[k] == faces[before] && faces[next]->HasCharacter(code(k));
    if (moves)
      for (std::size_t k = first; k < next; ++k) faces[k] = faces[next];
    first = next;
  }
}

// Each cluster takes the dx, dy and rotate of its first character (those of the others move
// the pen too); letter-spacing and word-spacing follow every character. Upright runs of
// vertical text stand where the font's vertical origin puts them: centred on the line, the
// top of the em at the pen.
void ChunkLayout::Place(const Run& run, PointD& pen) {
  const TextSpanStyle& runStyle = content_.spans[content_.characters[run.begin].span];
  const std::vector<ShapedGlyph> shaped =
      ShapeRun(*run.face, content_.characters, run.begin, run.end, runStyle, run.level % 2 == 1,
               run.upright);
  const double scale = runStyle.fontSize / run.face->UnitsPerEm();
  for (std::size_t g = 0; g < shaped.size(); ++g) {
    const ShapedGlyph& glyph = shaped[g];
    const bool clusterStart = g == 0 || shaped[g - 1].character != glyph.character;
    const bool clusterEnd = g + 1 == shaped.size() || shaped[g + 1].character != glyph.character;
    const std::size_t clusterEndCharacter = glyph.clusterEnd;
    if (clusterStart) {
      for (std::size_t c = glyph.character; c < clusterEndCharacter; ++c) {
        const TextCharacter& character = content_.characters[c];
        pen.x += character.dx.value_or(0);
        pen.y += character.dy.value_or(0);
      }
    }
    const TextCharacter& first = content_.characters[glyph.character];
    const TextSpanStyle& style = content_.spans[first.span];
    PlacedGlyph placed;
    placed.face = run.face;
    placed.glyph = glyph.glyph;
    placed.span = first.span;
    placed.character = glyph.character;
    placed.scale = scale;
    placed.rotation = first.rotate.value_or(0);
    const double angle = placed.rotation * kPi / 180;
    const double offsetX = glyph.xOffset * scale, offsetY = -glyph.yOffset * scale;
    const PointD offset{offsetX * std::cos(angle) - offsetY * std::sin(angle),
                        offsetX * std::sin(angle) + offsetY * std::cos(angle)};
    if (run.upright) {
      // A baseline shift moves upright glyphs across the line, as it moves turned ones.
      placed.origin = {pen.x + style.baselineShift + offset.x, pen.y + offset.y};
      placed.advance = -glyph.yAdvance * scale;
    } else {
      placed.origin = {pen.x + offset.x, pen.y - style.baselineShift +
                                             BaselineOffset(*run.face, runStyle.baseline, scale) +
                                             offset.y};
      placed.advance = glyph.xAdvance * scale;
    }
    double& along = runStyle.vertical ? pen.y : pen.x;
    if (runStyle.vertical && !run.upright) TurnSideways(*run.face, scale, pen, placed);
    along += placed.advance;
    if (clusterEnd) {
      for (std::size_t c = glyph.character; c < clusterEndCharacter; ++c) {
        const TextCharacter& character = content_.characters[c];
        const TextSpanStyle& spacing = content_.spans[character.span];
        along += spacing.letterSpacing;
        if (character.code == U' ') along += spacing.wordSpacing;
      }
    }
    if (glyph.glyph != 0) layout_.glyphs.push_back(placed);
  }
}

void ChunkLayout::LayOut(std::size_t begin, std::size_t end, PointD& pen) {
  const std::size_t firstGlyph = layout_.glyphs.size();
  const TextSpanStyle& chunkStyle = content_.spans[content_.characters[begin].span];
  const double start = chunkStyle.vertical ? pen.y : pen.x;
  const std::vector<Run> runs = FindRuns(begin, end);
  std::vector<std::uint8_t> levels;
  for (const Run& run : runs) levels.push_back(run.level);
  for (const std::size_t index : VisualOrder(levels)) Place(runs[index], pen);
  const bool vertical = chunkStyle.vertical;
  if (!vertical) AdjustLengths(begin, end, firstGlyph, pen);
  const double width = (vertical ? pen.y : pen.x) - start;
  TextAnchor anchor = chunkStyle.anchor;
  if (chunkStyle.rightToLeft && anchor != TextAnchor::kMiddle)
    anchor = anchor == TextAnchor::kStart ? TextAnchor::kEnd : TextAnchor::kStart;
  double shift = 0;
  if (anchor == TextAnchor::kMiddle) shift = -width / 2;
  if (anchor == TextAnchor::kEnd) shift = -width;
  if (shift == 0) return;
  for (std::size_t g = firstGlyph; g < layout_.glyphs.size(); ++g)
    (vertical ? layout_.glyphs[g].origin.y : layout_.glyphs[g].origin.x) += shift;
  (vertical ? pen.y : pen.x) += shift;
}

// Elements whose characters all lie in the chunk take their textLength here, before the
// chunk is anchored; what follows them in the chunk moves by what they gained.
void ChunkLayout::AdjustLengths(std::size_t begin, std::size_t end, std::size_t firstGlyph,
                                PointD& pen) {
  auto& glyphs = layout_.glyphs;
  // Inner elements first, so that an outer one measures what they became.
  for (auto adjusted = content_.adjustments.rbegin(); adjusted != content_.adjustments.rend();
       ++adjusted) {
    const LengthAdjustment& adjustment = *adjusted;
    if (adjustment.first < begin || adjustment.end > end || adjustment.first >= adjustment.end)
      continue;
    const auto inside = [&](const PlacedGlyph& glyph) {
      return glyph.character >= adjustment.first && glyph.character < adjustment.end;
    };
    double left = std::numeric_limits<double>::infinity(), right = -left;
    std::vector<double> clusterLefts;
    for (std::size_t g = firstGlyph; g < glyphs.size(); ++g) {
      if (!inside(glyphs[g])) continue;
      left = std::min(left, glyphs[g].origin.x);
      right = std::max(right, glyphs[g].origin.x + glyphs[g].advance);
      if (g == firstGlyph || glyphs[g - 1].character != glyphs[g].character)
        clusterLefts.push_back(glyphs[g].origin.x);
    }
    const double natural = right - left;
    if (!(natural > 0) || !(adjustment.length > 0)) continue;
    if (!adjustment.stretchGlyphs && clusterLefts.size() < 2) continue;
    const double extra = adjustment.length - natural;
    std::sort(clusterLefts.begin(), clusterLefts.end());
    const double gap = clusterLefts.size() > 1 ? extra / double(clusterLefts.size() - 1) : 0;
    for (std::size_t g = firstGlyph; g < glyphs.size(); ++g) {
      PlacedGlyph& glyph = glyphs[g];
      if (!inside(glyph)) {
        if (glyph.origin.x >= right - kSameEdge) glyph.origin.x += extra;
        continue;
      }
      if (adjustment.stretchGlyphs) {
        const double factor = adjustment.length / natural;
        glyph.origin.x = left + (glyph.origin.x - left) * factor;
        glyph.advance *= factor;
        glyph.stretch *= factor;
      } else {
        const auto rank =
            std::lower_bound(clusterLefts.begin(), clusterLefts.end(), glyph.origin.x - kSameEdge) -
            clusterLefts.begin();
        glyph.origin.x += gap * static_cast<double>(rank);
      }
    }
    pen.x += extra;
  }
}

// The glyphs of a chunk laid out along a path: each stands where its middle falls, turned
// to the path's direction there (and, to be stretched, keeps where it lay in the path's frame
// for its outline to bend onto the path). The pen ends where the last glyph's advance ends.
void PlaceOnPath(const TextPathShape& path, std::size_t firstGlyph, TextLayout& layout,
                 PointD pathPen, PointD& pen) {
  std::size_t kept = firstGlyph;
  for (std::size_t g = firstGlyph; g < layout.glyphs.size(); ++g) {
    PlacedGlyph glyph = layout.glyphs[g];
    PointD middle;
    double angle = 0;
    if (!path.PointAt(glyph.origin.x + glyph.advance / 2, middle, angle)) {
      ++layout.glyphsOffPath;
      continue;
    }
    if (path.stretch) {
      glyph.bend = &path;
      glyph.toPath = glyph.FontToUser();
    }
    const double cosine = std::cos(angle), sine = std::sin(angle);
    const double along = -glyph.advance / 2, off = glyph.origin.y;
    glyph.origin = {middle.x + along * cosine - off * sine, middle.y + along * sine + off * cosine};
    glyph.rotation += angle * 180 / kPi;
    layout.glyphs[kept++] = glyph;
  }
  layout.glyphs.resize(kept);
  PointD end;
  double angle = 0;
  if (path.PointAt(std::clamp(pathPen.x, 0.0, path.Length()), end, angle)) pen = end;
}

}  // namespace

Affine PlacedGlyph::FontToUser() const {
  const double angle = rotation * kPi / 180;
  const double cosine = std::cos(angle) * scale, sine = std::sin(angle) * scale;
  return Affine{cosine * stretch, sine * stretch, sine, -cosine, origin.x, origin.y};
}

TextLayout LayOutText(const TextContent& content, FontLibrary& fonts) {
  TextLayout layout;
  ChunkLayout chunks(content, fonts, layout);
  PointD pen{0, 0};
  PointD pathPen{0, 0};  // along the path of the textPath being laid out
  const std::size_t count = content.characters.size();
  std::size_t begin = 0;
  while (begin < count) {
    const int path = content.characters[begin].path;
    std::size_t end = begin + 1;
    while (end < count && !content.characters[end].x && !content.characters[end].y &&
           content.characters[end].path == path)
      ++end;
    const std::size_t firstGlyph = layout.glyphs.size();
    if (path < 0) {
      if (content.characters[begin].x) pen.x = *content.characters[begin].x;
      if (content.characters[begin].y) pen.y = *content.characters[begin].y;
      chunks.LayOut(begin, end, pen);
    } else {
      // A textPath starts at its offset along the path, on the path; an x in it is a
      // distance along the path.
      if (begin == 0 || content.characters[begin - 1].path != path)
        pathPen = {content.paths[path].startOffset, 0};
      if (content.characters[begin].x) pathPen.x = *content.characters[begin].x;
      chunks.LayOut(begin, end, pathPen);
      PlaceOnPath(content.paths[path], firstGlyph, layout, pathPen, pen);
    }
    begin = end;
  }
  return layout;
}

}  // namespace korvane
