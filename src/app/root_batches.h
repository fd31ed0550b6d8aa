// A large document read without its whole tree: the XML reader's tree is several times the
// size of the text, and a drawing of a million shapes would hold it all at once only to hand
// its elements over one after another.
#pragma once

#include <tinyxml.h>

#include <functional>

namespace korvane {

enum class BatchReading {
  // Every child of the root was handed over, and the document holds no XML error.
  kRead,
  // The document is to be parsed whole: its start is not provably a plain svg start tag, or
  // the reader met an error, whose line and column only a parse of the whole text gives.
  kParseWhole,
};

// Parses the children of the root svg element a batch of about batchBytes of text at a time,
// taking exactly the reader's own steps in the reader's own order, and hands each batch to
// takeBatch as the children of `root`: the root element with its attributes and no other
// children. A batch is freed before the next is parsed. text ends at its first NUL.
// After kParseWhole the batches handed over so far are to be forgotten.
BatchReading ReadRootInBatches(const char* text, std::size_t batchBytes,
                               const std::function<void(const TiXmlElement& root)>& takeBatch);

}  // namespace korvane
