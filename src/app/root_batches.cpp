#include "app/root_batches.h"

#include <cstring>
#include <memory>
#include <string>

namespace korvane {

namespace {

// The reader's own steps, which it keeps to its classes: a batch must take exactly the steps
// the parse of the whole document would take, in the same order. Never made.
class ReaderSteps : public TiXmlElement {
 public:
  static const char* SkipWhiteSpace(const char* p, TiXmlEncoding encoding) {
    return TiXmlBase::SkipWhiteSpace(p, encoding);
  }
  static bool StartsWith(const char* p, const char* tag, bool ignoreCase, TiXmlEncoding encoding) {
    return TiXmlBase::StringEqual(p, tag, ignoreCase, encoding);
  }
  // The node the reader makes for the markup at p, not yet parsed; it reports its errors to
  // parent's document, as the reader's own nodes do.
  static std::unique_ptr<TiXmlNode> MakeNode(TiXmlNode& parent, const char* p,
                                             TiXmlEncoding encoding) {
    TiXmlNode* (TiXmlNode::*identify)(const char*, TiXmlEncoding) = &ReaderSteps::Identify;
    return std::unique_ptr<TiXmlNode>((parent.*identify)(p, encoding));
  }
};

// The reader's choice after a declaration: UTF-8 when it names none, UTF-8 or UTF8 (in any
// case, as a prefix), else the single-byte reading.
TiXmlEncoding DeclaredEncoding(const TiXmlDeclaration& declaration) {
  const char* name = declaration.Encoding();
  if (*name == '\0' || ReaderSteps::StartsWith(name, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
      ReaderSteps::StartsWith(name, "UTF8", true, TIXML_ENCODING_UNKNOWN))
    return TIXML_ENCODING_UTF8;
  return TIXML_ENCODING_LEGACY;
}

// What the reader has settled on when it reaches the root: UTF-8 after a byte order mark,
// else what the first declaration says, else nothing yet.
TiXmlEncoding EncodingAtRoot(const char* text, const TiXmlDocument& head) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return TIXML_ENCODING_UTF8;
  for (const TiXmlNode* node = head.FirstChild(); node != nullptr; node = node->NextSibling())
    if (const TiXmlDeclaration* declaration = node->ToDeclaration())
      return DeclaredEncoding(*declaration);
  return TIXML_ENCODING_UNKNOWN;
}

// A start tag's '>' is found by the reader itself: the text up to a '>', with that '>' made
// "/>", parses as the markup before the root and the root as an empty element exactly when
// the '>' ends the root's start tag (a '>' inside a quoted value leaves the value open, one
// anywhere else ends something other than the root). Only the first few are tried: a
// document whose root comes later is parsed whole.
constexpr int kMostStartTagEnds = 64;

struct DocumentHead {
  std::unique_ptr<TiXmlDocument> document;
  TiXmlElement* root = nullptr;
  const char* content = nullptr;  // just past the root's start tag
};

bool ParseHead(const char* text, DocumentHead& head) {
  const char* close = text;
  for (int tried = 0; tried < kMostStartTagEnds; ++tried) {
    close = std::strchr(close, '>');
    if (close == nullptr) return false;
    std::string candidate(text, close);
    candidate += "/>";
    ++close;
    auto document = std::make_unique<TiXmlDocument>();
    const char* end = document->Parse(candidate.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    // The reader hands back where it stopped short of the end, and nothing at the end.
    if (document->Error() || end != nullptr) continue;
    TiXmlNode* last = document->LastChild();
    if (last == nullptr || last->ToElement() == nullptr || !last->NoChildren()) continue;
    // Another element before it, or a root of another name: the whole parse decides.
    if (last->ToElement() != document->FirstChildElement("svg")) return false;
    head.root = last->ToElement();
    head.document = std::move(document);
    head.content = close;
    return true;
  }
  return false;
}

// The root's content as the reader's element parse reads it, node after node; text, CDATA,
// comments and other markup are parsed and let go, since the walk visits elements only.
// Returns where the end tag starts, or null where the reader would fail.
const char* ReadContent(TiXmlElement& root, const char* p, TiXmlEncoding encoding,
                        std::size_t batchBytes,
                        const std::function<void(const TiXmlElement& root)>& takeBatch) {
  const TiXmlDocument& document = *root.GetDocument();
  const char* batchStart = p;
  const auto handOver = [&] {
    takeBatch(root);
    root.Clear();
  };
  const char* withWhiteSpace = p;
  p = ReaderSteps::SkipWhiteSpace(p, encoding);
  while (p != nullptr && *p != '\0') {
    if (*p != '<') {
      // The reader keeps the spaces before a text unless it condenses them.
      TiXmlText text("");
      p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
    } else {
      if (ReaderSteps::StartsWith(p, "</", false, encoding)) {
        handOver();
        return p;
      }
      std::unique_ptr<TiXmlNode> node = ReaderSteps::MakeNode(root, p, encoding);
      if (node == nullptr) return nullptr;
      p = node->Parse(p, nullptr, encoding);
      if (document.Error()) return nullptr;
      if (node->ToElement() != nullptr) root.LinkEndChild(node.release());
      if (p != nullptr && static_cast<std::size_t>(p - batchStart) >= batchBytes) {
        handOver();
        batchStart = p;
      }
    }
    withWhiteSpace = p;
    p = ReaderSteps::SkipWhiteSpace(p, encoding);
  }
  return nullptr;
}

// The root's end tag as the reader checks it ("</svg", spaces, '>'); null where it would fail.
const char* ReadEndTag(const TiXmlElement& root, const char* p, TiXmlEncoding encoding) {
  if (p == nullptr || *p == '\0') return nullptr;
  const std::string endTag = std::string("</") + root.Value();
  if (!ReaderSteps::StartsWith(p, endTag.c_str(), false, encoding)) return nullptr;
  p = ReaderSteps::SkipWhiteSpace(p + endTag.size(), encoding);
  if (p == nullptr || *p != '>') return nullptr;
  return p + 1;
}

// What follows the root, as the reader's document parse reads it: nodes until the text ends
// or stops being markup. False where the reader would meet an error there.
bool ReadTrailingNodes(TiXmlDocument& document, const char* p, TiXmlEncoding encoding) {
  p = ReaderSteps::SkipWhiteSpace(p, encoding);
  while (p != nullptr && *p != '\0') {
    const std::unique_ptr<TiXmlNode> node = ReaderSteps::MakeNode(document, p, encoding);
    if (node == nullptr) return true;
    p = node->Parse(p, nullptr, encoding);
    if (document.Error()) return false;
    if (encoding == TIXML_ENCODING_UNKNOWN && node->ToDeclaration() != nullptr)
      encoding = DeclaredEncoding(*node->ToDeclaration());
    p = ReaderSteps::SkipWhiteSpace(p, encoding);
  }
  return true;
}

}  // namespace

BatchReading ReadRootInBatches(const char* text, std::size_t batchBytes,
                               const std::function<void(const TiXmlElement& root)>& takeBatch) {
  DocumentHead head;
  if (!ParseHead(text, head)) return BatchReading::kParseWhole;
  const TiXmlEncoding encoding = EncodingAtRoot(text, *head.document);
  const char* endTag = ReadContent(*head.root, head.content, encoding, batchBytes, takeBatch);
  const char* after = ReadEndTag(*head.root, endTag, encoding);
  if (after == nullptr || !ReadTrailingNodes(*head.document, after, encoding))
    return BatchReading::kParseWhole;
  return BatchReading::kRead;
}

}  // namespace korvane
