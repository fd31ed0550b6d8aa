#include "full_svg/text_flow.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "full_svg/element_index.h"
#include "full_svg/svg_values.h"
#include "full_svg/text_flow_area.h"
#include "full_svg/text_flow_vertical.h"
#include "full_svg/text_layout.h"
#include "full_svg/transform_list.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// Drawn as nothing and taking no room: the space a line breaks at, the lines that overflow.
constexpr char32_t kZeroWidthSpace = 0x200B;
// Lines left empty one after another before the region is taken as full: a region a line
// height too small for could otherwise be stepped down almost without end.
constexpr int kMaxEmptyLines = 100000;

// Where each character of a paragraph laid out on one line starts and ends.
struct Extents {
  std::vector<double> starts, ends;
  bool reversed = false;  // set right to left: the extents are laid end to end in reading order
};

Extents MeasureParagraph(const CollectedText& text, std::size_t begin, std::size_t end,
                         FontLibrary& fonts) {
  TextContent line;
  line.spans = text.content.spans;
  for (TextSpanStyle& span : line.spans) span.anchor = TextAnchor::kStart;
  line.characters.assign(text.content.characters.begin() + static_cast<std::ptrdiff_t>(begin),
                         text.content.characters.begin() + static_cast<std::ptrdiff_t>(end));
  for (TextCharacter& character : line.characters) character.x = character.y = std::nullopt;
  line.characters.front().x = 0;
  line.characters.front().y = 0;
  const TextLayout layout = LayOutText(line, fonts);
  // Vertical text is laid out down the page.
  const bool vertical = line.spans[line.characters.front().span].vertical;
  Extents extents;
  const double none = std::numeric_limits<double>::quiet_NaN();
  extents.starts.assign(end - begin, none);
  extents.ends.assign(end - begin, none);
  for (const PlacedGlyph& glyph : layout.glyphs) {
    double& start = extents.starts[glyph.character];
    double& finish = extents.ends[glyph.character];
    const double along = vertical ? glyph.origin.y : glyph.origin.x;
    start = std::isnan(start) ? along : std::min(start, along);
    finish = std::isnan(finish) ? along + glyph.advance : std::max(finish, along + glyph.advance);
  }
  // Characters without a glyph of their own (inside a ligature) stand where the one before
  // them ends.
  double previous = 0;
  for (std::size_t i = 0; i < extents.starts.size(); ++i) {
    if (std::isnan(extents.starts[i])) extents.starts[i] = previous;
    if (std::isnan(extents.ends[i])) extents.ends[i] = extents.starts[i];
    previous = extents.ends[i];
  }
  // Right-to-left characters are set leftwards, so where a line's characters stand says
  // nothing of how wide the first of them are: their extents are laid end to end in reading
  // order instead, each as wide as it is drawn.
  bool& reversed = extents.reversed;
  for (std::size_t i = 1; i < extents.starts.size() && !reversed; ++i)
    reversed = extents.starts[i] < extents.starts[i - 1] - 1e-9;
  if (reversed) {
    double along = 0;
    for (std::size_t i = 0; i < extents.starts.size(); ++i) {
      const double width = extents.ends[i] - extents.starts[i];
      along += line.characters[i].dx.value_or(0);
      extents.starts[i] = along;
      along += width;
      extents.ends[i] = along;
    }
  }
  return extents;
}

// The line height of a span: a factor of its font size or a length of its own.
double LineHeight(const TextSource& source) {
  const TextStyle& text = source.style.text;
  return text.lineHeightIsFactor ? text.lineHeight * source.style.fontSize : text.lineHeight;
}

// The room a span takes above and below its baseline: the ascent and descent of its font's em
// box (its ascender and descender scaled to one em, as Inkscape sets a line), each with half
// the leading. A line box is as tall as the most any of its spans, or the block's font (CSS's
// strut), takes above and below. A character the span's font lacks is set in the font that
// falls back for it, and that font's em box counts: a Chinese word in a Latin font makes its
// line as tall as the renderer makes it.
struct LineBox {
  double ascent = 0, descent = 0;
  double Height() const { return ascent + descent; }
  bool Holds(const LineBox& other) const {
    return other.ascent <= ascent + 1e-9 && other.descent <= descent + 1e-9;
  }
  void Take(const LineBox& other) {
    ascent = std::max(ascent, other.ascent);
    descent = std::max(descent, other.descent);
  }
};

