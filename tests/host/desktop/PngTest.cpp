/*
 * Writes a small picture to a PNG, reads it back and expects the same size and bytes, then expects
 * an error once the file is gone.
 */
#include "host/desktop/Png.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace host::testing {
namespace {

TEST(Png, WhatIsWrittenReadsBack) {
  RgbaImage image;
  image.width = 3;
  image.height = 2;
  // Red climbs from 0 to 200 and blue falls from 255 to 250, so no two pixels match and swapped
  // pixels or channels would show.
  for (int i = 0; i < 6; ++i) image.pixels.insert(image.pixels.end(), {uint8_t(i * 40), 7, uint8_t(255 - i), 255});
  std::string path = (std::filesystem::temp_directory_path() / "catgame-png-test.png").string();
  ASSERT_EQ(WritePng(path, image), "");
  RgbaImage back;
  ASSERT_EQ(ReadPng(path, back), "");
  std::filesystem::remove(path);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_NE(ReadPng(path, back), "") << "a missing file is an error";
}

}  // namespace
}  // namespace host::testing
