// Drawings saved compressed (.svgz): a gzip stream unpacked as it is read, each unpacked block
// checked as a plain file's are, so that what it unpacks to meets the same bounds.
#pragma once

#include <cstdio>
#include <string>

namespace korvane {

// The first bytes of every gzip stream.
bool StartsAsGzip(const std::string& bytes);

// Unpacks the stream whose first bytes, already read from file, are `packedStart`, the rest
// following in file. contents gets the text; false with a reason for a stream that is
// damaged or cut short, or a text CheckDocumentText refuses.
bool UnpackGzip(std::FILE* file, const std::string& packedStart, std::string& contents,
                std::string& reason);

}  // namespace korvane