LineBox SpanBox(const TextSource& source, FontLibrary& fonts,
                std::optional<char32_t> character = std::nullopt) {
  const double size = source.style.fontSize;
  const double halfLeading = (LineHeight(source) - size) / 2;
  FontChoice* choice = fonts.Choose(source.style.text.font);
  FontFace* face = nullptr;
  if (choice != nullptr && character) face = choice->FaceFor(*character);
  if (choice != nullptr && face == nullptr) face = choice->Primary();
  const double ascent = face != nullptr ? face->EmBoxAscender() / face->UnitsPerEm() : 1;
  return LineBox{ascent * size + halfLeading, (1 - ascent) * size + halfLeading};
}

bool ReadFlowRectangle(const TiXmlElement& rect, const ViewportSize& viewport, FlowRegion& region);

// The first length of an x or y list, zero when there is none.
double FirstLength(const char* list, LengthAxis axis, const ViewportSize& viewport) {
  if (list == nullptr) return 0;
  std::string text(list);
  const std::size_t start = text.find_first_not_of(" \t\n\r,");
  if (start == std::string::npos) return 0;
  const std::size_t end = text.find_first_of(" \t\n\r,", start);
  double value = 0;
  if (!ParseLength(text.substr(start, end - start).c_str(), axis, viewport, value)) return 0;
  return value;
}

// The shapes shape-subtract names, each grown by its own shape-margin (Inkscape reads the
// margin on the shape, not on the text), as one area.
SubpathList ReadSubtractedArea(const TextStyle& style, const StyleResolver& styles,
                               const ElementIndex& index, const ViewportSize& viewport,
                               double tolerance) {
  std::vector<SubpathList> shapes;
  for (const std::string& id : style.shapeSubtract) {
    const TiXmlElement* named = index.Find(id);
    SubpathList polygons;
    if (named == nullptr || !ReadAreaShape(*named, index, viewport, tolerance, polygons)) continue;
    const double margin = styles.Compute(*named, ComputedStyle{}, viewport).text.shapeMargin;
    shapes.push_back(margin > 0 ? OffsetShape(polygons, margin, tolerance) : std::move(polygons));
  }
  return shapes.empty() ? SubpathList{} : UniteShapes(shapes);
}

// The shapes shape-inside names, one after another, each less its shape-padding and less the
// shapes shape-subtract names; one rectangle with nothing to keep out of is taken exactly.
// Padding that leaves nothing of a shape leaves no room for a line in it, as in Inkscape.
bool ReadShapeInside(const TextStyle& style, const StyleResolver& styles, const ElementIndex& index,
                     const ViewportSize& viewport, double tolerance, FlowRegion& region) {
  region.area.excluded = ReadSubtractedArea(style, styles, index, viewport, tolerance);
  const TiXmlElement* shape = index.Find(style.shapeInside.front());
  if (style.shapeInside.size() == 1 && region.area.excluded.empty() && shape != nullptr &&
      shape->ValueStr() == "rect" && ReadFlowRectangle(*shape, viewport, region)) {
    const double padding = std::min(style.shapePadding, std::min(region.width, region.height) / 2);
    region.x += padding;
    region.y += padding;
    region.width -= 2 * padding;
    region.height -= 2 * padding;
    return true;
  }
  bool read = false;
  for (const std::string& id : style.shapeInside) {
    SubpathList polygons;
    const TiXmlElement* named = index.Find(id);
    if (named == nullptr || !ReadAreaShape(*named, index, viewport, tolerance, polygons)) continue;
    read = true;
    if (style.shapePadding > 0) polygons = OffsetShape(polygons, -style.shapePadding, tolerance);
    region.area.shapes.push_back(std::move(polygons));
  }
  return read;
}

}  // namespace

bool ReadFlowRegion(const TiXmlElement& flowRoot, const ElementIndex& index,
                    const ViewportSize& viewport, double tolerance, FlowRegion& region) {
  std::vector<const TiXmlElement*> shapes, excluded;
  for (const TiXmlElement* child = flowRoot.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const bool exclude = child->ValueStr() == "flowRegionExclude";
    if (!exclude && child->ValueStr() != "flowRegion") continue;
    for (const TiXmlElement* shape = child->FirstChildElement(); shape != nullptr;
         shape = shape->NextSiblingElement())
      (exclude ? excluded : shapes).push_back(shape);
  }
  region.options = ReadLayoutOptions(flowRoot);
  // One rectangle is flowed into exactly; other shapes through the stretches of each line.
  if (shapes.size() == 1 && excluded.empty() && shapes.front()->ValueStr() == "rect" &&
      ReadFlowRectangle(*shapes.front(), viewport, region))
    return true;
  for (const TiXmlElement* shape : shapes) {
    SubpathList polygons;
    if (ReadAreaShape(*shape, index, viewport, tolerance, polygons))
      region.area.shapes.push_back(std::move(polygons));
  }
  std::vector<SubpathList> kept;
  for (const TiXmlElement* shape : excluded) {
    SubpathList polygons;
    if (ReadAreaShape(*shape, index, viewport, tolerance, polygons))
      kept.push_back(std::move(polygons));
  }
  if (!kept.empty()) region.area.excluded = UniteShapes(kept);
  return !region.area.shapes.empty();
}

