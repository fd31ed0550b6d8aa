#include "full_svg/text_content.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "full_svg/basic_shape_paths.h"
#include "full_svg/conditional_processing.h"
#include "full_svg/curve_flattening.h"
#include "full_svg/element_index.h"
#include "full_svg/svg_values.h"
#include "full_svg/text_justification.h"
#include "full_svg/transform_list.h"

namespace korvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The character data of an element and all its descendants, as tref takes it.
void AppendAllText(const TiXmlNode& node, std::string& text) {
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (const TiXmlText* part = child->ToText())
      text += part->ValueStr();
    else if (child->ToElement() != nullptr)
      AppendAllText(*child, text);
  }
}

TextSpanStyle SpanStyleOf(const TextSource& source) {
  const TextStyle& text = source.style.text;
  TextSpanStyle span;
  span.font = text.font;
  span.fontSize = source.style.fontSize;
  span.letterSpacing = text.letterSpacing;
  span.wordSpacing = text.wordSpacing;
  span.anchor = text.anchor;
  span.rightToLeft = text.rightToLeft;
  span.bidi = text.unicodeBidi;
  span.parent = source.parent;
  span.vertical = text.writingMode != WritingMode::kHorizontal;
  span.orientation = text.textOrientation;
  span.baselineShift = source.baselineShift;
  span.baseline =
      text.alignmentBaseline != Baseline::kAuto ? text.alignmentBaseline : text.dominantBaseline;
  span.kerning = text.kerning;
  span.smallCaps = text.smallCaps;
  span.features = text.featureSettings;
  return span;
}

// Values of a list of lengths or numbers, separated by blanks or commas; an unreadable value
// ends the list, as renderers read up to it.
std::vector<double> ReadList(const char* text, LengthAxis axis, const ViewportSize& viewport,
                             bool plainNumbers) {
  std::vector<double> values;
  if (text == nullptr) return values;
  std::string rest(text);
  std::size_t start = 0;
  while (start < rest.size()) {
    start = rest.find_first_not_of(" \t\n\r,", start);
    if (start == std::string::npos) break;
    std::size_t end = rest.find_first_of(" \t\n\r,", start);
    if (end == std::string::npos) end = rest.size();
    const std::string item = rest.substr(start, end - start);
    double value = 0;
    const bool read = plainNumbers ? ParseNumber(item.c_str(), value)
                                   : ParseLength(item.c_str(), axis, viewport, value);
    if (!read) break;
    values.push_back(value);
    start = end;
  }
  return values;
}

// The path a textPath names (a path or a basic shape, under its own transform) or gives
// itself in `path`, flattened; false when there is none.
bool ReadTextPath(const TiXmlElement& textPath, const ElementIndex& index,
                  const ViewportSize& viewport, double tolerance, TextPathShape& shape) {
  CurveFlattener flattener(tolerance);
  Affine transform;
  double declaredLength = 0;
  if (const char* data = textPath.Attribute("path")) {
    ParsePathData(data, flattener);
  } else {
    const char* href = HrefOf(textPath);
    const TiXmlElement* target = href != nullptr ? index.Find(href) : nullptr;
    if (target == nullptr) return false;
    if (target->ValueStr() == "path") {
      const char* data = target->Attribute("d");
      if (data == nullptr) return false;
      ParsePathData(data, flattener);
    } else if (!IsBasicShape(target->ValueStr()) ||
               TraceBasicShape(*target, viewport, flattener) != ShapeGeometry::kDrawn) {
      return false;
    }
    if (const char* text = target->Attribute("transform")) ParseTransform(text, transform);
    if (const char* text = target->Attribute("pathLength")) ParseNumber(text, declaredLength);
  }
  SubpathList subpaths = flattener.TakeSubpaths();
  // side="right" sets the text along the path run backwards, on its other side.
  const char* side = textPath.Attribute("side");
  const bool reversed = side != nullptr && std::strcmp(side, "right") == 0;
  if (reversed) {
    std::reverse(subpaths.begin(), subpaths.end());
    for (Subpath& subpath : subpaths) {
      if (subpath.closed) subpath.points.push_back(subpath.points.front());
      subpath.closed = false;
      std::reverse(subpath.points.begin(), subpath.points.end());
    }
  }
  for (const Subpath& subpath : subpaths) {
    if (subpath.points.empty()) continue;
    shape.MoveTo(transform.Apply(subpath.points.front()));
    for (const PointD& point : subpath.points) shape.LineTo(transform.Apply(point));
    if (subpath.closed) shape.LineTo(transform.Apply(subpath.points.front()));
  }
  if (!(shape.Length() > 0)) return false;
  const char* method = textPath.Attribute("method");
  shape.stretch = method != nullptr && std::strcmp(method, "stretch") == 0;
  if (const char* offset = textPath.Attribute("startOffset")) {
    std::string text(offset);
    const std::size_t end = text.find_last_not_of(" \t\n\r");
    double value = 0;
    if (end != std::string::npos && text[end] == '%') {
      if (ParseNumber(text.substr(0, end).c_str(), value))
        shape.startOffset = value / 100 * shape.Length();
    } else if (ParseLength(offset, LengthAxis::kOther, viewport, value)) {
      // A path that declares its length measures offsets in that length.
      shape.startOffset = declaredLength > 0 ? value * shape.Length() / declaredLength : value;
    }
  }
  return true;
}

