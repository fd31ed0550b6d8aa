// Text laid out as SVG lays it out: characters in chunks that start at each absolute position,
// each chunk shaped in its fonts, moved by dx, dy and rotate, and anchored; the glyphs come
// out placed in the text element's user space.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/font_size.h"
#include "full_svg/subpath.h"
#include "full_svg/text_bidi.h"
#include "full_svg/text_fonts.h"

namespace korvane {

enum class TextAnchor { kStart, kMiddle, kEnd };
// How the glyphs of vertical text stand: upright scripts upright and others turned (mixed),
// all upright, or all turned a quarter clockwise.
enum class TextOrientation { kMixed, kUpright, kSideways };
enum class Baseline {
  kAuto,
  kAlphabetic,
  kMiddle,
  kCentral,
  kHanging,
  kMathematical,
  kIdeographic,
  kTextTop,
  kTextBottom,
};

// What the layout needs of the style of each element that holds characters.
struct TextSpanStyle {
  FontRequest font;
  double fontSize = kMediumFontSize;  // user units
  double letterSpacing = 0;
  double wordSpacing = 0;
  TextAnchor anchor = TextAnchor::kStart;
  bool rightToLeft = false;  // direction: rtl
  // unicode-bidi of the element, and the span of the element it lies in (none for the text).
  UnicodeBidi bidi = UnicodeBidi::kNormal;
  std::size_t parent = static_cast<std::size_t>(-1);
  bool vertical = false;     // writing-mode vertical: lines run down the page
  TextOrientation orientation = TextOrientation::kMixed;
  double baselineShift = 0;  // user units, upwards
  // The baseline of the font that stands on the text's position (alignment-baseline, else
  // dominant-baseline).
  Baseline baseline = Baseline::kAuto;
  bool kerning = true;
  bool smallCaps = false;
  SharedText features;  // font-feature-settings, as HarfBuzz reads them
};

// One addressable character in logical order, with what its elements' position lists give it.
struct TextCharacter {
  char32_t code = 0;
  std::size_t span = 0;  // index into TextContent::spans
  std::optional<double> x, y, dx, dy, rotate;
  int path = -1;  // index into TextContent::paths for the characters of a textPath
};

// The path a textPath sets its characters along, as straight edges in the text's user space.
// Its characters are laid out with x the distance along the path and y the distance off it
// (downwards on a path that runs to the right), then placed onto it.
class TextPathShape {
 public:
  void MoveTo(PointD point);
  void LineTo(PointD point);
  double Length() const { return length_; }
  // The point at a distance along the path and the path's direction there (radians); false
  // beyond either end.
  bool PointAt(double distance, PointD& point, double& angle) const;

  // A point of the path's own frame (x along, y off) bent onto the path: off the path along a
  // normal that turns smoothly from one edge's to the next's, so that a line at one offset
  // becomes the path's offset line, mitred at its corners. Beyond the ends the path goes on
  // straight.
  PointD Bend(PointD alongAndOff) const;
  // A glyph outline (font units, `toPath` taking it into the path's frame) bent onto the path,
  // its edges split wherever bending curves them more than `tolerance` user units.
  Subpath BendOutline(const Subpath& outline, const Affine& toPath, double tolerance) const;

  double startOffset = 0;
  // method="stretch": the glyphs' outlines bend along the path instead of standing on it.
  bool stretch = false;

 private:
  struct Edge {
    PointD from, to;
    double start = 0;  // the distance along the path where it begins
    // The normals its offset lines take at each end (mitred where it meets a neighbour).
    PointD startNormal, endNormal;
  };
  std::size_t EdgeAt(double distance) const;
  void BendPiece(PointD from, PointD to, double tolerance, Subpath& bent) const;

  std::vector<Edge> edges_;
  PointD current_;
  double length_ = 0;
  std::size_t subpathStart_ = 0;  // the first edge since the last MoveTo
};

// textLength on an element: its characters [first, end) made `length` long, by the space
// between them or by stretching the glyphs too (lengthAdjust="spacingAndGlyphs").
struct LengthAdjustment {
  std::size_t first = 0, end = 0;
  double length = 0;
  bool stretchGlyphs = false;
};

struct TextContent {
  std::vector<TextSpanStyle> spans;
  std::vector<TextCharacter> characters;
  std::vector<TextPathShape> paths;
  std::vector<LengthAdjustment> adjustments;  // in document order: outer elements first
};

// A glyph of one face placed in user space: font units scaled, y turned downwards, rotated
// about its origin on the baseline.
struct PlacedGlyph {
  FontFace* face = nullptr;
  unsigned glyph = 0;
  std::size_t span = 0;
  std::size_t character = 0;  // the first character of its cluster
  double scale = 1;           // user units per font unit
  PointD origin;
  double rotation = 0;  // degrees, clockwise as SVG turns
  double advance = 0;   // user units along the line
  double stretch = 1;   // along the line, from textLength
  // On a textPath with method="stretch": the path its outline bends onto (owned by the
  // content laid out), and the map from font units into that path's frame.
  const TextPathShape* bend = nullptr;
  Affine toPath;

  Affine FontToUser() const;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  // Characters no installed font has: drawn as nothing, with the advance of the main font's
  // missing-glyph box.
  int missingCharacters = 0;
  // Glyphs of a textPath whose middle lies beyond the path's ends: not drawn, as SVG says.
  int glyphsOffPath = 0;
};

TextLayout LayOutText(const TextContent& content, FontLibrary& fonts);

}  // namespace korvane
