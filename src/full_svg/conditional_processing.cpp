/*
 * Decides whether an element applies by refusing required extensions and searching the
 * comma-separated language list for English.
 */
#include "full_svg/conditional_processing.h"

#include <tinyxml.h>

#include <string>

namespace korvane {

bool ConditionsHold(const TiXmlElement& element) {
  if (element.Attribute("requiredExtensions") != nullptr) return false;
  const char* languages = element.Attribute("systemLanguage");
  if (languages == nullptr) return true;
  std::string text(languages);
  std::size_t start = 0;
  // The last entry has no comma after it; end then becomes the text's size and the next start
  // passes it, ending the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string language = text.substr(start, end - start);
    language.erase(0, language.find_first_not_of(" \t\n"));
    // Accepts "en" and "en-GB" but not "eng".
    if (language == "en" || language.rfind("en-", 0) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace korvane