// What a collector reads: a text's tspans, a flowRoot's paragraphs, or a text that wraps
// (SVG 2), whose lines are broken by the layout rather than placed by x and y.
enum class ContentKind { kText, kFlowRoot, kWrapped };

class Collector {
 public:
  Collector(const StyleResolver& styles, const ElementIndex& index, const ViewportSize& viewport,
            double tolerance, ContentKind kind)
      : styles_(styles),
        index_(index),
        viewport_(viewport),
        tolerance_(tolerance),
        flowed_(kind == ContentKind::kFlowRoot),
        wrapped_(kind == ContentKind::kWrapped) {}

  CollectedText Collect(const TiXmlElement& text, const ComputedStyle& style);
  // Inkscape's paragraph indent: it moves the first character of every run of a flowPara's or
  // flowDiv's own text (not a flowSpan's) this far along the line, the paragraph's first and
  // each that follows a span alike.
  void IndentParagraphText(double indent) { indent_ = indent; }

 private:
  void AddSource(const TiXmlElement& element, const ComputedStyle& style, double parentShift,
                 bool preserve);
  void AddCharacters(const std::string& text, bool preserve);
  void StartParagraph(bool soft = false);
  void ApplyPositions();

  const StyleResolver& styles_;
  const ElementIndex& index_;
  const ViewportSize& viewport_;
  double tolerance_;
  bool flowed_;  // a flowRoot's content: flowPara, flowSpan and flowDiv instead of tspans
  bool wrapped_;
  CollectedText result_;
  int currentPath_ = -1;
  std::size_t currentSource_ = 0;
  // A collapsible space was the last character kept: the next one joins it.
  bool afterSpace_ = true;
  bool lastStartSoft_ = false;
  int depth_ = 0;
  double indent_ = 0;
};

bool PreservesSpace(const TiXmlElement& element, const ComputedStyle& style, bool inherited) {
  if (style.text.whiteSpaceSet)
    return style.text.whiteSpace != WhiteSpace::kNormal &&
           style.text.whiteSpace != WhiteSpace::kNoWrap &&
           style.text.whiteSpace != WhiteSpace::kPreLine;
  if (const char* space = element.Attribute("xml:space"))
    return std::strcmp(space, "preserve") == 0;
  return inherited;
}

// Line feeds end a paragraph of wrapped text where white-space keeps them.
bool FeedsBreakLines(const ComputedStyle& style) {
  const WhiteSpace space = style.text.whiteSpace;
  return style.text.whiteSpaceSet && space != WhiteSpace::kNormal && space != WhiteSpace::kNoWrap;
}

// A soft start (the content's beginning, a flowDiv) makes no empty paragraph where another
// starts: only an empty flowPara or line is an empty line.
void Collector::StartParagraph(bool soft) {
  const std::size_t at = result_.content.characters.size();
  auto& starts = result_.paragraphs;
  afterSpace_ = true;
  if (!starts.empty() && starts.back() == at && (soft || lastStartSoft_)) {
    lastStartSoft_ = lastStartSoft_ && soft;
    return;
  }
  starts.push_back(at);
  lastStartSoft_ = soft;
}

