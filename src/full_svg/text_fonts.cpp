/*
 * Turns a font request into faces that can be measured and drawn: fontconfig ranks the installed
 * fonts, FreeType reads their outlines and HarfBuzz their extents and characters.
 * FontLibrary::Choose keeps one FontChoice per request, whose candidates are opened through
 * FontLibrary::Open only when needed, so choices that name the same file and index share a
 * FontFace. Failed lookups are remembered like successful ones, so they are not repeated. Metrics
 * and outlines stay in font units, left for the caller to scale. The library owns the choices and
 * faces, so pointers to them end with it.
 */
#include "full_svg/text_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "full_svg/curve_flattening.h"

namespace korvane {

namespace {

// CSS's generic families as fontconfig's configuration names them.
std::string FontconfigFamily(const std::string& family) {
  if (family == "system-ui" || family == "ui-sans-serif") return "sans-serif";
  if (family == "ui-serif") return "serif";
  if (family == "ui-monospace") return "monospace";
  return family;
}

// Past this many names of a font-family list only generic families are looked up: fontconfig's
// substitution walks the list for each name in it, so a list of 100,000 names took it 13 s
// (at this many, a millisecond), and no drawing names that many.
constexpr std::size_t kMostFamiliesLookedUp = 1000;

// The families fontconfig's configuration always knows, which a long list ends with.
bool IsGenericFamily(const std::string& family) {
  static const char* const kGeneric[] = {"serif",         "sans-serif", "monospace",
                                         "cursive",       "fantasy",    "system-ui",
                                         "ui-sans-serif", "ui-serif",   "ui-monospace"};
  return std::any_of(std::begin(kGeneric), std::end(kGeneric),
                     [&](const char* generic) { return family == generic; });
}

// The names handed to fontconfig, in order: past the first ones only generic families.
std::vector<std::string> LookedUpFamilies(const FontFamilies& families) {
  // Of 1,002 names ending in serif, the first 1,000 are kept, the next is dropped unless generic,
  // and serif still comes last as the fallback.
  std::vector<std::string> names;
  for (std::size_t k = 0; k < families.size(); ++k)
    if (k < kMostFamiliesLookedUp || IsGenericFamily(families[k]))
      names.push_back(FontconfigFamily(families[k]));
  return names;
}

int FontconfigSlant(FontSlant slant) {
  switch (slant) {
    case FontSlant::kItalic:
      return FC_SLANT_ITALIC;
    case FontSlant::kOblique:
      return FC_SLANT_OBLIQUE;
    case FontSlant::kNormal:
      break;
  }
  return FC_SLANT_ROMAN;
}

// FreeType's outline decomposition handed to the flattener, in font units.
struct OutlineSink {
  CurveFlattener& flattener;
  // Set by the first MoveTo. FreeType announces no end of a contour, so the next MoveTo, or
  // Outline after the last one, closes it.
  bool open = false;
};

PointD FromVector(const FT_Vector* vector) {
  return {static_cast<double>(vector->x), static_cast<double>(vector->y)};
}

// These callbacks return 0 because any other value makes FreeType stop the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
  auto& sink = *static_cast<OutlineSink*>(user);
  if (sink.open) sink.flattener.Close();
  sink.flattener.MoveTo(FromVector(to));
  sink.open = true;
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  static_cast<OutlineSink*>(user)->flattener.LineTo(FromVector(to));
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  static_cast<OutlineSink*>(user)->flattener.QuadraticTo(FromVector(control), FromVector(to));
  return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  static_cast<OutlineSink*>(user)->flattener.CubicTo(FromVector(control1), FromVector(control2),
                                                     FromVector(to));
  return 0;
}

// Outline points are whole font units: flattening finer than this adds edges and no shape.
constexpr double kFinestTolerance = 1.0 / 64;

// The power of two at or below the tolerance: its exponent keys the outline cache. Text drawn
// huge or tiny asks for no finer than the outline's own grid and no coarser than the em.
int ToleranceClass(double tolerance, double unitsPerEm) {
  // Written as a negation so that a NaN tolerance also ends up at the finest one.
  if (!(tolerance >= kFinestTolerance)) tolerance = kFinestTolerance;
  if (tolerance > unitsPerEm) tolerance = unitsPerEm;
  // A tolerance of 0.3 has a logarithm of about -1.74, which rounds down to -2, that is 0.25.
  return static_cast<int>(std::floor(std::log2(tolerance)));
}

}  // namespace

// Requests are the keys of the library's choices, so every field that affects the match has to be
// compared here; one left out would let different requests share a choice. The order of the
// families counts too.
bool FontRequest::operator<(const FontRequest& other) const {
  return std::tie(families, weight, slant, stretch) <
         std::tie(other.families, other.weight, other.slant, other.stretch);
}

