// Rendered pictures for the checks that compare a mesh with the drawing as a renderer shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // RGBA, as libpng's PNG_FORMAT_RGBA lays them out
};

// Both say on standard error why they failed.
bool ReadPicture(const std::string& path, Picture& picture);
bool WritePicture(const std::string& path, const Picture& picture);

// Reads two pictures that are to be compared pixel by pixel; false, said on standard output,
// when they differ in size.
bool ReadPicturesOfOneSize(const std::string& firstPath, const std::string& secondPath,
                           Picture& first, Picture& second);

// The pixel's four bytes in file order: red, green, blue, alpha.
std::array<unsigned char, 4> Bytes(std::uint32_t rgba);
std::uint32_t Pixel(const std::array<unsigned char, 4>& bytes);

// Every fully transparent pixel is the same background, whatever colour it carries.
std::uint32_t Normalised(std::uint32_t rgba);

// True when the whole square of the radius around the pixel has its colour, so renderers that
// place an edge a pixel or two apart, or smooth it differently, still agree there. The square
// must lie inside the picture.
bool IsFlatAround(const Picture& picture, int x, int y, int radius);

// True when no pixel of the square differs from its centre by more than the tolerance in
// any channel: smooth shading counts, edges do not.
bool IsSmoothAround(const Picture& picture, int x, int y, int radius, int tolerance);

// RRGGBBAA.
std::string ColourText(std::uint32_t rgba);

}  // namespace korvane