bool ReadWrapRegion(const TiXmlElement& text, const ComputedStyle& style,
                    const StyleResolver& styles, const ElementIndex& index,
                    const ViewportSize& viewport, double tolerance, FlowRegion& region,
                    bool& unreadShape) {
  unreadShape = false;
  if (!style.text.shapeInside.empty()) {
    if (ReadShapeInside(style.text, styles, index, viewport, tolerance, region)) return true;
    unreadShape = true;
  }
  if (!(style.text.inlineSize > 0)) return false;
  const double x = FirstLength(text.Attribute("x"), LengthAxis::kWidth, viewport);
  if (style.text.writingMode != WritingMode::kHorizontal) {
    // Columns inline-size high from the text's y, the first on its x.
    const double y = FirstLength(text.Attribute("y"), LengthAxis::kHeight, viewport);
    region.height = style.text.inlineSize;
    region.y = style.text.anchor == TextAnchor::kMiddle ? y - region.height / 2
               : style.text.anchor == TextAnchor::kEnd  ? y - region.height
                                                        : y;
    region.x = x;
    region.width = std::numeric_limits<double>::infinity();
    return true;
  }
  region.width = style.text.inlineSize;
  region.x = style.text.anchor == TextAnchor::kMiddle ? x - region.width / 2
             : style.text.anchor == TextAnchor::kEnd  ? x - region.width
                                                      : x;
  region.firstBaseline = FirstLength(text.Attribute("y"), LengthAxis::kHeight, viewport);
  region.y = *region.firstBaseline;
  region.height = std::numeric_limits<double>::infinity();
  return true;
}

namespace {

bool ReadFlowRectangle(const TiXmlElement& rect, const ViewportSize& viewport, FlowRegion& region) {
  region.x = LengthOr(rect, "x", LengthAxis::kWidth, viewport, 0);
  region.y = LengthOr(rect, "y", LengthAxis::kHeight, viewport, 0);
  region.width = LengthOr(rect, "width", LengthAxis::kWidth, viewport, 0);
  region.height = LengthOr(rect, "height", LengthAxis::kHeight, viewport, 0);
  // A moved rectangle moves its lines; other transforms of it are not followed.
  if (const char* text = rect.Attribute("transform")) {
    Affine transform;
    if (ParseTransform(text, transform) && transform.a == 1 && transform.b == 0 &&
        transform.c == 0 && transform.d == 1) {
      region.x += transform.e;
      region.y += transform.f;
    }
  }
  return region.width > 0 && region.height > 0;
}

}  // namespace

namespace {

// Lines one under the other, from the top of the region (or of each of its shapes in turn):
// a line box may stand where nine tenths of its height lie inside the region, as Inkscape
// lets a line stand. In other shapes than one rectangle a line takes the stretches where that
// holds; one that finds none is left empty, and a band the shape does not reach at all ends
// the shape, as it ends Inkscape's flow into it.
class LineFinder {
 public:
  explicit LineFinder(const FlowRegion& region) : region_(region), top_(region.y) {
    if (!region.area.shapes.empty()) StartShape();
  }

  // False when the region has no room left for a line of this height; else the stretches of
  // the line at the top (none when they are too short).
  bool Next(double height, std::vector<Stretch>& stretches) {
    stretches.clear();
    if (region_.area.shapes.empty()) {
      if (top_ + kCoveredLineShare * height > region_.y + region_.height + 1e-9) return false;
      stretches.emplace_back(region_.x, region_.x + region_.width);
      return true;
    }
    while (shape_ < region_.area.shapes.size()) {
      const SubpathList& shape = region_.area.shapes[shape_];
      const double shapeBottom = VerticalExtent(shape).second;
      top_ = std::max(top_, shapeTop_);
      bool touched = false;
      if (top_ <= shapeBottom) {
        stretches = BandStretches(shape, region_.area.excluded, top_, top_ + height, touched);
        if (touched) return true;
      }
      if (++shape_ < region_.area.shapes.size()) StartShape();
    }
    return false;
  }
  double Top() const { return top_; }
  void Advance(double height) { top_ += height; }
  // A band of infinite height (inline-size): a line always finds room, so a word too long for
  // it must be broken rather than moved down.
  bool Unbounded() const { return region_.area.shapes.empty() && std::isinf(region_.height); }

