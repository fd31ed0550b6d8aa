// References as XML defines them, before the XML reader sees the text. The reader knows the
// five predefined entities only, stops a document type declaration at its first '>', and
// turns a character reference into any code at all, NUL included. Illustrator writes a
// declaration with an internal subset of entities into every file, which the reader then
// refused whole ("no top-level svg element"), and "&#0;" cut an attribute short unseen.
#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Expansion past these is refused: a billion-laughs document expands a kilobyte of entities
// a thousand million times over.
constexpr std::size_t kMaxEntityNesting = 5;
constexpr std::size_t kMaxExpansionFactor = 10;
constexpr std::size_t kExpansionAllowanceBytes = std::size_t{1} << 20;

// Checks every character reference (one to a code XML does not allow, or one that is not a
// number, makes the document not well-formed) and, when the document type declaration has an
// internal subset, reads its entity declarations: the subset is blanked out (its line ends
// kept, so every line keeps its number) and every reference to one of its internal text
// entities is replaced by the entity's text, in attribute values and in content. External
// entities are never opened. `rewritten` is set true with the new text in `xmlText`, or false
// when the text can go to the reader as it is. False with the reason, an XML error line.
bool PrepareXmlText(const std::string& text, std::string& xmlText, bool& rewritten,
                    std::string& reason);

}  // namespace korvane
