#include "app/root_batches.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/nesting_depth.h"
#include "geometry/worker_pool.h"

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

// How the parse of a stretch of the root's content stopped.
enum class PieceEnd {
  kBound,   // at the first node that starts at or past its bound
  kEndTag,  // at an end tag: the root's, when the stretch starts where the reader would be
  kFailed,  // where the reader would fail
};

// A stretch of the root's content, parsed into a root of its own (the root's name and
// attributes, none of its children) in a document of its own, so that its errors are its own
// and another stretch can be parsed at the same time.
struct Piece {
  const char* start = nullptr;  // a '<'; for the content's first piece, where the content starts
  std::size_t bound = 0;        // from start
  std::unique_ptr<TiXmlDocument> document;
  TiXmlElement* root = nullptr;
  PieceEnd how = PieceEnd::kFailed;
  const char* end = nullptr;  // for kBound, the '<' it stopped at; for kEndTag, the end tag
};

// The root's content as the reader's element parse reads it, node after node, from the
// piece's start; text, CDATA, comments and other markup are parsed and let go, since the walk
// visits elements only. It stops only at a '<', so that where it stops the reader's next step
// is the same whatever white space it passed over.
void ParsePiece(const TiXmlElement& root, Piece& piece, TiXmlEncoding encoding) {
  piece.document = std::make_unique<TiXmlDocument>();
  piece.root = new TiXmlElement(root);
  piece.document->LinkEndChild(piece.root);
  const TiXmlDocument& document = *piece.document;
  piece.how = PieceEnd::kFailed;
  const char* withWhiteSpace = piece.start;
  const char* p = ReaderSteps::SkipWhiteSpace(piece.start, encoding);
  while (p != nullptr && *p != '\0') {
    if (*p != '<') {
      // The reader keeps the spaces before a text unless it condenses them.
      TiXmlText text("");
      p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
    } else {
      if (static_cast<std::size_t>(p - piece.start) >= piece.bound) {
        piece.how = PieceEnd::kBound;
        piece.end = p;
        return;
      }
      if (ReaderSteps::StartsWith(p, "</", false, encoding)) {
        piece.how = PieceEnd::kEndTag;
        piece.end = p;
        return;
      }
      std::unique_ptr<TiXmlNode> node = ReaderSteps::MakeNode(*piece.root, p, encoding);
      if (node == nullptr) return;
      p = node->Parse(p, nullptr, encoding);
      if (document.Error()) return;
      if (node->ToElement() != nullptr) piece.root->LinkEndChild(node.release());
    }
    withWhiteSpace = p;
    p = ReaderSteps::SkipWhiteSpace(p, encoding);
  }
}

// Finds where children of the root start, by the markup alone: comments, CDATA and quoted
// values are passed over as the measure before the parse passes them. Only a guess at where
// the reader's parse of the content will be: each is checked against that parse.
class ChildStarts {
 public:
  // content: where a child of the root may start, at the root's own level.
  ChildStarts(const char* text, const char* content) : text_(text), at_(content - text) {}

  // The first start tag of a child at or after target; null past the root's end tag.
  const char* FirstFrom(const char* target) {
    const std::size_t from = target - text_.data();
    while ((at_ = text_.find('<', at_)) != std::string_view::npos) {
      const MarkupSpan span = ReadMarkupAt(text_, at_);
      const bool element = span.kind == MarkupKind::kStartTag || span.kind == MarkupKind::kEmptyTag;
      if (element && depth_ == 0 && at_ >= from && StartsName(text_[at_ + 1]))
        return text_.data() + at_;
      if (span.kind == MarkupKind::kEndTag) {
        if (depth_ == 0) break;
        --depth_;
      }
      if (span.kind == MarkupKind::kStartTag) ++depth_;
      at_ = span.end;
    }
    at_ = text_.size();
    return nullptr;
  }

 private:
  static bool StartsName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }

  std::string_view text_;
  std::size_t at_;
  std::size_t depth_ = 0;
};

// A batch of the content cut into up to `count` pieces of about equal text, each starting at a
// child of the root as far as the markup tells.
std::vector<Piece> PlanPieces(const char* start, std::size_t batchBytes, std::size_t count,
                              std::optional<ChildStarts>& childStarts) {
  std::vector<Piece> pieces(1);
  pieces[0].start = start;
  for (std::size_t k = 1; k < count && childStarts; ++k) {
    const char* next = childStarts->FirstFrom(start + batchBytes * k / count);
    if (next == nullptr || static_cast<std::size_t>(next - start) >= batchBytes) break;
    if (next == pieces.back().start) continue;
    pieces.back().bound = next - pieces.back().start;
    pieces.emplace_back().start = next;
  }
  const std::size_t into = pieces.back().start - start;
  pieces.back().bound = into < batchBytes ? batchBytes - into : 1;
  return pieces;
}

void ParsePieces(const TiXmlElement& root, std::vector<Piece>& pieces, TiXmlEncoding encoding) {
  std::atomic<std::size_t> next{0};
  WorkerPool::Shared().Run(static_cast<unsigned>(pieces.size() - 1), [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < pieces.size();)
      ParsePiece(root, pieces[k], encoding);
  });
}

// The content a batch at a time, each batch cut into pieces parsed on `threads` threads and
// handed over in order. A piece counts only where the reader's parse of the pieces before it
// stops exactly at its start, so every piece handed over is what that parse makes of its
// text; where one does not (it starts inside a child of the root, or in a comment), the batch
// ends there and the rest is parsed a batch at a time on the calling thread. Returns where
// the end tag starts, or null where the reader would fail.
const char* ReadContent(const char* text, const TiXmlElement& root, const char* p,
                        TiXmlEncoding encoding, std::size_t batchBytes, unsigned threads,
                        const std::function<void(const TiXmlElement& root)>& takeBatch) {
  std::optional<ChildStarts> childStarts;
  if (threads > 1) childStarts.emplace(text, p);
  for (;;) {
    std::vector<Piece> pieces = PlanPieces(p, batchBytes, threads, childStarts);
    if (pieces.size() == 1)
      ParsePiece(root, pieces[0], encoding);
    else
      ParsePieces(root, pieces, encoding);
    for (Piece& piece : pieces) {
      if (piece.start != p) {
        childStarts.reset();
        break;
      }
      if (piece.how == PieceEnd::kFailed) return nullptr;
      takeBatch(*piece.root);
      piece.document.reset();
      if (piece.how == PieceEnd::kEndTag) return piece.end;
      p = piece.end;
    }
  }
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

BatchReading ReadRootInBatches(const char* text, std::size_t batchBytes, unsigned threads,
                               const std::function<void(const TiXmlElement& root)>& takeBatch) {
  DocumentHead head;
  if (!ParseHead(text, head)) return BatchReading::kParseWhole;
  const TiXmlEncoding encoding = EncodingAtRoot(text, *head.document);
  const char* endTag =
      ReadContent(text, *head.root, head.content, encoding, batchBytes, threads, takeBatch);
  const char* after = ReadEndTag(*head.root, endTag, encoding);
  if (after == nullptr || !ReadTrailingNodes(*head.document, after, encoding))
    return BatchReading::kParseWhole;
  return BatchReading::kRead;
}

}  // namespace korvane
