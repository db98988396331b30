// Both PNG settings must give back the very pixels they were handed.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <vector>

#include "presentation/Screenshot.h"

namespace lumora {
namespace {

std::vector<uint8_t> Decode(const std::string& png, int& width, int& height) {
  int channels = 0;
  uint8_t* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                          static_cast<int>(png.size()), &width, &height, &channels, 4);
  if (!pixels) return {};
  std::vector<uint8_t> out(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return out;
}

TEST(ScreenshotTest, FastAndSmallPngsHoldTheSamePixels) {
  // Flat areas, a gradient and noise, with transparency: what a frame and a shared garment hold.
  Screenshot::Image image = Screenshot::Solid(123, 77, Color{0.2f, 0.4f, 0.6f, 1.0f});
  uint32_t noise = 12345;
  for (size_t i = 0; i < image.rgba.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    if (i % 5 == 0) image.rgba[i] = static_cast<uint8_t>(noise >> 24);
    if (i % 4 == 3 && (i / 4) % 9 == 0) image.rgba[i] = 128;
  }
  for (const auto speed : {Screenshot::PngSpeed::Small, Screenshot::PngSpeed::Fast}) {
    const std::string png = Screenshot::EncodePng(image, speed);
    ASSERT_FALSE(png.empty());
    int width = 0, height = 0;
    EXPECT_EQ(Decode(png, width, height), image.rgba)
        << (speed == Screenshot::PngSpeed::Fast ? "fast" : "small");
    EXPECT_EQ(width, 123);
    EXPECT_EQ(height, 77);
  }
  EXPECT_TRUE(Screenshot::EncodePng(Screenshot::Image{}, Screenshot::PngSpeed::Fast).empty());
}

}  // namespace
}  // namespace lumora
