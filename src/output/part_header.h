// The lines that make an LDraw part of a mesh: what the parts library wants before the triangles.
#pragma once

#include <string>

namespace korvane {

struct PartHeader {
  std::string description;
  // The file's own name, as "0 Name:" states it (readers look parts up by it).
  std::string fileName;
  // Empty: no author or licence line.
  std::string author;
  std::string licence;
};

// The header lines up to the certification line, which the triangle writer adds itself, each
// with its CR LF.
std::string FormatPartHeader(const PartHeader& header);

// A header text must stay on its line: false (and why) for a control character in it.
bool CheckHeaderText(const std::string& text, std::string& reason);

}  // namespace korvane