// Returns early when the file cannot be opened or has no scalable outlines, leaving the shaper
// unset.
FontFace::FontFace(FT_LibraryRec_* library, const std::string& file, int index) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), index, &face) != 0) return;
  // Stored before the checks below, so that the destructor also releases a face that is rejected.
  face_ = face;
  // Outlines only: a bitmap-only face has nothing the mesh can draw.
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return;
  unitsPerEm_ = face->units_per_EM;
  // The shaping face takes its own reference to the FreeType face, and the shaper one to the
  // shaping face, so the local handle can be given up at once.
  hb_face_t* shapingFace = hb_ft_face_create_referenced(face);
  shaper_ = hb_font_create(shapingFace);
  hb_face_destroy(shapingFace);
  // Unhinted, in font units: the layout scales positions itself, as the renderer lays text
  // out without hinting its metrics.
  hb_font_set_scale(shaper_, face->units_per_EM, face->units_per_EM);
  hb_font_extents_t extents{};
  hb_font_get_h_extents(shaper_, &extents);
  ascender_ = extents.ascender;
  descender_ = extents.descender;
  underlinePosition_ = face->underline_position;
  underlineThickness_ = face->underline_thickness;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Version 0xFFFF is how FreeType marks a missing OS/2 table; the x-height field exists only from
  // version 2 on.
  if (os2 != nullptr && os2->version != 0xFFFF) {
    strikeoutPosition_ = os2->yStrikeoutPosition;
    strikeoutThickness_ = os2->yStrikeoutSize;
    if (os2->version >= 2) xHeight_ = os2->sxHeight;
  }
  // The typographic extents are preferred to the horizontal ones if their sum is positive.
  double typoAscender = ascender_, typoDescender = descender_;
  if (os2 != nullptr && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0) {
    typoAscender = os2->sTypoAscender;
    typoDescender = os2->sTypoDescender;
  }
  // The ascender's share of the whole height, stretched to one em: 900 and -300 in an em of 1000
  // give 750. Extents that span nothing would divide by zero, so they get a fixed share instead.
  emBoxAscender_ = typoAscender - typoDescender > 0
                       ? typoAscender / (typoAscender - typoDescender) * unitsPerEm_
                       : 0.8 * unitsPerEm_;
  // Fallbacks for values the font leaves at zero or below. The underline comes first because the
  // strikeout may copy its thickness: with an em of 1000 and neither given, both become 50.
  if (underlineThickness_ <= 0) underlineThickness_ = unitsPerEm_ / 20;
  if (strikeoutThickness_ <= 0) strikeoutThickness_ = underlineThickness_;
  if (strikeoutPosition_ <= 0) strikeoutPosition_ = ascender_ / 3;
  if (xHeight_ <= 0) xHeight_ = unitsPerEm_ / 2;
}

bool FontFace::HasCharacter(char32_t character) const {
  hb_codepoint_t glyph = 0;
  return shaper_ != nullptr && hb_font_get_nominal_glyph(shaper_, character, &glyph);
}

FontFace::~FontFace() {
  // The shaper goes first, as it works on the FreeType face; FT_Done_Face then drops the reference
  // the constructor obtained.
  if (shaper_ != nullptr) hb_font_destroy(shaper_);
  if (face_ != nullptr) FT_Done_Face(face_);
}

// Returns a reference into the cache, empty for a glyph that has no outline or cannot be loaded.
const SubpathList& FontFace::Outline(unsigned glyph, double tolerance) {
  const int toleranceClass = ToleranceClass(tolerance, unitsPerEm_);
  // The glyph fills the upper half of the key and the class the lower. The class can be negative,
  // and without the 32-bit cast its sign would spread over the glyph's bits.
  const std::uint64_t key =
      (std::uint64_t{glyph} << 32) | static_cast<std::uint32_t>(toleranceClass);
  auto found = outlines_.find(key);
  if (found != outlines_.end()) return found->second;
  // Entered before loading, so a glyph that fails stays cached as empty and is not loaded again.
  SubpathList& outline = outlines_[key];
  if (!Usable()) return outline;
  if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return outline;
  // Uses the class's tolerance, not the caller's, since all tolerances of a class share the
  // result: 0.3 and 0.4 are both flattened at 0.25.
  CurveFlattener flattener(std::ldexp(1.0, toleranceClass));
  OutlineSink sink{flattener};
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  FT_Outline_Decompose(&face_->glyph->outline, &funcs, &sink);
  if (sink.open) flattener.Close();
  outline = flattener.TakeSubpaths();
  return outline;
}

// The candidates' character sets point into this font set, so it has to live as long as they are
// consulted.
FontChoice::~FontChoice() {
  if (fontSet_ != nullptr) FcFontSetDestroy(fontSet_);
}

