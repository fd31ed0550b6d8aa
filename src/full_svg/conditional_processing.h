// Conditional processing (requiredExtensions, systemLanguage) as a renderer without extensions,
// in English, evaluates it: for switch children, other elements and the elements of text.
#pragma once

class TiXmlElement;

namespace korvane {

bool ConditionsHold(const TiXmlElement& element);

}  // namespace korvane