 private:
  // The first line of a shape stands at the top of what the excluded shapes leave of it.
  void StartShape() {
    top_ = shapeTop_ = AreaTop(region_.area.shapes[shape_], region_.area.excluded);
  }

  const FlowRegion& region_;
  double top_;
  double shapeTop_ = 0;
  std::size_t shape_ = 0;
};

// Where a line starting at character `line` starts: before the character's own dx (the
// paragraph indent), which takes room on the line as the glyphs do.
double LineStart(const std::vector<TextCharacter>& characters, const Extents& extents,
                 std::size_t begin, std::size_t line) {
  return extents.starts[line - begin] - characters[line].dx.value_or(0);
}

// The width of characters [line, lineEnd) of a paragraph set on one line.
double NaturalWidth(const std::vector<TextCharacter>& characters, const Extents& extents,
                    std::size_t begin, std::size_t line, std::size_t lineEnd) {
  double left = LineStart(characters, extents, begin, line), right = extents.ends[line - begin];
  for (std::size_t i = line; i < lineEnd; ++i) {
    left = std::min(left, extents.starts[i - begin]);
    right = std::max(right, extents.ends[i - begin]);
  }
  return right - left;
}

// text-align: justify on the line's element, else the flowRoot's own justification when no
// text-align is given (Inkscape takes its layout option as the flowRoot's text-align).
bool Justifies(const FlowRegion& region, const TextSource& source) {
  const TextAlign align = source.style.text.textAlign;
  return align == TextAlign::kJustify || (align == TextAlign::kUnset && region.options.justify);
}

// The end of the longest run of whole words from `line` that fits the width, the line ending
// where a line may break (a space it breaks after is left out of the line: the run ends at
// that space); `whole` is false when not even the first word fits (the run then ends where it
// stops fitting).
std::size_t FitWords(const std::vector<TextCharacter>& characters, const Extents& extents,
                     const std::vector<bool>& breaks, std::size_t begin, std::size_t line,
                     std::size_t end, double width, bool& whole) {
  const double left = LineStart(characters, extents, begin, line);
  const auto mayStart = [&](std::size_t at) { return at == end || breaks[at - begin]; };
  const auto endBefore = [&](std::size_t at) {
    return at > line + 1 && characters[at - 1].code == U' ' ? at - 1 : at;
  };
  std::size_t next = line + 1, lastBreak = 0;
  while (next < end && extents.ends[next - begin] - left <= width + 1e-9) {
    if (mayStart(next)) lastBreak = next;
    ++next;
  }
  whole = true;
  // A space that does not fit hangs past the line's end rather than pushing its word down.
  if (mayStart(next) || characters[next].code == U' ') return endBefore(next);
  if (lastBreak > line) return endBefore(lastBreak);
  whole = false;
  return next;
}

}  // namespace

