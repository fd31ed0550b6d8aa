// The conversion run of one document: parse, walk, remove hidden areas, triangulate.
#include <sys/stat.h>
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/document_text.h"
#include "app/gzip_text.h"
#include "app/large_stack.h"
#include "app/loss_report.h"
#include "app/memory_release.h"
#include "app/nesting_depth.h"
#include "app/placement_stages.h"
#include "app/root_batches.h"
#include "app/xml_entities.h"
#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"
#include "full_svg/svg_namespaces.h"
#include "geometry/frame_placement.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/nonzero_area.h"
#include "geometry/parallel_chunks.h"
#include "geometry/worker_pool.h"
#include "output/written_mesh.h"
#include "svg/declared_frame.h"

namespace korvane {

namespace {

constexpr std::size_t kReadBlockBytes = std::size_t{1} << 16;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Read in blocks at the end of the text, each checked as it arrives: /dev/zero or a binary
// file is refused at its first block instead of after gigabytes; a compressed one is
// unpacked and checked the same way, block by block. No block lives on the
// stack, which may be small.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& reason) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    reason = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  // A regular file's size is known: the text grows in place rather than by doubling. Only a
  // hint: a file too large for it is refused, or runs out of memory, as it is read.
  struct stat status;
  if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    try {
      contents.reserve(static_cast<std::size_t>(status.st_size) + kReadBlockBytes);
    } catch (const std::exception&) {
    }
  }
  for (;;) {
    const std::size_t start = contents.size();
    contents.resize(start + kReadBlockBytes);
    const std::size_t count = std::fread(&contents[start], 1, kReadBlockBytes, file.get());
    contents.resize(start + count);
    if (count == 0) break;
    if (start == 0 && StartsAsGzip(contents)) {
      const std::string packedStart = std::move(contents);
      return UnpackGzip(file.get(), packedStart, contents, reason);
    }
    if (!CheckDocumentText(contents, reason, start)) return false;
  }
  if (std::ferror(file.get())) {
    reason = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// What the XML reader does to a file it loads itself: every CR LF and every lone CR becomes
// LF, so positions and attribute texts are the same whichever way the file was saved.
std::string NormaliseLineEnds(const std::string& text) {
  std::string normalised;
  normalised.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      normalised.push_back(text[i]);
      continue;
    }
    normalised.push_back('\n');
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return normalised;
}

// The reader knows no position for some errors (an empty document, a comment cut short) and
// then reports line 0; a position that names no line would only mislead.
std::string DescribeXmlError(const TiXmlDocument& document) {
  if (document.ErrorRow() <= 0) return std::string("XML error: ") + document.ErrorDesc();
  return "XML error at line " + std::to_string(document.ErrorRow()) + ", column " +
         std::to_string(document.ErrorCol()) + ": " + document.ErrorDesc();
}

// The XML reader steps over a whole UTF-8 sequence as its lead byte announces it, without
// looking for the end of the text inside it, so a sequence cut short by the end of the file
// carries it up to three bytes past the terminator. Zeros behind the text stop it there.
constexpr std::size_t kParserPadding = 8;

// Only a lead byte among the last few can carry the reader past the terminator, so a text
// that ends in plain ASCII and holds no CR is read where it is: a drawing of many megabytes
// is then neither copied nor held twice.
bool ReadableInPlace(const std::string& text) {
  if (text.find('\r') != std::string::npos) return false;
  const std::size_t tail = std::min(text.size(), kParserPadding);
  return std::all_of(text.end() - tail, text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsValidUtf8(const std::string& text) {
  const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = byte + text.size();
  while (byte < end) {
    if (*byte < 0x80) {
      ++byte;
      continue;
    }
    // The sequence's length from its lead byte, and the least value it may encode (longer
    // forms than needed and surrogates are not valid).
    int length = 0;
    char32_t code = 0, least = 0;
    if ((*byte & 0xE0) == 0xC0) {
      length = 2, code = *byte & 0x1F, least = 0x80;
    } else if ((*byte & 0xF0) == 0xE0) {
      length = 3, code = *byte & 0x0F, least = 0x800;
    } else if ((*byte & 0xF8) == 0xF0) {
      length = 4, code = *byte & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (end - byte < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((byte[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (byte[i] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    byte += length;
  }
  return true;
}

// Parses and walks; the document tree, several times the size of the text, is gone before
// the geometry needs its memory.
constexpr unsigned char kDeleteCharacter = 0x7F;

// A title laid out over lines in the markup is one line in a header.
std::string TitleText(const TiXmlElement& svg) {
  const TiXmlElement* title = svg.FirstChildElement("title");
  if (title == nullptr || title->GetText() == nullptr) return "";
  std::string text;
  for (const char character : std::string(title->GetText())) {
    const auto byte = static_cast<unsigned char>(character);
    const bool blank = byte <= ' ' || byte == kDeleteCharacter;
    if (blank && (text.empty() || text.back() == ' ')) continue;
    text += blank ? ' ' : character;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The subset's walk visits the root's children one after another, so it can take them a
// batch at a time, each batch's tree freed before the next is parsed: a batch of this much
// text holds tens of thousands of shapes, enough for every thread.
constexpr std::size_t kBatchBytes = std::size_t{1} << 22;

// The subset's walk over batches of the root's children; false, with the drawing as it was,
// where the document is to be parsed whole.
bool WalkInBatches(SvgLoader& drawing, const char* text, unsigned threadCount, bool& anyShape) {
  const std::size_t shapesBefore = drawing.shapes.size();
  const std::map<std::string, int> rejectionsBefore = drawing.rejections;
  bool rootRead = false;
  bool titleFound = false;
  anyShape = false;
  drawing.failureReason.clear();
  const BatchReading reading = ReadRootInBatches(text, kBatchBytes, [&](const TiXmlElement& root) {
    if (!rootRead) {
      drawing.frameDeclared = ReadDeclaredFrame(root, drawing.declaredFrame);
      rootRead = true;
    }
    // The first title child names the drawing, whichever batch it is in.
    if (!titleFound && root.FirstChildElement("title") != nullptr) {
      drawing.title = TitleText(root);
      titleFound = true;
    }
    if (drawing.WalkGroup(root, threadCount)) anyShape = true;
  });
  if (reading == BatchReading::kRead) {
    // The batches grew the list by doubling.
    drawing.shapes.shrink_to_fit();
    return true;
  }
  drawing.shapes.erase(drawing.shapes.begin() + shapesBefore, drawing.shapes.end());
  drawing.rejections = rejectionsBefore;
  drawing.title.clear();
  return false;
}

bool ReadShapes(SvgLoader& drawing, const std::string& documentText, unsigned threadCount) {
  const bool inPlace = ReadableInPlace(documentText);
  std::string parserText;
  if (!inPlace) {
    parserText = documentText.find('\r') == std::string::npos ? documentText
                                                              : NormaliseLineEnds(documentText);
    parserText.append(kParserPadding, '\0');
  }
  const char* text = inPlace ? documentText.c_str() : parserText.c_str();
  // Character data as written: the reader would otherwise trim and join the spaces of every
  // text node, and text lays out its spaces itself (xml:space, white-space). It keeps the
  // same nodes either way, so this costs nothing.
  TiXmlBase::SetCondenseWhiteSpace(false);
  bool anyShape = false;
  if (drawing.readingOptions.fullSvg || !WalkInBatches(drawing, text, threadCount, anyShape)) {
    TiXmlDocument document;
    // Told that the text is UTF-8, the reader writes a character reference such as &#x2014;
    // as UTF-8, where a file that names no encoding would have it cut to one byte; text that
    // is not valid UTF-8 is read as before, byte by byte.
    document.Parse(text, nullptr,
                   IsValidUtf8(documentText) ? TIXML_ENCODING_UTF8 : TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
      drawing.failureReason = DescribeXmlError(document);
      return false;
    }
    if (drawing.readingOptions.fullSvg) NameElementsByNamespace(document);
    const TiXmlElement* svg = document.FirstChildElement("svg");
    if (svg == nullptr) {
      drawing.failureReason = "no top-level svg element";
      return false;
    }
    drawing.failureReason.clear();
    drawing.title = TitleText(*svg);
    drawing.frameDeclared = ReadDeclaredFrame(*svg, drawing.declaredFrame);
    anyShape = drawing.readingOptions.fullSvg ? ReadFullSvgDocument(drawing, *svg)
                                              : drawing.WalkGroup(*svg, threadCount);
  }
  if (!anyShape) {
    // The full reading refuses some documents with a reason of its own.
    if (drawing.failureReason.empty())
      drawing.failureReason = DescribeNoShape(drawing.rejections, !drawing.readingOptions.fullSvg);
    return false;
  }
  return true;
}

bool HasTriangles(const std::vector<Shape>& shapes, std::size_t firstDrawn) {
  for (std::size_t index = firstDrawn; index < shapes.size(); ++index)
    if (!shapes[index].triangles.empty()) return true;
  return false;
}

// Why every shape of a drawing gave no triangle, shape by shape. Hidden-area removal has
// replaced the outlines that would tell, so the document is read once more; this happens
// only for a drawing whose mesh is empty.
std::map<std::string, int> ExplainEmptyMesh(const std::string& documentText, unsigned threadCount) {
  SvgLoader original;
  std::map<std::string, int> reasons;
  if (!ReadShapes(original, documentText, threadCount)) return reasons;
  const std::size_t last = original.shapes.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    // Only a path closes no sub-path; every other element gives one contour.
    if (original.shapes[i].outline.empty()) {
      ++reasons[kNoClosedSubPath];
      continue;
    }
    FixedOutline fixed, area;
    OutlineToFixed(original.shapes[i].outline, fixed);
    if (!NormaliseNonZero(fixed, area)) {
      ++reasons[kShapesNotCut];
    } else if (area.empty() || i == last) {
      // Nothing lies above the last shape: if it has an area, it is one too thin to fill.
      ++reasons[kShapesWithoutArea];
    } else {
      ++reasons[kHiddenShapes];
    }
  }
  return reasons;
}

// The lines for a drawing that lost shapes; the full reading also says what it drew only
// approximately, and its elements read are counted by the reader (a shape element may give a
// fill and a stroke). The shapes before firstDrawn are the converter's own, not the drawing's.
void ReportLosses(SvgLoader& drawing, const std::string& documentText, unsigned threadCount,
                  std::size_t firstDrawn) {
  if (drawing.readingOptions.fullSvg) {
    if (!drawing.rejections.empty())
      drawing.warnings.push_back(
          DescribeSkippedElements(drawing.rejections, drawing.shapeElementsRead, false));
    if (!drawing.approximations.empty())
      drawing.warnings.push_back(DescribeApproximations(drawing.approximations));
    return;
  }
  if (!drawing.rejections.empty()) {
    drawing.warnings.push_back(
        DescribeSkippedElements(drawing.rejections, drawing.shapes.size() - firstDrawn, true));
  }
  if (!HasTriangles(drawing.shapes, firstDrawn))
    drawing.warnings.push_back(
        DescribeEmptyMesh(ExplainEmptyMesh(documentText, threadCount), true));
}

// The references prepared and the markup of the text the reader gets measured. The text is
// measured beside the preparation, on a thread of the pool when there are two, since the
// preparation leaves almost every text as it is; only a rewritten one is measured again.
bool PrepareAndMeasure(const std::string& text, unsigned threads, std::string& rewrittenText,
                       bool& rewritten, MarkupMeasure& markup, std::string& reason) {
  bool measured = false;
  std::optional<BesideTask> measuring;
  if (threads > 1) {
    try {
      measuring.emplace([&text, &markup, &measured] {
        markup = MeasureMarkup(text);
        measured = true;
      });
    } catch (const std::exception&) {
      // No memory to hand the task over: measured after the preparation instead.
    }
  }
  const bool prepared = PrepareXmlText(text, rewrittenText, rewritten, reason);
  if (measuring) measuring->Wait();
  if (!prepared) return false;
  if (rewritten || !measured) markup = MeasureMarkup(rewritten ? rewrittenText : text);
  return true;
}

}  // namespace

bool SvgLoader::Load(const std::string& path) {
  std::string contents;
  if (!ReadWholeFile(path, contents, failureReason)) return false;
  return LoadFromText(contents);
}

bool SvgLoader::LoadFromText(const std::string& documentText) {
  return CheckAndConvert(documentText, Stages{});
}

bool SvgLoader::LoadWithoutHiddenAreaRemoval(const std::string& documentText,
                                             unsigned threadCount) {
  return CheckAndConvert(documentText, Stages{false, threadCount});
}

bool SvgLoader::CheckAndConvert(const std::string& documentText, const Stages& stages) {
  if (!CheckDocumentText(documentText, failureReason)) return false;
  std::string rewrittenText;
  bool rewritten = false;
  MarkupMeasure markup;
  const unsigned threads = stages.threadCount == 0 ? MachineThreadCount() : stages.threadCount;
  if (!PrepareAndMeasure(documentText, threads, rewrittenText, rewritten, markup, failureReason))
    return false;
  const std::string& xmlText = rewritten ? rewrittenText : documentText;
  const std::size_t depth = markup.depth;
  if (depth > kMaxNestingDepth) {
    failureReason = "elements nested deeper than " + std::to_string(kMaxNestingDepth) +
                    " levels (a fixed bound)";
    return false;
  }
  if (markup.mostAttributes > kMaxAttributesPerElement) {
    const auto line = std::count(xmlText.begin(), xmlText.begin() + markup.mostAttributesAt, '\n');
    failureReason = "the element on line " + std::to_string(line + 1) + " has more than " +
                    std::to_string(kMaxAttributesPerElement) + " attributes (a fixed bound)";
    return false;
  }
  bool loaded = false;
  const auto convert = [&] { loaded = ConvertDocument(xmlText, stages); };
  // The full reading's walk goes deeper than the markup wherever uses and clips nest.
  const std::size_t stackBytes = readingOptions.fullSvg
                                     ? std::max(StackBytesForDepth(depth), kFullReadingStackBytes)
                                     : StackBytesForDepth(depth);
  if (RunWithStack(stackBytes, convert)) return loaded;
  // No thread with that stack could be had: the calling thread's own stack must hold the
  // document, or it is refused; running out of stack would end the process.
  if (RemainingStackBytes() < StackBytesForDepth(depth)) {
    failureReason = "not enough stack for elements nested " + std::to_string(depth) +
                    " levels deep (no thread with a larger stack could be made)";
    return false;
  }
  convert();
  return loaded;
}

bool SvgLoader::ConvertDocument(const std::string& documentText, const Stages& stages) {
  if (!ReadShapes(*this, documentText, stages.threadCount)) return false;
  // The document tree, several times the size of the text, is gone.
  ReturnFreePages();
  DrawingFrame frame;
  std::size_t frameTiles = 0;
  if (!PrepareFrame(*this, frame, frameTiles, failureReason)) return false;
  // Frame tiles lie under the drawing's own shapes, however apart those are.
  if (stages.removeHiddenAreas && (!shapesShareNoArea || frameTiles > 0)) {
    RemoveHiddenAreas(*this, stages.threadCount);
    // The clipping's working memory is gone, scattered over every thread's arena.
    ReturnFreePages();
  }
  JoinFrameTiles(shapes, frameTiles);
  if (!TessellateAll(stages.threadCount)) return false;
  if (!PlaceMesh(*this, frame, stages.threadCount, failureReason)) return false;
  if (stages.removeHiddenAreas) {
    // Freed all at once rather than each as its triangles are made: the triangles would fill
    // the outlines' room only in part, and the pages left half used could not go back.
    ReleaseOutlines(shapes, stages.threadCount);
    ReturnFreePages();
    // The benchmark builds a converter without the cleaning, to show what the cleaning costs.
#ifndef KORVANE_BENCH_WITHOUT_MESH_CLEANING
    CleanWrittenMesh(shapes, stages.threadCount);
#endif
  }
  ReportLosses(*this, documentText, stages.threadCount, FrameShapeCount(placement));
  return true;
}

}  // namespace korvane