// As xml:space="default" asks (and white-space: normal, which turns line feeds into spaces
// rather than removing them): tabs become spaces, runs of spaces one space; preserve keeps
// every space and turns line feeds and tabs into spaces.
void Collector::AddCharacters(const std::string& text, bool preserve) {
  const TextSource& source = result_.sources[currentSource_];
  const bool feedsAreSpaces = source.style.text.whiteSpaceSet;
  for (char32_t code : DecodeUtf8(text)) {
    if (wrapped_ && (code == U'\n' || code == U'\r') && FeedsBreakLines(source.style)) {
      if (code == U'\n') StartParagraph();
      continue;
    }
    if (code == U'\n' || code == U'\r') {
      if (!preserve && !feedsAreSpaces) continue;
      code = U' ';
    }
    if (code == U'\t') code = U' ';
    if (!preserve && code == U' ') {
      if (afterSpace_) continue;
      afterSpace_ = true;
    } else {
      afterSpace_ = false;
    }
    TextCharacter character;
    character.code = code;
    character.span = currentSource_;
    character.path = currentPath_;
    result_.content.characters.push_back(character);
  }
}

// Elements nested this deep in one text are not read further: the document's own nesting
// bound holds them, but a text needs no more.
constexpr int kMaxTextDepth = 256;

void Collector::AddSource(const TiXmlElement& element, const ComputedStyle& style,
                          double parentShift, bool preserve) {
  const std::size_t index = result_.sources.size();
  TextSource source;
  source.element = &element;
  source.style = style;
  source.firstCharacter = result_.content.characters.size();
  source.baselineShift = parentShift + style.text.baselineShift;
  if (index > 0) source.parent = currentSource_;
  result_.sources.push_back(source);
  preserve = PreservesSpace(element, style, preserve);
  const std::size_t outerSource = currentSource_;
  currentSource_ = index;
  if (element.ValueStr() == "tref") {
    if (const char* href = HrefOf(element)) {
      if (const TiXmlElement* referenced = index_.Find(href)) {
        std::string text;
        AppendAllText(*referenced, text);
        AddCharacters(text, preserve);
      }
    }
  } else {
    for (const TiXmlNode* child = element.FirstChild(); child != nullptr;
         child = child->NextSibling()) {
      if (const TiXmlText* part = child->ToText()) {
        currentSource_ = index;
        const std::size_t first = result_.content.characters.size();
        AddCharacters(part->ValueStr(), preserve);
        auto& characters = result_.content.characters;
        if (indent_ != 0 && characters.size() > first &&
            (element.ValueStr() == "flowPara" || element.ValueStr() == "flowDiv"))
          characters[first].dx = characters[first].dx.value_or(0) + indent_;
        continue;
      }
      const TiXmlElement* inner = child->ToElement();
      if (inner == nullptr) continue;
      const std::string& name = inner->ValueStr();
      const bool isPath = !flowed_ && name == "textPath";
      const bool known = flowed_ ? name == "flowPara" || name == "flowSpan" || name == "flowDiv" ||
                                       name == "flowLine"
                                 : name == "tspan" || name == "a" || name == "tref" || isPath;
      if (!known || !ConditionsHold(*inner)) continue;
      if (depth_ >= kMaxTextDepth) continue;
      const ComputedStyle innerStyle = styles_.Compute(*inner, style, viewport_);
      if (!innerStyle.displayed) continue;
      const int outerPath = currentPath_;
      // A textPath inside another's content is no path of its own.
      if (isPath && currentPath_ < 0) {
        TextPathShape shape;
        if (!ReadTextPath(*inner, index_, viewport_, tolerance_, shape)) {
          ++result_.skipped["textPath elements without a path"];
          continue;
        }
        currentPath_ = static_cast<int>(result_.content.paths.size());
        result_.content.paths.push_back(std::move(shape));
      }
      // Inkscape's lines of SVG 1.1 text are paragraphs when the text wraps.
      const char* role = inner->Attribute("sodipodi:role");
      if ((flowed_ && name == "flowPara") ||
          (wrapped_ && role != nullptr && std::strcmp(role, "line") == 0 &&
           !result_.content.characters.empty()))
        StartParagraph();
      if (flowed_ && name == "flowDiv") StartParagraph(true);
      ++depth_;
      AddSource(*inner, innerStyle, source.baselineShift, preserve);
      --depth_;
      // A flowLine ends its line after its own characters, as Inkscape sets it.
      if (flowed_ && name == "flowLine") StartParagraph();
      currentPath_ = outerPath;
    }
  }
  currentSource_ = outerSource;
  result_.sources[index].endCharacter = result_.content.characters.size();
}

