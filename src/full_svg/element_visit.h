// Every element of a subtree in document order, without recursion: a document may nest
// thousands of levels.
#pragma once

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace korvane {

template <typename Visit>
void VisitDocument(const TiXmlElement& root, Visit visit) {
  std::vector<const TiXmlElement*> pending{&root};
  while (!pending.empty()) {
    const TiXmlElement* element = pending.back();
    pending.pop_back();
    visit(*element);
    const std::size_t before = pending.size();
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.push_back(child);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(before), pending.end());
  }
}

}  // namespace korvane
