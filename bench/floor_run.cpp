// The benchmark's floor: reads, parses and triangulates a drawing as Korvane does, but removes
// no hidden area and writes nothing, on the number of threads given. What the converter costs
// beyond this is the price of an exact, overlap-free mesh.
//
//   floor_run <drawing.svg> <threads>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "drawing/svg_loader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor_run <drawing.svg> <threads>\n");
    return 1;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) {
    std::fprintf(stderr, "floor_run: cannot read %s\n", argv[1]);
    return 1;
  }
  korvane::SvgLoader drawing;
  const unsigned threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  if (!drawing.LoadWithoutHiddenAreaRemoval(text.str(), threads)) {
    std::fprintf(stderr, "floor_run: %s: %s\n", argv[1], drawing.failureReason.c_str());
    return 1;
  }
  return 0;
}