// Outer elements first, so that a tspan's own values win over its text's for its characters.
void Collector::ApplyPositions() {
  auto& characters = result_.content.characters;
  for (const TextSource& source : result_.sources) {
    const TiXmlElement& element = *source.element;
    const std::size_t first = source.firstCharacter, count = source.endCharacter - first;
    if (count == 0) continue;
    // em in the lists is of the element's own font size.
    ViewportSize lengths = viewport_;
    lengths.fontSize = source.style.fontSize;
    const auto give = [&](const char* name, LengthAxis axis,
                          std::optional<double> TextCharacter::*field) {
      const std::vector<double> values = ReadList(element.Attribute(name), axis, viewport_, false);
      for (std::size_t i = 0; i < values.size() && i < count; ++i)
        characters[first + i].*field = values[i];
    };
    double textLength = 0;
    if (const char* length = element.Attribute("textLength")) {
      if (ParseLength(length, LengthAxis::kWidth, lengths, textLength) && textLength > 0) {
        const char* adjust = element.Attribute("lengthAdjust");
        result_.content.adjustments.push_back(
            {first, first + count, textLength,
             adjust != nullptr && std::strcmp(adjust, "spacingAndGlyphs") == 0});
      }
    }
    // The lines of wrapped text are placed by the layout: the positions Inkscape writes for
    // them are for renderers that do not wrap.
    if (!wrapped_) {
      give("x", LengthAxis::kWidth, &TextCharacter::x);
      give("y", LengthAxis::kHeight, &TextCharacter::y);
    }
    give("dx", LengthAxis::kWidth, &TextCharacter::dx);
    give("dy", LengthAxis::kHeight, &TextCharacter::dy);
    // The last rotation goes on for the rest of the element's characters.
    const std::vector<double> rotations =
        ReadList(element.Attribute("rotate"), LengthAxis::kOther, lengths, true);
    if (!rotations.empty())
      for (std::size_t i = 0; i < count; ++i)
        characters[first + i].rotate = rotations[std::min(i, rotations.size() - 1)];
  }
}

CollectedText Collector::Collect(const TiXmlElement& text, const ComputedStyle& style) {
  if (wrapped_ || flowed_) StartParagraph(true);
  AddSource(text, style, 0, false);
  // A trailing collapsible space is removed with the leading ones.
  auto& characters = result_.content.characters;
  if (!characters.empty() && characters.back().code == U' ' && afterSpace_) {
    const std::size_t removed = characters.size() - 1;
    characters.pop_back();
    for (TextSource& source : result_.sources) {
      source.firstCharacter = std::min(source.firstCharacter, removed);
      source.endCharacter = std::min(source.endCharacter, removed);
    }
  }
  ApplyPositions();
  for (const TextSource& source : result_.sources)
    result_.content.spans.push_back(SpanStyleOf(source));
  return std::move(result_);
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string codes;
  codes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 0;
    if (length == 0 || i + length > text.size()) {
      codes.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) valid = false;
      code = code << 6 | (next & 0x3F);
    }
    if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      codes.push_back(kReplacement);
      ++i;
      continue;
    }
    codes.push_back(code);
    i += length;
  }
  return codes;
}

CollectedText CollectTextContent(const TiXmlElement& text, const ComputedStyle& style,
                                 const StyleResolver& styles, const ElementIndex& index,
                                 const ViewportSize& viewport, double tolerance) {
  return Collector(styles, index, viewport, tolerance, ContentKind::kText).Collect(text, style);
}

CollectedText CollectWrappedContent(const TiXmlElement& text, const ComputedStyle& style,
                                    const StyleResolver& styles, const ElementIndex& index,
                                    const ViewportSize& viewport, double tolerance) {
  return Collector(styles, index, viewport, tolerance, ContentKind::kWrapped).Collect(text, style);
}

CollectedText CollectFlowedContent(const TiXmlElement& flowRoot, const ComputedStyle& style,
                                   const StyleResolver& styles, const ElementIndex& index,
                                   const ViewportSize& viewport) {
  Collector collector(styles, index, viewport, 0, ContentKind::kFlowRoot);
  collector.IndentParagraphText(ReadLayoutOptions(flowRoot).paragraphIndent);
  return collector.Collect(flowRoot, style);
}

}  // namespace korvane
