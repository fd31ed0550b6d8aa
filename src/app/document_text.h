#pragma once

#include <string>

namespace korvane {

// Refuses bytes that cannot be the text of an XML document the reader understands, with a
// reason a user can act on: the XML reader itself would report a UTF-16 file as empty, and
// silently stop at a NUL byte.
bool CheckDocumentText(const std::string& text, std::string& reason);

}  // namespace korvane
