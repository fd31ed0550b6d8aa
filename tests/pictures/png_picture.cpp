/*
 * Moves PNG files in and out of memory through libpng's simplified API and judges the pixels
 * around a point. A pixel is one 32-bit word whose bytes lie in memory in file order, so code that
 * needs single channels goes through Bytes instead of shifting, whatever the machine's byte order.
 * Both neighbourhood tests normalise pixels before comparing them, so colours hidden under full
 * transparency make no difference.
 */
#include "pictures/png_picture.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace korvane {

bool ReadPicture(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), image.message);
    return false;
  }
  // Asking for this format makes libpng convert palette, grey or 16-bit files to four bytes a
  // pixel, which is what the buffer below is sized for. If the second step fails, the picture
  // already has its new size, so callers must go by the result.
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

bool WritePicture(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

bool ReadPicturesOfOneSize(const std::string& firstPath, const std::string& secondPath,
                           Picture& first, Picture& second) {
  if (!ReadPicture(firstPath, first) || !ReadPicture(secondPath, second)) return false;
  if (first.width == second.width && first.height == second.height) return true;
  std::printf("the pictures differ in size: %dx%d and %dx%d\n", first.width, first.height,
              second.width, second.height);
  return false;
}

std::array<unsigned char, 4> Bytes(std::uint32_t rgba) {
  std::array<unsigned char, 4> bytes;
  std::memcpy(bytes.data(), &rgba, bytes.size());
  return bytes;
}

std::uint32_t Pixel(const std::array<unsigned char, 4>& bytes) {
  std::uint32_t rgba;
  std::memcpy(&rgba, bytes.data(), bytes.size());
  return rgba;
}

// For example, the bytes FF 00 00 00 become 0, while FF 00 00 01 stay as they are.
std::uint32_t Normalised(std::uint32_t rgba) {
  return Bytes(rgba)[3] == 0 ? 0 : rgba;
}

bool IsFlatAround(const Picture& picture, int x, int y, int radius) {
  const std::uint32_t centre = Normalised(picture.pixels[y * picture.width + x]);
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (Normalised(picture.pixels[(y + dy) * picture.width + (x + dx)]) != centre) return false;
  return true;
}

// Pixels are held against the centre, not against each other: with a tolerance of 2 and a centre
// of 100, both 98 and 102 pass although they lie 4 apart.
bool IsSmoothAround(const Picture& picture, int x, int y, int radius, int tolerance) {
  const std::array<unsigned char, 4> centre =
      Bytes(Normalised(picture.pixels[y * picture.width + x]));
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const std::array<unsigned char, 4> near =
          Bytes(Normalised(picture.pixels[(y + dy) * picture.width + (x + dx)]));
      for (int channel = 0; channel < 4; ++channel)
        if (std::abs(int{near[channel]} - int{centre[channel]}) > tolerance) return false;
    }
  return true;
}

std::string ColourText(std::uint32_t rgba) {
  const std::array<unsigned char, 4> bytes = Bytes(rgba);
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace korvane
