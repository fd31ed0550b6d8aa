/*
 * Finds elements by id for references written as "#id", url(...) or a bare id. The constructor
 * maps the whole tree once; Find then reduces a reference to its id and looks that up. The map
 * holds plain pointers into the document, so the document must outlive the index.
 */
#include "full_svg/element_index.h"

#include <tinyxml.h>

#include <vector>

namespace korvane {

namespace {

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

const char* HrefOf(const TiXmlElement& element) {
  const char* reference = element.Attribute("href");
  return reference != nullptr ? reference : element.Attribute("xlink:href");
}

std::string ReferencedId(const std::string& reference) {
  std::string text = Trim(reference);
  if (text.rfind("url(", 0) == 0 && text.back() == ')') {
    // The prefix and the closing bracket are different characters, so the text has at least five
    // and the length cannot wrap: "url(#a)" has 7, and 2 from position 4 give "#a".
    text = Trim(text.substr(4, text.size() - 5));
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') &&
        text.back() == text.front())
      text = Trim(text.substr(1, text.size() - 2));
  }
  if (text.size() < 2 || text.front() != '#') return "";
  return text.substr(1);
}

// Walks with an explicit stack: documents may nest thousands of levels deep.
ElementIndex::ElementIndex(const TiXmlElement& root) {
  std::vector<const TiXmlElement*> pending{&root};
  while (!pending.empty()) {
    const TiXmlElement* element = pending.back();
    pending.pop_back();
    // emplace leaves an existing entry alone, so a later duplicate never replaces the first.
    if (const char* id = element->Attribute("id")) elements_.emplace(id, element);
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      children.push_back(child);
    // Document order decides which duplicate id wins, so children go on in reverse.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

const TiXmlElement* ElementIndex::Find(const std::string& reference) const {
  std::string id = ReferencedId(reference);
  // A bare id has no "#", so ReferencedId gives nothing and the trimmed text itself is the key.
  if (id.empty()) id = Trim(reference);
  const auto found = elements_.find(id);
  return found == elements_.end() ? nullptr : found->second;
}

}  // namespace korvane
