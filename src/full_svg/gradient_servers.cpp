// Gradients read whole for drawing in bands: each attribute from the first gradient of the
// href chain that has it, as SVG inherits them, the stops from the first that has any.
#include <tinyxml.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "full_svg/element_index.h"
#include "full_svg/style_resolver_sheets.h"
#include "full_svg/transform_list.h"

namespace korvane {

namespace {

// As for the stops: a chain longer than any drawing program writes is cut.
constexpr int kMaxChainLength = 64;

const char* const kLinearCoordinates[] = {"x1", "y1", "x2", "y2"};
const char* const kRadialCoordinates[] = {"cx", "cy", "r", "fx", "fy", "fr"};

// The gradient and those it names by href, in order, each once.
std::vector<const TiXmlElement*> ReferenceChain(const TiXmlElement& gradient,
                                                const ElementIndex& index) {
  std::vector<const TiXmlElement*> chain{&gradient};
  while (chain.size() < kMaxChainLength) {
    const char* href = HrefOf(*chain.back());
    const TiXmlElement* next = href == nullptr ? nullptr : index.Find(href);
    if (next == nullptr || !IsGradientElement(*next) ||
        std::find(chain.begin(), chain.end(), next) != chain.end())
      break;
    chain.push_back(next);
  }
  return chain;
}

// The attribute from the first element of the chain that has it; x1 or cx only from a
// gradient of the same kind, which alone defines them.
const char* ChainAttribute(const std::vector<const TiXmlElement*>& chain, const char* name,
                           bool sameKindOnly) {
  for (const TiXmlElement* element : chain) {
    if (sameKindOnly && element->ValueStr() != chain.front()->ValueStr()) continue;
    if (const char* value = element->Attribute(name)) return value;
  }
  return nullptr;
}

SpreadMethod ReadSpread(const char* text) {
  const std::string_view value = text == nullptr ? "" : text;
  if (value == "reflect") return SpreadMethod::kReflect;
  if (value == "repeat") return SpreadMethod::kRepeat;
  return SpreadMethod::kPad;
}

}  // namespace

const GradientServer* StyleResolver::Sheets::KeepGradient(const TiXmlElement& gradient) {
  const TiXmlElement* owner = StopOwner(gradient);
  if (owner == nullptr) return nullptr;
  GradientServer server;
  server.stops = ReadStops(*owner);
  const std::vector<const TiXmlElement*> chain = ReferenceChain(gradient, index);
  server.radial = gradient.ValueStr() == "radialGradient";
  const char* units = ChainAttribute(chain, "gradientUnits", false);
  server.userSpaceUnits = units != nullptr && std::string_view(units) == "userSpaceOnUse";
  if (const char* transform = ChainAttribute(chain, "gradientTransform", false))
    server.transformUnreadable = !ParseTransform(transform, server.transform);
  server.spread = ReadSpread(ChainAttribute(chain, "spreadMethod", false));
  const auto read = [&](const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (const char* value = ChainAttribute(chain, names[i], true)) server.coordinates[i] = value;
  };
  if (server.radial)
    read(kRadialCoordinates, std::size(kRadialCoordinates));
  else
    read(kLinearCoordinates, std::size(kLinearCoordinates));
  gradientServers.push_back(std::move(server));
  return &gradientServers.back();
}

}  // namespace korvane
