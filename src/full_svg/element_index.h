// Elements of the document by their id, for use, clip-path, mask and paint servers.
#pragma once

#include <string>
#include <unordered_map>

class TiXmlElement;

namespace korvane {

class ElementIndex {
 public:
  // Every element below and including the root; the first element with an id wins, as
  // renderers resolve duplicate ids.
  explicit ElementIndex(const TiXmlElement& root);

  // The element a reference names: "#id", "url(#id)", "url('#id')" or the bare id. Null when
  // there is none.
  const TiXmlElement* Find(const std::string& reference) const;

 private:
  std::unordered_map<std::string, const TiXmlElement*> elements_;
};

// The reference of a use, a gradient or a pattern: SVG 2's href, else XLink's. Null for none.
const char* HrefOf(const TiXmlElement& element);

// The id inside "url(#id)", "url('#id')", "#id"; empty for anything else.
std::string ReferencedId(const std::string& reference);

}  // namespace korvane
