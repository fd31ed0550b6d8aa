// Text elements: their characters laid out in the system's fonts, and the glyphs of each
// element that holds characters filled and stroked like the outline of a shape.
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "full_svg/full_svg_walk.h"
#include "full_svg/text_content.h"
#include "full_svg/text_decoration.h"
#include "full_svg/text_flow.h"
#include "full_svg/text_layout.h"
#include "full_svg/viewport.h"
#include "svg/shape_rejection.h"

namespace korvane {

namespace {

// The glyphs' outlines in the text's user space, their curves within `tolerance` user units.
SubpathList GlyphOutlines(const std::vector<PlacedGlyph>& glyphs, std::size_t begin,
                          std::size_t end, double tolerance) {
  SubpathList subpaths;
  for (std::size_t g = begin; g < end; ++g) {
    const PlacedGlyph& glyph = glyphs[g];
    const Affine toUser = glyph.FontToUser();
    for (const Subpath& fontPath : glyph.face->Outline(glyph.glyph, tolerance / glyph.scale)) {
      if (glyph.bend != nullptr) {
        subpaths.push_back(glyph.bend->BendOutline(fontPath, glyph.toPath, tolerance));
        continue;
      }
      Subpath path;
      path.closed = fontPath.closed;
      path.points.reserve(fontPath.points.size());
      for (const PointD& point : fontPath.points) path.points.push_back(toUser.Apply(point));
      subpaths.push_back(std::move(path));
    }
  }
  return subpaths;
}

// How often a style sheet's text names an @font-face rule.
int FontFaceRules(const std::string& sheet) {
  int count = 0;
  std::string lower(sheet);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t at = lower.find("@font-face"); at != std::string::npos;
       at = lower.find("@font-face", at + 1))
    ++count;
  return count;
}

// The corners of the box of every glyph, as geometry of its own: a paint in objectBoundingBox
// units is placed by the box of the whole text, not of each glyph it fills.
SubpathList BoxCorners(const SubpathList& outlines) {
  Subpath corners;
  for (const Subpath& outline : outlines) {
    for (const PointD& point : outline.points) {
      if (corners.points.empty()) corners.points = {point, point};
      corners.points[0] = {std::min(corners.points[0].x, point.x),
                           std::min(corners.points[0].y, point.y)};
      corners.points[1] = {std::max(corners.points[1].x, point.x),
                           std::max(corners.points[1].y, point.y)};
    }
  }
  return SubpathList{corners};
}

// The font of flowed text that declares none, and of none declared around it: Inkscape's
// (its medium is 12 px).
constexpr const char* kFlowedTextFamily = "sans-serif";
constexpr double kFlowedTextFontSize = 12;

}  // namespace