namespace {

void FlowLines(const FlowRegion& region, FontLibrary& fonts, LineBreaking& breaking,
               CollectedText& text) {
  auto& characters = text.content.characters;
  LineFinder finder(region);
  bool full = false;
  std::optional<double> baseline;  // of the line before
  std::vector<Stretch> stretches;
  // The flowed element's own font sets the least height of every line (CSS's strut), as
  // Inkscape takes it; a flowDiv's does not.
  const LineBox strut = SpanBox(text.sources.front(), fonts);
  // Where the line's runs of words go: from which character, at which left and right.
  struct Run {
    std::size_t begin, end;
    double left, right;
    std::optional<std::size_t> breakSpace;  // the space after it, which takes no room
  };
  std::vector<Run> runs;
  for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
    const std::size_t begin = text.paragraphs[p];
    const std::size_t end =
        p + 1 < text.paragraphs.size() ? text.paragraphs[p + 1] : characters.size();
    if (begin >= end) {
      // An empty paragraph is an empty line.
      finder.Advance(strut.Height());
      continue;
    }
    const Extents extents = full ? Extents{} : MeasureParagraph(text, begin, end, fonts);
    std::vector<char32_t> codes;
    for (std::size_t i = begin; i < end && !full; ++i) codes.push_back(characters[i].code);
    const std::vector<bool> breaks = breaking.Opportunities(codes);
    std::size_t line = begin;
    int emptyLines = 0;
    while (line < end && !full) {
      LineBox box = strut;
      box.Take(SpanBox(text.sources[characters[line].span], fonts, characters[line].code));
      std::size_t lineEnd = line;
      for (;;) {
        if (!finder.Next(box.Height(), stretches) || emptyLines > kMaxEmptyLines) {
          full = true;
          break;
        }
        // Whole words go into the stretches left to right; a stretch too short for the next
        // word is passed over, and a line that takes none is left empty. Only where the lines
        // never end is a word too long for its line broken where it stops fitting.
        runs.clear();
        lineEnd = line;
        for (std::size_t s = 0; s < stretches.size() && lineEnd < end; ++s) {
          const auto [left, right] = stretches[s];
          bool whole = false;
          std::size_t runEnd =
              FitWords(characters, extents, breaks, begin, lineEnd, end, right - left, whole);
          if (!whole && !(finder.Unbounded() && runs.empty() && s + 1 == stretches.size()))
            continue;
          Run run{lineEnd, runEnd, left, right, std::nullopt};
          if (runEnd < end && characters[runEnd].code == U' ') run.breakSpace = runEnd++;
          runs.push_back(run);
          lineEnd = runEnd;
        }
        if (runs.empty()) {
          finder.Advance(box.Height());
          ++emptyLines;
          continue;
        }
        // A taller span on the line makes the line taller: it is laid out again from the same
        // top, its stretches measured over the taller band.
        // So does a span that starts right where the line breaks: Inkscape has begun to set it
        // on this line before it finds its first word too long.
        LineBox needed = box;
        const std::size_t last =
            lineEnd < end && characters[lineEnd].span != characters[lineEnd - 1].span ? lineEnd + 1
                                                                                      : lineEnd;
        for (std::size_t i = line; i < last; ++i)
          if (characters[i].code != U' ')
            needed.Take(SpanBox(text.sources[characters[i].span], fonts, characters[i].code));
        if (box.Holds(needed)) break;
        box = needed;
      }
      if (full) break;
      emptyLines = 0;
      double lineBaseline = finder.Top() + (region.descentFirst ? box.descent : box.ascent);
      if (region.firstBaseline)
        lineBaseline = baseline ? *baseline + box.Height() : *region.firstBaseline;
      baseline = lineBaseline;
      for (const Run& run : runs) {
        const double extra =
            run.right - run.left - NaturalWidth(characters, extents, begin, run.begin, run.end);
        if (run.end < end && extra > 0 &&
            Justifies(region, text.sources[characters[run.begin].span]))
          SpreadOverSpaces(characters, run.begin, run.end, extra);
        TextCharacter& first = characters[run.begin];
        const TextAnchor anchor = text.content.spans[first.span].anchor;
        // Inkscape sets a right-to-left line in the room its first character's indent leaves,
        // then moves all of it right by the indent (its glyphs follow that character): the
        // line ends that far past its stretch.
        double left = run.left, shift = 0;
        if (extents.reversed && first.dx) {
          shift = *first.dx;
          left += shift;
          first.dx.reset();
        }
        first.x = shift + (anchor == TextAnchor::kMiddle ? (left + run.right) / 2
                           : anchor == TextAnchor::kEnd  ? run.right
                                                         : left);
        first.y = lineBaseline;
        if (run.breakSpace) characters[*run.breakSpace].code = kZeroWidthSpace;
      }
      finder.Advance(box.Height());
      line = lineEnd;
    }
    // The lines that overflow the region are not drawn.
    if (full)
      for (std::size_t i = line; i < end; ++i) characters[i].code = kZeroWidthSpace;
  }
}

}  // namespace

void FlowIntoRegion(const FlowRegion& region, FontLibrary& fonts, LineBreaking& breaking,
                    CollectedText& text) {
  if (text.sources.empty()) return;
  const WritingMode mode = text.sources.front().style.text.writingMode;
  if (mode == WritingMode::kHorizontal) {
    FlowLines(region, fonts, breaking, text);
    return;
  }
  const bool leftToRight = mode == WritingMode::kVerticalLeftToRight;
  // The middle of the text's own em box, which Inkscape centres columns on.
  const LineBox strut = SpanBox(text.sources.front(), fonts);
  const double centralOffset = (strut.ascent - strut.descent) / 2;
  FlowLines(TurnedForColumns(region, leftToRight, centralOffset), fonts, breaking, text);
  TurnPlacedCharactersBack(text, leftToRight, centralOffset, fonts);
}

}  // namespace korvane
