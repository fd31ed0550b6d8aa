#include "full_svg/use_expansion.h"

#include <tinyxml.h>

#include <unordered_map>

#include "full_svg/element_index.h"

namespace korvane {

namespace {

const char* UseReference(const TiXmlElement& element) {
  if (element.ValueStr() != "use") return nullptr;
  const char* reference = element.Attribute("href");
  return reference != nullptr ? reference : element.Attribute("xlink:href");
}

class ExpansionCounter {
 public:
  ExpansionCounter(const ElementIndex& index, int maxDepth, bool followUses)
      : index_(index), maxDepth_(maxDepth), followUses_(followUses) {}

  // Each element's count is kept once known, so shared symbols cost one visit each.
  double Count(const TiXmlElement& element, int depth) {
    if (depth > maxDepth_) return 0;
    const auto known = counts_.find(&element);
    if (known != counts_.end()) return known->second;  // done, or in progress: a cycle
    counts_[&element] = 1;
    double count = 1;
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      count += Count(*child, depth + 1);
    const char* reference = followUses_ ? UseReference(element) : nullptr;
    if (reference != nullptr) {
      if (const TiXmlElement* target = index_.Find(reference)) count += Count(*target, depth + 1);
    }
    counts_[&element] = count;
    return count;
  }

 private:
  const ElementIndex& index_;
  int maxDepth_;
  bool followUses_;
  std::unordered_map<const TiXmlElement*, double> counts_;
};

}  // namespace

double CountExpandedElements(const TiXmlElement& root, const ElementIndex& index, int maxDepth,
                             bool followUses) {
  ExpansionCounter counter(index, maxDepth, followUses);
  return counter.Count(root, 0);
}

}  // namespace korvane
