#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// 8-bit RGBA pixels, the top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Both return an empty text, or what went wrong with which file.
std::string WritePng(const std::string& path, const RgbaImage& image);
std::string ReadPng(const std::string& path, RgbaImage& image);

}  // namespace host