// The best-ranked candidate that opens, whatever characters it has. One that fails keeps a null
// face and is passed over.
FontFace* FontChoice::Primary() {
  for (Candidate& candidate : candidates_) {
    if (candidate.face == nullptr) candidate.face = library_->Open(candidate.file, candidate.index);
    if (candidate.face != nullptr) return candidate.face;
  }
  return nullptr;
}

// Gives the number of candidates for a face that is not among them. Candidates not yet opened have
// a null face, so a null argument matches the first of those.
std::size_t FontChoice::Rank(const FontFace* face) const {
  std::size_t rank = 0;
  while (rank < candidates_.size() && candidates_[rank].face != face) ++rank;
  return rank;
}

// Checks the character sets fontconfig reported before opening anything, so files lacking the
// character stay closed. A null result is remembered as well, which spares walking the whole list
// again for a character no font has.
FontFace* FontChoice::FaceFor(char32_t character) {
  const auto known = byCharacter_.find(character);
  if (known != byCharacter_.end()) return known->second;
  FontFace* chosen = nullptr;
  for (Candidate& candidate : candidates_) {
    if (candidate.characters == nullptr || !FcCharSetHasChar(candidate.characters, character))
      continue;
    if (candidate.face == nullptr) candidate.face = library_->Open(candidate.file, candidate.index);
    if (candidate.face != nullptr) {
      chosen = candidate.face;
      break;
    }
  }
  byCharacter_[character] = chosen;
  return chosen;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
  // The order matters: choices hold pointers to faces and font sets, and faces must be released
  // while FreeType is still there, since FT_Done_FreeType discards any that remain.
  choices_.clear();
  faces_.clear();
  if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
  if (config_ != nullptr) FcConfigDestroy(config_);
}

bool FontLibrary::Load() {
  if (loaded_) return config_ != nullptr && freetype_ != nullptr;
  // Set before trying, so a failed start is reported again on later calls but not repeated.
  loaded_ = true;
  config_ = FcInitLoadConfigAndFonts();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) freetype_ = library;
  return config_ != nullptr && freetype_ != nullptr;
}

FontFace* FontLibrary::Open(const std::string& file, int index) {
  auto& face = faces_[{file, index}];
  // An unusable face stays in the map too, so its file is opened only once. FreeType must be
  // running by now, which Choose ensures by calling Load first.
  if (face == nullptr) face = std::make_unique<FontFace>(freetype_, file, index);
  return face->Usable() ? face.get() : nullptr;
}

FontChoice* FontLibrary::Choose(const FontRequest& request) {
  auto& choice = choices_[request];
  // A choice already there with no candidates records an earlier failure.
  if (choice != nullptr) return choice->candidates_.empty() ? nullptr : choice.get();
  choice = std::make_unique<FontChoice>();
  choice->library_ = this;
  if (!Load()) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  // Each family put in front of those after it, the list built from its end: appending walks
  // the whole list each time.
  const std::vector<std::string> names = LookedUpFamilies(request.families);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8*>(name->c_str());
    // FcFalse puts the value in front: for A and B, B is added first and A then goes before it.
    FcPatternAdd(pattern, FC_FAMILY, value, FcFalse);
  }
  // Converts from the CSS scale to fontconfig's own, where 400 is 80 and 700 is 200.
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(request.weight));
  FcPatternAddInteger(pattern, FC_SLANT, FontconfigSlant(request.slant));
  FcPatternAddDouble(pattern, FC_WIDTH, request.stretch);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to come before sorting: they add the configuration's aliases and fill
  // in the properties the request leaves open.
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcTrue trims fonts that add no characters to those ranked before them, which keeps the list of
  // candidates short.
  FcFontSet* sorted = FcFontSort(config_, pattern, FcTrue, nullptr, &result);
  if (sorted != nullptr) {
    choice->fontSet_ = sorted;
    for (int i = 0; i < sorted->nfont; ++i) {
      FcPattern* font = sorted->fonts[i];
      FcChar8* file = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      // Stays 0, the file's first face, when the pattern names no index.
      int index = 0;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      FontChoice::Candidate candidate;
      candidate.file = reinterpret_cast<const char*>(file);
      candidate.index = index;
      FcCharSet* characters = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch)
        candidate.characters = characters;
      choice->candidates_.push_back(std::move(candidate));
    }
  }
  FcPatternDestroy(pattern);
  // Opens the first face that works; if none does, the emptied list marks the request as failed
  // for later calls.
  if (choice->Primary() == nullptr) choice->candidates_.clear();
  return choice->candidates_.empty() ? nullptr : choice.get();
}

}  // namespace korvane
