// The two steps of the LDraw client check that need more than a shell:
//
//   frame <drawing.ldr> <drawing.svg> <framed.svg>
//     chooses one frame around the triangles of the .ldr file, writes the drawing again with
//     that frame as its viewBox (so rsvg-convert renders exactly that area) and prints the
//     LeoCAD arguments that render the same area: picture size, an orthographic camera in
//     front of the frame's centre, and its clipping planes.
//
//   compare <client.png> <drawing.png> [<difference.png>]
//     compares the two pictures pixel by pixel wherever the drawing's picture is one flat
//     colour all around, so edges (anti-aliased in one renderer, not in the other) and the
//     picture border do not count. Exit status 0 when every compared pixel matches.
#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/png_picture.h"
#include "preview/ldraw_reading.h"
#include "preview/preview_picture.h"

namespace korvane {
namespace {

// The longer side of the rendered pictures, in pixels.
constexpr double kPictureSize = 400.0;
// The frame leaves this part of the drawing's longer side free around it, so the corners of
// both pictures show the background.
constexpr double kFrameMargin = 0.05;
// LeoCAD's vertical field of view, in degrees. Its orthographic view is sized by the
// small-angle rule: it spans D·fov (fov in radians) vertically at camera distance D, not
// 2·D·tan(fov/2) — measured with LeoCAD 21.06: at fov 90 a square of side D fills 64% of the
// picture's height (1/1.571), where 2·D·tan(45°) would give 50%.
constexpr double kFieldOfView = 30.0;
constexpr double kPi = 3.14159265358979323846;
// A pixel counts only when the drawing's picture has its colour in the whole square of this
// radius around it: renderers may place an edge a pixel or two apart.
constexpr int kEdgeRadius = 2;
// At least this part of the picture must be compared, so a check cannot pass by skipping all.
constexpr double kMinComparedFraction = 0.25;

constexpr std::array<unsigned char, 4> kMagenta = {0xFF, 0x00, 0xFF, 0xFF};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

int Compare(const std::string& clientPath, const std::string& drawingPath,
            const std::string& differencePath) {
  Picture client, drawing;
  if (!ReadPicturesOfOneSize(clientPath, drawingPath, client, drawing)) return 1;
  Picture difference = drawing;
  const std::uint32_t marked = Pixel(kMagenta);
  long compared = 0, differing = 0;
  std::string firstDifference;
  for (int y = kEdgeRadius; y < drawing.height - kEdgeRadius; ++y)
    for (int x = kEdgeRadius; x < drawing.width - kEdgeRadius; ++x) {
      if (!IsFlatAround(drawing, x, y, kEdgeRadius)) continue;
      ++compared;
      const std::size_t index = static_cast<std::size_t>(y) * drawing.width + x;
      if (Normalised(client.pixels[index]) == Normalised(drawing.pixels[index])) continue;
      if (differing++ == 0)
        firstDifference = " (first at " + std::to_string(x) + "," + std::to_string(y) +
                          ": client " + ColourText(client.pixels[index]) + ", drawing " +
                          ColourText(drawing.pixels[index]) + ")";
      difference.pixels[index] = marked;
    }
  const long total = static_cast<long>(drawing.width) * drawing.height;
  std::printf("%ld of %ld pixels compared, %ld differ%s\n", compared, total, differing,
              firstDifference.c_str());
  if (differing > 0 && !differencePath.empty() && WritePicture(differencePath, difference))
    std::printf("differing pixels are magenta in %s\n", differencePath.c_str());
  if (compared < kMinComparedFraction * total) {
    std::printf("too few pixels away from edges to compare\n");
    return 1;
  }
  return differing == 0 ? 0 : 1;
}

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  text = contents.str();
  return static_cast<bool>(stream);
}

int Frame(const std::string& ldrawPath, const std::string& drawingPath,
          const std::string& framedPath) {
  std::string text;
  if (!ReadText(ldrawPath, text)) {
    std::fprintf(stderr, "%s: cannot read\n", ldrawPath.c_str());
    return 1;
  }
  const LDrawTriangles read = ReadLDrawTriangles(text);
  if (read.triangles.empty() || !read.unreadableLines.empty()) {
    std::fprintf(stderr, "%s: no triangles, or lines that are not triangles\n", ldrawPath.c_str());
    return 1;
  }
  const PreviewFrame box = FrameTriangles(read.triangles);
  const double centreX = box.x + box.width / 2, centreY = box.y + box.height / 2;
  const double longer = std::max(box.width, box.height) * (1 + 2 * kFrameMargin);
  const double pixelsPerUnit = kPictureSize / longer;
  // Whole pixels, and a frame that is exactly that many pixels at that scale.
  const int width = static_cast<int>(std::ceil(box.width * (1 + 2 * kFrameMargin) * pixelsPerUnit));
  const int height =
      static_cast<int>(std::ceil(box.height * (1 + 2 * kFrameMargin) * pixelsPerUnit));
  const double frameWidth = width / pixelsPerUnit, frameHeight = height / pixelsPerUnit;

  TiXmlDocument document(drawingPath);
  TiXmlElement* svg = document.LoadFile() ? document.FirstChildElement("svg") : nullptr;
  if (svg == nullptr) {
    std::fprintf(stderr, "%s: cannot read the drawing\n", drawingPath.c_str());
    return 1;
  }
  svg->SetAttribute("width", width);
  svg->SetAttribute("height", height);
  svg->SetAttribute("viewBox", Number(centreX - frameWidth / 2) + " " +
                                   Number(centreY - frameHeight / 2) + " " + Number(frameWidth) +
                                   " " + Number(frameHeight));
  svg->SetAttribute("preserveAspectRatio", "none");
  if (!document.SaveFile(framedPath)) {
    std::fprintf(stderr, "%s: cannot write\n", framedPath.c_str());
    return 1;
  }
  // The camera looks from the LDraw front (-Z) with -Y up, which shows the SVG's own
  // orientation; all triangles lie in z = 0.
  const double distance = frameHeight / (kFieldOfView * kPi / 180);
  std::printf(
      "-w %d -h %d --orthographic --fov %s --shading flat --zplanes %s %s "
      "--camera-position-ldraw %s %s %s %s %s 0 0 -1 0\n",
      width, height, Number(kFieldOfView).c_str(), Number(std::min(1.0, distance / 2)).c_str(),
      Number(distance * 2).c_str(), Number(centreX).c_str(), Number(centreY).c_str(),
      Number(-distance).c_str(), Number(centreX).c_str(), Number(centreY).c_str());
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "frame" && argc == 5) return korvane::Frame(argv[2], argv[3], argv[4]);
  if (command == "compare" && (argc == 4 || argc == 5))
    return korvane::Compare(argv[2], argv[3], argc == 5 ? argv[4] : "");
  std::fprintf(stderr,
               "Usage: %s frame <drawing.ldr> <drawing.svg> <framed.svg>\n"
               "       %s compare <client.png> <drawing.png> [<difference.png>]\n",
               argv[0], argv[0]);
  return 2;
}