// Fonts a document brings along are not loaded: its text is drawn in the system's fonts.
void FullSvgWalk::CountFontRules() {
  if (fontRulesCounted_) return;
  fontRulesCounted_ = true;
  int rules = 0, svgFonts = 0;
  std::vector<const TiXmlElement*> pending{&root_};
  while (!pending.empty()) {
    const TiXmlElement* element = pending.back();
    pending.pop_back();
    if (element->ValueStr() == "font") ++svgFonts;
    if (element->ValueStr() == "style") {
      for (const TiXmlNode* child = element->FirstChild(); child != nullptr;
           child = child->NextSibling())
        if (const TiXmlText* part = child->ToText()) rules += FontFaceRules(part->ValueStr());
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.push_back(child);
  }
  if (rules > 0)
    approximations["@font-face rules not loaded (the system's fonts are used)"] += rules;
  if (svgFonts > 0)
    approximations["SVG fonts not loaded (the system's fonts are used)"] += svgFonts;
}

// False when the element draws nothing at all under its transform.
bool FullSvgWalk::BeginText(const TiXmlElement& element, const Placement& placement) {
  const double stretch = LargestStretch(placement.toRoot);
  if (!std::isfinite(stretch)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return false;
  }
  if (!clipMode_) ++shapeElementsRead;
  if (!(stretch > 0)) return false;
  CountFontRules();
  return true;
}

void FullSvgWalk::FlowText(const FlowRegion& region, CollectedText& text) {
  const std::size_t builtIn = lineBreaking_.BuiltInParagraphs();
  FlowIntoRegion(region, fonts_, lineBreaking_, text);
  const std::size_t unbroken = lineBreaking_.BuiltInParagraphs() - builtIn;
  // Said, not hidden: the lines may then break where the renderer would not break them.
  if (unbroken > 0 && !clipMode_)
    approximations["paragraphs broken by the built-in rules, Pango not loaded (" +
                   lineBreaking_.LoadFailure() + ")"] += static_cast<int>(unbroken);
}

void FullSvgWalk::DrawText(const TiXmlElement& element, const ComputedStyle& style,
                           const Placement& placement) {
  if (!BeginText(element, placement)) return;
  const double tolerance = ElementTolerance(placement.toRoot);
  FlowRegion region;
  bool unreadShape = false;
  const bool wraps = ReadWrapRegion(element, style, styles_, index_, placement.viewport, tolerance,
                                    region, unreadShape);
  if (unreadShape && !clipMode_)
    ++approximations["text whose shape-inside names no shape, drawn from its positions"];
  CollectedText text =
      wraps ? CollectWrappedContent(element, style, styles_, index_, placement.viewport, tolerance)
            : CollectTextContent(element, style, styles_, index_, placement.viewport, tolerance);
  if (!clipMode_)
    for (const auto& [why, count] : text.skipped) rejections[why] += count;
  if (wraps) FlowText(region, text);
  PaintText(element, text, placement);
}

// Inkscape's flowed text, drawn as Inkscape lays it out into its region's rectangle.
void FullSvgWalk::DrawFlowedText(const TiXmlElement& element, const ComputedStyle& style,
                                 const Placement& placement) {
  if (!BeginText(element, placement)) return;
  FlowRegion region;
  if (!ReadFlowRegion(element, index_, placement.viewport, ElementTolerance(placement.toRoot),
                      region)) {
    if (!clipMode_) ++rejections["flowRoot elements without a flowRegion shape"];
    return;
  }
  // Inkscape is the one renderer of flowed text, and it starts from initial values of its own.
  ComputedStyle flowed = style;
  if (!flowed.text.familyGiven) flowed.text.font.families = {kFlowedTextFamily};
  if (!flowed.text.sizeGiven) flowed.fontSize = kFlowedTextFontSize;
  CollectedText text = CollectFlowedContent(element, flowed, styles_, index_, placement.viewport);
  FlowText(region, text);
  PaintText(element, text, placement);
}

// The characters laid out, then their decorations and glyphs painted in the order the
// renderer paints them.
void FullSvgWalk::PaintText(const TiXmlElement& element, const CollectedText& text,
                            const Placement& placement) {
  if (text.content.characters.empty()) return;
  const double tolerance = ElementTolerance(placement.toRoot);
  const TextLayout layout = LayOutText(text.content, fonts_);
  if (layout.missingCharacters > 0 && !clipMode_)
    approximations["characters no installed font has, left out"] += layout.missingCharacters;
  if (layout.glyphs.empty() && fonts_.Choose(text.content.spans.front().font) == nullptr) {
    ++rejections["text elements (no font installed)"];
    return;
  }
  const SubpathList textBox =
      BoxCorners(GlyphOutlines(layout.glyphs, 0, layout.glyphs.size(), tolerance));
  const std::vector<DecorationArea> decorations = DecorationAreas(text, layout, fonts_);
  const auto drawDecorations = [&](bool overText) {
    for (const DecorationArea& decoration : decorations) {
      const ComputedStyle& decorating = text.sources[decoration.source].style;
      if (decoration.overText != overText || !decorating.visible) continue;
      const SubpathList band{decoration.rectangle};
      DrawFill(element, band, decorating, placement, &textBox);
      if (!clipMode_) DrawStroke(element, band, decorating, placement, &textBox);
    }
  };
  drawDecorations(false);
  // The glyphs of one element at a time, in the order they are laid out: each is painted with
  // that element's fill and stroke, fill first.
  std::size_t begin = 0;
  while (begin < layout.glyphs.size()) {
    std::size_t end = begin + 1;
    while (end < layout.glyphs.size() && layout.glyphs[end].span == layout.glyphs[begin].span)
      ++end;
    const TextSource& source = text.sources[layout.glyphs[begin].span];
    if (source.style.visible) {
      // Glyph outlines are drawn for the nonzero rule, whatever the text's fill-rule.
      ComputedStyle glyphStyle = source.style;
      glyphStyle.fillRule = FillRule::kNonZero;
      glyphStyle.clipRule = FillRule::kNonZero;
      // Each glyph an area of its own: a line of text as one area would be one long outline,
      // which hidden-area removal handles far more slowly than many small ones.
      std::vector<SubpathList> outlines;
      // Glyphs count toward the drawing's edges as curves do: a long text in a huge font,
      // drawn by many uses, is millions of them.
      for (std::size_t g = begin; g < end; ++g) {
        SubpathList outline = GlyphOutlines(layout.glyphs, g, g + 1, tolerance);
        if (!CountDrawnEdges(outline)) return;
        if (!outline.empty()) outlines.push_back(std::move(outline));
      }
      for (const SubpathList& outline : outlines)
        DrawFill(element, outline, glyphStyle, placement, &textBox);
      if (!clipMode_)
        for (const SubpathList& outline : outlines)
          DrawStroke(element, outline, glyphStyle, placement, &textBox);
    }
    begin = end;
  }
  drawDecorations(true);
}

}  // namespace korvane
