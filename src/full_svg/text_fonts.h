// Fonts as the system configures them: fontconfig chooses the faces for a family list, weight,
// style and stretch (the same choice the system's renderer makes), FreeType reads their
// outlines and HarfBuzz shapes text with them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "full_svg/shared_text_values.h"
#include "full_svg/subpath.h"

// The libraries' handles, declared as their headers declare them.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct _FcConfig;
struct _FcFontSet;
struct _FcCharSet;

namespace korvane {

enum class FontSlant { kNormal, kItalic, kOblique };

// What a text asks of its font, as CSS computes it.
struct FontRequest {
  FontFamilies families;
  int weight = 400;  // 1 to 1000
  FontSlant slant = FontSlant::kNormal;
  double stretch = 100;  // percent of the normal width

  bool operator<(const FontRequest& other) const;
};

// One face of a font file, with the glyph outlines made from it so far.
class FontFace {
 public:
  FontFace(FT_LibraryRec_* library, const std::string& file, int index);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool Usable() const { return face_ != nullptr && shaper_ != nullptr; }
  double UnitsPerEm() const { return unitsPerEm_; }
  // Metrics in font units, y upwards: the ascender and descender the layout places lines by,
  // and the decoration lines the font's tables give.
  double Ascender() const { return ascender_; }
  double Descender() const { return descender_; }
  double UnderlinePosition() const { return underlinePosition_; }
  double UnderlineThickness() const { return underlineThickness_; }
  double StrikeoutPosition() const { return strikeoutPosition_; }
  double StrikeoutThickness() const { return strikeoutThickness_; }
  double XHeight() const { return xHeight_; }
  // The ascender of the font's em box: its typographic ascender (OS/2) scaled so that
  // ascender and descender span one em, as Inkscape places the lines of flowed text.
  double EmBoxAscender() const { return emBoxAscender_; }
  // Scaled to font units.
  hb_font_t* Shaper() const { return shaper_; }
  bool HasCharacter(char32_t character) const;

  // The glyph's outline in font units (y upwards), its curves flattened within a tolerance at
  // most `tolerance` font units. Outlines are kept per glyph and power-of-two tolerance, so one
  // glyph drawn many times at one size and scale is decomposed and flattened once.
  const SubpathList& Outline(unsigned glyph, double tolerance);

 private:
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* shaper_ = nullptr;
  double unitsPerEm_ = 1000;
  double ascender_ = 0, descender_ = 0;
  double underlinePosition_ = 0, underlineThickness_ = 0;
  double strikeoutPosition_ = 0, strikeoutThickness_ = 0;
  double xHeight_ = 0;
  double emBoxAscender_ = 0;
  std::unordered_map<std::uint64_t, SubpathList> outlines_;
};

// The faces fontconfig sorts for a request, best first. The first one draws the text; the
// others draw the characters it lacks, as the renderer falls back.
class FontChoice {
 public:
  ~FontChoice();
  // The first face that has the character, or nullptr when no installed font has it.
  FontFace* FaceFor(char32_t character);
  FontFace* Primary();
  // Where the face stands among the choice's faces, best first (past them all when it is not
  // one of them).
  std::size_t Rank(const FontFace* face) const;

 private:
  friend class FontLibrary;
  struct Candidate {
    std::string file;
    int index = 0;
    _FcCharSet* characters = nullptr;  // owned by the font set
    FontFace* face = nullptr;
  };
  class FontLibrary* library_ = nullptr;
  _FcFontSet* fontSet_ = nullptr;
  std::vector<Candidate> candidates_;
  std::unordered_map<char32_t, FontFace*> byCharacter_;
};

// The system's fonts for one conversion: the configuration is loaded when the first text asks
// for a font, so drawings without text never pay for it.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // nullptr when the system has no font configuration or no font at all.
  FontChoice* Choose(const FontRequest& request);
  FontFace* Open(const std::string& file, int index);

 private:
  bool Load();

  bool loaded_ = false;
  _FcConfig* config_ = nullptr;
  FT_LibraryRec_* freetype_ = nullptr;
  std::map<FontRequest, std::unique_ptr<FontChoice>> choices_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
};

}  // namespace korvane
