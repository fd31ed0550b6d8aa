#include "app/xml_entities.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace korvane {

namespace {

// A reference quoted in a reason is cut to this many bytes.
constexpr std::size_t kQuotedReferenceBytes = 16;

const char* const kPredefinedEntities[] = {"lt", "gt", "amp", "apos", "quot"};

struct Entity {
  std::string value;  // as declared, character references still in it
  bool external = false;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes of non-ASCII characters count as name characters: XML allows nearly all of them.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameCharacter(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsXmlCharacter(std::uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

bool IsPredefined(const std::string& name) {
  for (const char* predefined : kPredefinedEntities)
    if (name == predefined) return true;
  return false;
}

bool StartsWith(const std::string& text, std::size_t at, const char* prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

class XmlPreparation {
 public:
  explicit XmlPreparation(const std::string& text)
      : text_(text),
        expansionBudget_(kMaxExpansionFactor * text.size() + kExpansionAllowanceBytes) {}

  bool Run(std::string& xmlText, bool& rewritten, std::string& reason);

 private:
  bool Fail(std::size_t at, const std::string& what);
  std::size_t NameLength(std::size_t at) const;
  std::size_t SkipPast(std::size_t from, const char* terminator) const;
  std::size_t SkipDeclaration(std::size_t from) const;
  std::size_t SkipSpaces(std::size_t from) const;
  std::size_t FindEither(std::size_t from, char first, char second) const;
  bool CheckCharacterReference(std::size_t at, std::size_t end, std::size_t& length);
  bool ReadDocumentType(std::size_t at, std::size_t& next);
  bool ReadSubset(std::size_t at, std::size_t& end);
  bool ReadEntityDeclaration(std::size_t at, std::size_t& next);
  bool ReadReference(std::size_t at, char quote, std::size_t& next);
  bool Expand(const std::string& name, std::size_t at, std::size_t depth, char quote,
              std::string& expansion);
  void Replace(std::size_t from, std::size_t to, const std::string& replacement);

  const std::string& text_;
  std::map<std::string, Entity> entities_;
  std::set<std::string> expanding_;
  std::size_t expansionBudget_;
  // The text before `copied_` is in `output_` already, rewritten where it had to be.
  std::string output_;
  std::size_t copied_ = 0;
  bool rewritten_ = false;
  std::string reason_;
};

bool XmlPreparation::Fail(std::size_t at, const std::string& what) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
      ++column;  // a character, not a byte inside one
    }
  }
  reason_ = "XML error at line " + std::to_string(line) + ", column " + std::to_string(column) +
            ": " + what;
  return false;
}

std::size_t XmlPreparation::NameLength(std::size_t at) const {
  if (at >= text_.size() || !IsNameStart(text_[at])) return 0;
  std::size_t end = at + 1;
  while (end < text_.size() && IsNameCharacter(text_[end])) ++end;
  return end - at;
}

std::size_t XmlPreparation::SkipPast(std::size_t from, const char* terminator) const {
  const std::size_t found = text_.find(terminator, from);
  return found == std::string::npos ? std::string::npos : found + std::strlen(terminator);
}

// Past the '>' that ends a declaration, quoted literals honoured.
std::size_t XmlPreparation::SkipDeclaration(std::size_t from) const {
  char quote = 0;
  for (std::size_t i = from; i < text_.size(); ++i) {
    const char c = text_[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string::npos;
}

std::size_t XmlPreparation::SkipSpaces(std::size_t from) const {
  while (from < text_.size() && IsSpace(text_[from])) ++from;
  return from;
}

// The first index at or after `from` that holds either character, or the end. Searched with
// the C library, which looks at many bytes a step: most of a drawing is long attribute values
// in which nothing but their closing quote and a reference can matter.
std::size_t XmlPreparation::FindEither(std::size_t from, char first, char second) const {
  const char* const begin = text_.data() + from;
  const char* const end = text_.data() + text_.size();
  const void* foundFirst = std::memchr(begin, first, end - begin);
  const char* const limit = foundFirst != nullptr ? static_cast<const char*>(foundFirst) : end;
  const void* foundSecond = std::memchr(begin, second, limit - begin);
  const char* const found = foundSecond != nullptr ? static_cast<const char*>(foundSecond) : limit;
  return found - text_.data();
}

// "&#" then decimal digits, or "x" and hexadecimal digits, then ';', naming a character XML
// allows. The reader itself wraps a long number around and takes any code, NUL included.
bool XmlPreparation::CheckCharacterReference(std::size_t at, std::size_t end, std::size_t& length) {
  std::size_t i = at + 2;
  const bool hexadecimal = i < end && text_[i] == 'x';
  if (hexadecimal) ++i;
  const std::size_t digitsStart = i;
  std::uint64_t code = 0;
  for (; i < end && text_[i] != ';'; ++i) {
    const char c = text_[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hexadecimal && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hexadecimal && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    code = std::min<std::uint64_t>(code * (hexadecimal ? 16 : 10) + digit, 0x110000);
  }
  // Quoted up to its ';', the first byte that would not print, or the cut, whichever first.
  std::string quoted;
  for (std::size_t k = at; k < end && quoted.size() < kQuotedReferenceBytes; ++k) {
    const unsigned char c = static_cast<unsigned char>(text_[k]);
    if (c <= ' ' || c >= 0x7F) break;
    quoted += static_cast<char>(c);
    if (c == ';') break;
  }
  if (i == digitsStart || i >= end || text_[i] != ';')
    return Fail(at, "a character reference that is not a number: " + quoted);
  if (!IsXmlCharacter(static_cast<std::uint32_t>(code)))
    return Fail(at, "a character reference to a character XML does not allow: " + quoted);
  length = i + 1 - at;
  return true;
}

void XmlPreparation::Replace(std::size_t from, std::size_t to, const std::string& replacement) {
  output_.append(text_, copied_, from - copied_);
  output_ += replacement;
  copied_ = to;
  rewritten_ = true;
}

// `<!DOCTYPE name external-id [ subset ]>`: the subset's declarations are read, then the
// subset is blanked out, so the reader's stop at the first '>' is the declaration's end.
bool XmlPreparation::ReadDocumentType(std::size_t at, std::size_t& next) {
  char quote = 0;
  std::size_t i = at;
  for (; i < text_.size(); ++i) {
    const char c = text_[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>' || c == '[') {
      break;
    }
  }
  if (i >= text_.size()) return Fail(at, "the document type declaration is not closed");
  if (text_[i] == '>') {
    next = i + 1;
    return true;
  }
  std::size_t subsetEnd = 0;
  if (!ReadSubset(i + 1, subsetEnd)) return false;
  const std::size_t close = SkipSpaces(subsetEnd + 1);
  if (close >= text_.size() || text_[close] != '>')
    return Fail(subsetEnd, "the document type declaration is not closed");
  std::string blank = text_.substr(i, subsetEnd + 1 - i);
  for (char& c : blank)
    if (c != '\n') c = ' ';
  Replace(i, subsetEnd + 1, blank);
  next = close + 1;
  return true;
}

// Declarations up to the ']' that ends the subset, whose index goes to `end`.
bool XmlPreparation::ReadSubset(std::size_t at, std::size_t& end) {
  std::size_t i = at;
  for (;;) {
    i = SkipSpaces(i);
    if (i >= text_.size()) return Fail(at, "the document type declaration is not closed");
    std::size_t next = std::string::npos;
    if (text_[i] == ']') {
      end = i;
      return true;
    } else if (StartsWith(text_, i, "<!--")) {
      next = SkipPast(i + 4, "-->");
    } else if (StartsWith(text_, i, "<?")) {
      next = SkipPast(i + 2, "?>");
    } else if (StartsWith(text_, i, "<!ENTITY") && i + 8 < text_.size() && IsSpace(text_[i + 8])) {
      if (!ReadEntityDeclaration(i + 8, next)) return false;
    } else if (StartsWith(text_, i, "<!")) {
      next = SkipDeclaration(i + 2);
    } else if (text_[i] == '%') {
      return Fail(i, "parameter entities are not read");
    } else {
      return Fail(i, "the document type declaration holds something that is no declaration");
    }
    if (next == std::string::npos) return Fail(i, "a declaration is not closed");
    i = next;
  }
}

bool XmlPreparation::ReadEntityDeclaration(std::size_t at, std::size_t& next) {
  std::size_t i = SkipSpaces(at);
  if (i < text_.size() && text_[i] == '%') {
    // A parameter entity serves only inside the subset, whose references are refused.
    next = SkipDeclaration(i);
    return true;
  }
  const std::size_t nameLength = NameLength(i);
  if (nameLength == 0) return Fail(i, "an entity declaration without a name");
  const std::string name = text_.substr(i, nameLength);
  i = SkipSpaces(i + nameLength);
  Entity entity;
  if (i < text_.size() && (text_[i] == '"' || text_[i] == '\'')) {
    const std::size_t close = text_.find(text_[i], i + 1);
    if (close == std::string::npos)
      return Fail(i, "the value of the entity " + name + " is not closed");
    for (std::size_t k = i + 1; k < close; ++k) {
      if (text_[k] == '%') return Fail(k, "parameter entities are not read");
      std::size_t length = 0;
      if (text_[k] == '&' && k + 1 < close && text_[k + 1] == '#' &&
          !CheckCharacterReference(k, close, length))
        return false;
    }
    entity.value = text_.substr(i + 1, close - i - 1);
    i = SkipSpaces(close + 1);
    if (i >= text_.size() || text_[i] != '>')
      return Fail(i, "the declaration of the entity " + name + " is not closed");
    next = i + 1;
  } else {
    // SYSTEM or PUBLIC: a file or an address, which is never opened.
    entity.external = true;
    next = SkipDeclaration(i);
  }
  // As in XML, the first declaration of a name is the one that holds.
  entities_.emplace(name, std::move(entity));
  return true;
}

// The text of the entity with every reference to another declared one expanded, fit to
// stand where the reference stood: no line ends (each line keeps its number; an attribute
// value would have them turned into spaces anyway) and, inside a quoted value, no quote.
bool XmlPreparation::Expand(const std::string& name, std::size_t at, std::size_t depth, char quote,
                            std::string& expansion) {
  if (depth > kMaxEntityNesting)
    return Fail(at, "entity references nested deeper than " + std::to_string(kMaxEntityNesting) +
                        " levels");
  const auto found = entities_.find(name);
  if (found->second.external)
    return Fail(at, "the entity " + name + " is external; external entities are never read");
  if (!expanding_.insert(name).second) return Fail(at, "the entity " + name + " refers to itself");
  const std::string& value = found->second.value;
  for (std::size_t k = 0; k < value.size(); ++k) {
    const char c = value[k];
    if (c == '<')
      return Fail(at, "the entity " + name + " holds markup; only text entities are read");
    if (c == '&' && k + 1 < value.size() && value[k + 1] != '#') {
      std::size_t end = k + 1;
      while (end < value.size() && IsNameCharacter(value[end])) ++end;
      const std::string inner = value.substr(k + 1, end - k - 1);
      if (end < value.size() && value[end] == ';' && !IsPredefined(inner) &&
          entities_.count(inner) != 0) {
        if (!Expand(inner, at, depth + 1, quote, expansion)) return false;
        k = end;
        continue;
      }
    }
    if (c == '\n' || c == '\r' || c == '\t') {
      expansion += ' ';
    } else if (quote != 0 && c == '"') {
      expansion += "&quot;";
    } else if (quote != 0 && c == '\'') {
      expansion += "&apos;";
    } else {
      expansion += c;
    }
    if (expansion.size() > expansionBudget_)
      return Fail(at, "entity references expand the document past " +
                          std::to_string(expansionBudget_) + " bytes");
  }
  expanding_.erase(name);
  return true;
}

bool XmlPreparation::ReadReference(std::size_t at, char quote, std::size_t& next) {
  next = at + 1;
  if (at + 1 < text_.size() && text_[at + 1] == '#') {
    std::size_t length = 0;
    if (!CheckCharacterReference(at, text_.size(), length)) return false;
    next = at + length;
    return true;
  }
  const std::size_t nameLength = NameLength(at + 1);
  const std::size_t end = at + 1 + nameLength;
  if (nameLength == 0 || end >= text_.size() || text_[end] != ';') return true;
  const std::string name = text_.substr(at + 1, nameLength);
  if (IsPredefined(name) || entities_.count(name) == 0) return true;
  std::string expansion;
  const std::size_t budgetBefore = expansionBudget_;
  if (!Expand(name, at, 1, quote, expansion)) return false;
  expansionBudget_ = budgetBefore - expansion.size();
  Replace(at, end + 1, expansion);
  next = end + 1;
  return true;
}

bool XmlPreparation::Run(std::string& xmlText, bool& rewritten, std::string& reason) {
  const std::size_t size = text_.size();
  bool inTag = false, elementSeen = false, documentTypeSeen = false;
  char quote = 0;
  std::size_t i = 0;
  while (i < size) {
    // Inside a quoted value only its quote and '&' can matter, between a tag's values only a
    // quote and '>', outside a tag only '<' and '&'. (The text holds no NUL, and a NUL would
    // only end a search early.)
    if (quote != 0) {
      i = FindEither(i, quote, '&');
    } else if (inTag) {
      i += std::strcspn(text_.c_str() + i, "\"'>");
    } else {
      i = FindEither(i, '<', '&');
    }
    if (i >= size) break;
    const char c = text_[i];
    std::size_t next = i + 1;
    bool ok = true;
    if (inTag) {
      if (quote != 0 && c == quote) {
        quote = 0;
      } else if (quote != 0 && c == '&') {
        ok = ReadReference(i, quote, next);
      } else if (quote == 0 && (c == '"' || c == '\'')) {
        quote = c;
      } else if (quote == 0 && c == '>') {
        inTag = false;
      }
    } else if (c == '&') {
      ok = ReadReference(i, 0, next);
    } else if (c == '<') {
      if (StartsWith(text_, i, "<!--")) {
        next = SkipPast(i + 4, "-->");
      } else if (StartsWith(text_, i, "<![CDATA[")) {
        next = SkipPast(i + 9, "]]>");
      } else if (StartsWith(text_, i, "<?")) {
        next = SkipPast(i + 2, "?>");
      } else if (StartsWith(text_, i, "<!DOCTYPE") && !elementSeen && !documentTypeSeen) {
        documentTypeSeen = true;
        ok = ReadDocumentType(i + 9, next);
      } else if (StartsWith(text_, i, "<!")) {
        next = SkipDeclaration(i + 2);
      } else {
        inTag = true;
        elementSeen = elementSeen || (i + 1 < size && text_[i + 1] != '/');
      }
    }
    if (!ok) {
      reason = reason_;
      return false;
    }
    // Whatever is not closed runs to the end; the reader reports it.
    i = next == std::string::npos ? size : next;
  }
  rewritten = rewritten_;
  if (rewritten_) {
    output_.append(text_, copied_, std::string::npos);
    xmlText = std::move(output_);
  }
  return true;
}

}  // namespace

bool PrepareXmlText(const std::string& text, std::string& xmlText, bool& rewritten,
                    std::string& reason) {
  rewritten = false;
  return XmlPreparation(text).Run(xmlText, rewritten, reason);
}

}  // namespace korvane
