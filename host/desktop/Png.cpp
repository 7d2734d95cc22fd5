/*
 * Writes and reads whole PNG files as 8-bit RGBA through libpng's simplified API, passing libpng's
 * own message back in the returned text when a call fails.
 */
#include "host/desktop/Png.h"

#include <png.h>

#include <cstring>

namespace host {

std::string WritePng(const std::string& path, const RgbaImage& image) {
  // The buffer must hold exactly four bytes per pixel, so 2 by 3 needs 24; libpng is given no
  // buffer length to check.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return path + ": no picture to write";
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr))
    return path + ": " + png.message;
  return {};
}

std::string ReadPng(const std::string& path, RgbaImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return path + ": " + png.message;
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format. The caller's
  // image is assigned only once decoding has succeeded.
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return path + ": " + png.message;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return {};
}

}  // namespace host
