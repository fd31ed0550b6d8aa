// The two steps of the fidelity check that need more than a shell:
//
//   mesh <drawing.ldr> <drawing.svg> <mesh.svg>
//     draws the triangles of the .ldr file as an SVG picture in the drawing's own frame (the
//     root's width, height, viewBox and preserveAspectRatio), without smoothing edges, so a
//     renderer shows it exactly where it shows the drawing and no seam between two triangles
//     shows through.
//
//   compare [--colour-step N] <mesh.png> <drawing.png> <minimum> [<difference.png>]
//     the share of the pixels away from colour edges in the drawing's picture whose colour the
//     mesh's picture has too, smooth shading judged by the colour step the mesh was made with
//     (the converter's default unless given); exit status 0 when it is at least the minimum.
//
//   ink <mesh.png> <reference.png> <minimum> [<difference.png>]
//     the share of the inked pixels (those not in the reference's commonest colour, the page,
//     in either picture) that agree; the page does not dilute it, so a word missing from a
//     page of text shows. Edges of the reference's shapes are left out as compare leaves them.
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>

#include "full_svg/gradient_bands.h"
#include "pictures/picture_agreement.h"
#include "pictures/png_picture.h"
#include "preview/ldraw_reading.h"
#include "preview/preview_picture.h"

namespace korvane {
namespace {

constexpr std::array<unsigned char, 4> kMagenta = {0xFF, 0x00, 0xFF, 0xFF};
constexpr std::size_t kTrianglesPerPath = 50000;
const char* const kFrameAttributes[] = {"width", "height", "viewBox", "preserveAspectRatio"};

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  text = contents.str();
  return static_cast<bool>(stream);
}

// The root's start tag alone, read as a document of its own: a DOCTYPE or an entity the XML
// reader cannot follow elsewhere in the file does not keep the frame from being known.
bool ReadRootTag(const std::string& text, TiXmlElement& root) {
  std::size_t start = text.find("<svg");
  while (start != std::string::npos && !std::isspace(static_cast<unsigned char>(text[start + 4])) &&
         text[start + 4] != '>')
    start = text.find("<svg", start + 1);
  if (start == std::string::npos) return false;
  char quote = 0;
  std::size_t end = start;
  for (; end < text.size(); ++end) {
    if (quote != 0) {
      if (text[end] == quote) quote = 0;
    } else if (text[end] == '"' || text[end] == '\'') {
      quote = text[end];
    } else if (text[end] == '>') {
      break;
    }
  }
  if (end == text.size()) return false;
  std::string tag = text.substr(start, end - start);
  if (!tag.empty() && tag.back() == '/') tag.pop_back();
  TiXmlDocument document;
  document.Parse((tag + "></svg>").c_str());
  const TiXmlElement* svg = document.FirstChildElement("svg");
  if (svg == nullptr) return false;
  root = *svg;
  return true;
}

std::string Coordinates(const PointD& point) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g %.9g", point.x, point.y);
  return text;
}

int DrawMesh(const std::string& ldrawPath, const std::string& drawingPath,
             const std::string& meshPath) {
  std::string ldraw, drawing;
  if (!ReadText(ldrawPath, ldraw) || !ReadText(drawingPath, drawing)) {
    std::fprintf(stderr, "cannot read %s or %s\n", ldrawPath.c_str(), drawingPath.c_str());
    return 1;
  }
  TiXmlElement root("svg");
  if (!ReadRootTag(drawing, root)) {
    std::fprintf(stderr, "%s: no svg element\n", drawingPath.c_str());
    return 1;
  }
  const LDrawTriangles read = ReadLDrawTriangles(ldraw);
  std::ostringstream picture;
  picture << "<svg xmlns=\"http://www.w3.org/2000/svg\" shape-rendering=\"crispEdges\"";
  for (const char* name : kFrameAttributes)
    if (const char* value = root.Attribute(name)) {
      std::string text;
      TiXmlBase::EncodeString(value, &text);
      picture << " " << name << "=\"" << text << "\"";
    }
  picture << ">\n";
  // One path per run of triangles of one colour keeps the picture small; triangles never
  // overlap, so the nonzero fill of a run is the union of its triangles.
  for (std::size_t first = 0; first < read.triangles.size();) {
    const std::int64_t colour = read.triangles[first].colour;
    picture << "<path fill=\"" << FillOf(colour) << "\" d=\"";
    std::size_t next = first;
    // A renderer's XML reader refuses an attribute of many megabytes: long runs are split.
    const std::size_t last = std::min(read.triangles.size(), first + kTrianglesPerPath);
    for (; next < last && read.triangles[next].colour == colour; ++next) {
      const auto& corners = read.triangles[next].corners;
      picture << "M" << Coordinates(corners[0]) << " L" << Coordinates(corners[1]) << " L"
              << Coordinates(corners[2]) << "Z";
    }
    picture << "\"/>\n";
    first = next;
  }
  picture << "</svg>\n";
  std::ofstream out(meshPath, std::ios::binary);
  out << picture.str();
  return out ? 0 : 1;
}

