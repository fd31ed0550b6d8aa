/*
 * Turns a run of characters into positioned glyphs with HarfBuzz, and a CSS feature list into
 * strings HarfBuzz can parse. ShapeRun copies the run's code points into a temporary buffer,
 * shapes them with the features gathered from the span's style, and copies the results out before
 * it frees the buffer. HarfBuzz numbers clusters from the start of the run, so ShapeRun shifts
 * them back to indices into the whole character vector.
 */
#include "full_svg/text_shaping.h"

#include <hb.h>

#include <algorithm>
#include <cctype>

namespace korvane {

namespace {

// Text that HarfBuzz cannot parse is dropped, so one bad setting does not cost the others.
void AddFeature(std::vector<hb_feature_t>& features, const char* text) {
  hb_feature_t feature;
  if (hb_feature_from_string(text, -1, &feature)) features.push_back(feature);
}

// Ligatures would join characters that letter-spacing must set apart, so the renderer turns
// them off when it spaces letters.
std::vector<hb_feature_t> FeaturesOf(const TextSpanStyle& style) {
  std::vector<hb_feature_t> features;
  // HarfBuzz kerns by default, so a feature is needed just to switch kerning off.
  if (!style.kerning) AddFeature(features, "kern=0");
  if (style.smallCaps) AddFeature(features, "smcp");
  if (style.letterSpacing != 0) {
    AddFeature(features, "liga=0");
    AddFeature(features, "clig=0");
    AddFeature(features, "dlig=0");
  }
  // The style's own settings go last because HarfBuzz lets the later of two settings for one tag
  // win: "liga" 1 brings ligatures back even in spaced text.
  for (const std::string& setting : FeatureSettings(style.features))
    AddFeature(features, setting.c_str());
  return features;
}

}  // namespace

std::vector<std::string> FeatureSettings(const std::string& css) {
  std::vector<std::string> settings;
  std::size_t start = 0;
  while (start < css.size()) {
    std::size_t end = css.find(',', start);
    if (end == std::string::npos) end = css.size();
    std::string item = css.substr(start, end - start);
    start = end + 1;
    const std::size_t open = item.find_first_of("\"'");
    if (open == std::string::npos) continue;
    const std::size_t close = item.find(item[open], open + 1);
    if (close != open + 5) continue;  // a tag is four characters
    const std::string tag = item.substr(open + 1, 4);
    std::string value = item.substr(close + 1);
    value.erase(
        std::remove_if(value.begin(), value.end(), [](unsigned char c) { return std::isspace(c); }),
        value.end());
    // With the blanks gone, "liga" off becomes liga=0 and a bare "smcp" becomes smcp=1.
    if (value.empty() || value == "on") value = "1";
    if (value == "off") value = "0";
    if (!std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    settings.push_back(tag + "=" + value);
  }
  return settings;
}

std::vector<ShapedGlyph> ShapeRun(FontFace& face, const std::vector<TextCharacter>& characters,
                                  std::size_t begin, std::size_t end, const TextSpanStyle& style,
                                  bool rightToLeft, bool vertical) {
  std::vector<std::uint32_t> codes;
  codes.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) codes.push_back(characters[i].code);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  // The run is passed without the text around it, so shaping does not join across its ends.
  hb_buffer_add_utf32(buffer, codes.data(), static_cast<int>(codes.size()), 0,
                      static_cast<int>(codes.size()));
  // Fills in script and language from the text; the direction it guesses is replaced by the
  // caller's just below.
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, vertical      ? HB_DIRECTION_TTB
                                  : rightToLeft ? HB_DIRECTION_RTL
                                                : HB_DIRECTION_LTR);
  const std::vector<hb_feature_t> features = FeaturesOf(style);
  hb_shape(face.Shaper(), buffer, features.data(), static_cast<unsigned>(features.size()));
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  // Several glyphs can share a cluster, and right to left runs list clusters in descending order,
  // so the starts are sorted and made unique before the search below.
  std::vector<std::size_t> starts;
  for (unsigned i = 0; i < count; ++i) starts.push_back(infos[i].cluster);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<ShapedGlyph> glyphs(count);
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph& glyph = glyphs[i];
    glyph.glyph = infos[i].codepoint;
    glyph.character = begin + infos[i].cluster;
    // A cluster ends where the next one starts. With begin 10, end 15 and clusters 0 and 3, a
    // ligature at 0 covers [10, 13) and the glyph at 3 covers [13, 15).
    const auto next = std::upper_bound(starts.begin(), starts.end(), infos[i].cluster);
    glyph.clusterEnd = next == starts.end() ? end : begin + *next;
    glyph.xAdvance = positions[i].x_advance;
    glyph.yAdvance = positions[i].y_advance;
    glyph.xOffset = positions[i].x_offset;
    glyph.yOffset = positions[i].y_offset;
  }
  // infos and positions point into the buffer, so it must outlive the loop above.
  hb_buffer_destroy(buffer);
  return glyphs;
}

}  // namespace korvane
