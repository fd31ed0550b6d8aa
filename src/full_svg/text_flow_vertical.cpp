/*
 * Lets columns be flowed as horizontal lines by swapping the axes of the region beforehand and
 * those of the placed characters afterwards. TurnedForColumns makes the region to flow into, and
 * TurnPlacedCharactersBack then rewrites the characters in place; both need the same leftToRight
 * and centralOffset, or the columns land mirrored or shifted.
 */
#include "full_svg/text_flow_vertical.h"

#include <cmath>

#include "full_svg/text_orientation.h"

namespace korvane {

namespace {

// Columns from the right get a negated x so that the rightmost comes first: x 30 and 10 become y
// -30 and -10.
PointD IntoFrame(const PointD& point, bool leftToRight) {
  return PointD{point.y, leftToRight ? point.x : -point.x};
}

// How far the pen of a turned glyph lies beyond its alphabetic baseline: the layout centres
// turned glyphs on the pen by the middle of the font's ascender and descender.
double TurnedPenOffset(const TextSpanStyle& span, char32_t code, FontLibrary& fonts) {
  FontChoice* choice = fonts.Choose(span.font);
  if (choice == nullptr) return 0;
  const FontFace* face = choice->FaceFor(code);
  if (face == nullptr) face = choice->Primary();
  if (face == nullptr) return 0;
  // Ascender 800 and descender -200 in an em of 1000 give 6 at font size 20.
  return (face->Ascender() + face->Descender()) / 2 * span.fontSize / face->UnitsPerEm();
}

bool StandsUpright(const TextSpanStyle& span, char32_t code) {
  if (span.orientation == TextOrientation::kSideways) return false;
  return span.orientation == TextOrientation::kUpright || StandsUprightInVerticalText(code);
}

}  // namespace

FlowRegion TurnedForColumns(const FlowRegion& region, bool leftToRight, double centralOffset) {
  FlowRegion turned;
  turned.options = region.options;
  turned.descentFirst = leftToRight;
  for (const SubpathList& shape : region.area.shapes) {
    SubpathList& moved = turned.area.shapes.emplace_back(shape);
    for (Subpath& ring : moved)
      for (PointD& point : ring.points) point = IntoFrame(point, leftToRight);
  }
  turned.area.excluded = region.area.excluded;
  for (Subpath& ring : turned.area.excluded)
    for (PointD& point : ring.points) point = IntoFrame(point, leftToRight);
  turned.x = region.y;
  turned.width = region.height;
  // With x 50 and offset 6 the alphabetic baseline is at 44, or at -44 in a right-to-left frame.
  if (std::isinf(region.width)) {
    const double alphabetic = region.x - centralOffset;
    turned.firstBaseline = leftToRight ? alphabetic : -alphabetic;
    turned.y = *turned.firstBaseline;
    turned.height = region.width;
  } else {
    // From the right, the region's right edge becomes the top: x 10 and width 100 give -110.
    turned.y = leftToRight ? region.x : -(region.x + region.width);
    turned.height = region.width;
  }
  return turned;
}

void TurnPlacedCharactersBack(CollectedText& text, bool leftToRight, double centralOffset,
                              FontLibrary& fonts) {
  for (TextCharacter& character : text.content.characters) {
    if (character.x && character.y) {
      const double along = *character.x, across = *character.y;
      const double alphabetic = leftToRight ? across : -across;
      const TextSpanStyle& span = text.content.spans[character.span];
      character.y = along;
      character.x = alphabetic + (StandsUpright(span, character.code)
                                      ? centralOffset
                                      : TurnedPenOffset(span, character.code, fonts));
    }
    // Done for characters without a position too, and added to a dy already there.
    if (character.dx) {
      character.dy = character.dy.value_or(0) + *character.dx;
      character.dx.reset();
    }
  }
}

}  // namespace korvane