int Compare(const std::string& meshPath, const std::string& drawingPath, int colourStep,
            double minimum, const std::string& differencePath) {
  Picture mesh, drawing;
  if (!ReadPicturesOfOneSize(meshPath, drawingPath, mesh, drawing)) return 1;
  Picture difference = drawing;
  const Agreement agreement = ScoreAgreement(mesh, drawing, colourStep, &difference);
  const double share = agreement.Share();
  std::printf("%.2f %% of %ld pixels away from edges agree (at least %.2f %% needed)\n",
              100 * share, agreement.compared, 100 * minimum);
  if (agreement.agreeing < agreement.compared && !differencePath.empty() &&
      WritePicture(differencePath, difference))
    std::printf("differing pixels are magenta in %s\n", differencePath.c_str());
  return share >= minimum ? 0 : 1;
}

std::uint32_t CommonestColour(const Picture& picture) {
  std::unordered_map<std::uint32_t, long> counts;
  for (const std::uint32_t pixel : picture.pixels) ++counts[Normalised(pixel)];
  std::uint32_t commonest = 0;
  long most = -1;
  for (const auto& [colour, count] : counts)
    if (count > most || (count == most && colour < commonest)) commonest = colour, most = count;
  return commonest;
}

int CompareInk(const std::string& meshPath, const std::string& referencePath, double minimum,
               const std::string& differencePath) {
  Picture mesh, reference;
  if (!ReadPicturesOfOneSize(meshPath, referencePath, mesh, reference)) return 1;
  const std::uint32_t page = CommonestColour(reference);
  Picture difference = reference;
  long inked = 0, agreeing = 0;
  for (int y = 1; y < reference.height - 1; ++y)
    for (int x = 1; x < reference.width - 1; ++x) {
      const std::size_t index = static_cast<std::size_t>(y) * reference.width + x;
      const bool meshInked = !ColoursAgree(mesh.pixels[index], page, kFlatTolerance);
      const bool referenceInked = !ColoursAgree(reference.pixels[index], page, kFlatTolerance);
      if (!meshInked && !referenceInked) continue;
      if (!IsSmoothAround(reference, x, y, 1, kFlatTolerance) &&
          !IsSmoothAround(mesh, x, y, 1, kFlatTolerance))
        continue;
      ++inked;
      if (ColoursAgree(mesh.pixels[index], reference.pixels[index], kFlatTolerance))
        ++agreeing;
      else
        difference.pixels[index] = Pixel(kMagenta);
    }
  const double share = inked == 0 ? 1.0 : static_cast<double>(agreeing) / inked;
  std::printf("%.4f of %ld inked pixels agree (at least %.4f needed)\n", share, inked, minimum);
  if (agreeing < inked && !differencePath.empty() && WritePicture(differencePath, difference))
    std::printf("differing pixels are magenta in %s\n", differencePath.c_str());
  return share >= minimum ? 0 : 1;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "mesh" && argc == 5) return korvane::DrawMesh(argv[2], argv[3], argv[4]);
  int colourStep = korvane::kDefaultColourStep;
  if (command == "compare" && argc > 3 && std::string(argv[2]) == "--colour-step") {
    colourStep = std::atoi(argv[3]);
    argv += 2;
    argc -= 2;
  }
  if (command == "compare" && colourStep > 0 && (argc == 5 || argc == 6))
    return korvane::Compare(argv[2], argv[3], colourStep, std::atof(argv[4]),
                            argc == 6 ? argv[5] : "");
  if (command == "ink" && (argc == 5 || argc == 6))
    return korvane::CompareInk(argv[2], argv[3], std::atof(argv[4]), argc == 6 ? argv[5] : "");
  std::fprintf(
      stderr,
      "Usage: %s mesh <drawing.ldr> <drawing.svg> <mesh.svg>\n"
      "       %s compare [--colour-step N] <mesh.png> <drawing.png> <minimum> [<difference.png>]\n"
      "       %s ink <mesh.png> <reference.png> <minimum> [<difference.png>]\n",
      argv[0], argv[0], argv[0]);
  return 2;
}
