#include "full_svg/svg_namespaces.h"

#include <tinyxml.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvane {

namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// The namespaces in scope: for each prefix ("" the default) the declarations of the elements
// being visited, innermost last, so a lookup costs the same at any depth.
class NamespaceScope {
 public:
  // The element's own declarations come into scope; gives how many, for Leave.
  std::vector<std::string> Enter(const TiXmlElement& element) {
    std::vector<std::string> declared;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
      const std::string_view name = attribute->NameTStr();
      // Asked of every attribute of every element: most are told apart by their first letter.
      if (name.empty() || name[0] != 'x') continue;
      std::string prefix;
      if (name == "xmlns")
        prefix = "";
      else if (name.substr(0, 6) == "xmlns:")
        prefix = name.substr(6);
      else
        continue;
      bindings_[prefix].push_back(attribute->ValueStr());
      declared.push_back(std::move(prefix));
    }
    return declared;
  }

  void Leave(const std::vector<std::string>& declared) {
    for (const std::string& prefix : declared) bindings_[prefix].pop_back();
  }

  // Null when nothing binds the prefix.
  const std::string* Find(const std::string& prefix) const {
    const auto found = bindings_.find(prefix);
    if (found == bindings_.end() || found->second.empty()) return nullptr;
    return &found->second.back();
  }

  // Asked at every element without a prefix, so kept at hand rather than looked up.
  const std::string* FindDefault() const { return defaults_.empty() ? nullptr : &defaults_.back(); }

 private:
  std::unordered_map<std::string, std::vector<std::string>> bindings_;
  // The map's nodes stay where they are as others are added.
  const std::vector<std::string>& defaults_ = bindings_[""];
};

void Rename(TiXmlElement& element, const NamespaceScope& scope) {
  const std::string& name = element.ValueStr();
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) {
    const std::string* space = scope.FindDefault();
    // xmlns="" takes an element out of every namespace.
    if (space != nullptr && *space != kSvgNamespace) element.SetValue("{" + *space + "}" + name);
    return;
  }
  const std::string* space = scope.Find(name.substr(0, colon));
  if (space != nullptr && *space == kSvgNamespace) element.SetValue(name.substr(colon + 1));
}

}  // namespace

// Depth first without recursion: a document may nest thousands of levels.
void NameElementsByNamespace(TiXmlDocument& document) {
  struct Visit {
    TiXmlElement* element;
    std::vector<std::string> declared;
    TiXmlElement* next;  // the child to visit next
  };
  NamespaceScope scope;
  std::vector<Visit> path;
  const auto enter = [&](TiXmlElement* element) {
    Visit visit{element, scope.Enter(*element), element->FirstChildElement()};
    Rename(*element, scope);
    path.push_back(std::move(visit));
  };
  for (TiXmlElement* top = document.FirstChildElement(); top != nullptr;
       top = top->NextSiblingElement()) {
    enter(top);
    while (!path.empty()) {
      Visit& visit = path.back();
      if (visit.next == nullptr) {
        scope.Leave(visit.declared);
        path.pop_back();
        continue;
      }
      TiXmlElement* child = visit.next;
      visit.next = child->NextSiblingElement();
      enter(child);
    }
  }
}

}  // namespace korvane
