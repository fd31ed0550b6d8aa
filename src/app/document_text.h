#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Refuses bytes that cannot be the text of an XML document the reader understands, with a
// reason a user can act on: the XML reader itself would report a UTF-16 file as empty, and
// silently stop at a NUL byte.
// Only the bytes from `from` on are looked at for NUL, so a text read in blocks is checked
// block by block as it arrives.
bool CheckDocumentText(const std::string& text, std::string& reason, std::size_t from = 0);

}  // namespace korvane
