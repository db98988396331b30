#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace lumora {

// 8-bit RGBA pictures, rows from the top, and their PNG files.
struct Screenshot {
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
  };

  static Image Solid(int width, int height, const Color& color);
  // The rectangle whose lower-left corner is (x, y), measured from the picture's bottom-left corner, as
  // a picture of its own. Parts outside the source stay transparent black.
  static Image CopyFromBottomLeft(const Image& source, int x, int y, int width, int height);
  // Small: the smallest file the encoder makes (pictures the player shares). Fast: no row filters and the
  // quickest deflate, for pictures written while someone waits (a client's --screenshot); a rendered
  // frame of flat colours comes out about as small.
  enum class PngSpeed { Small, Fast };

  // The PNG text of a picture; empty when it cannot be encoded.
  static std::string EncodePng(const Image& image, PngSpeed speed = PngSpeed::Small);
  // Writes the PNG atomically; false with a log line when it cannot.
  static bool WritePng(const std::filesystem::path& path, const Image& image,
                       PngSpeed speed = PngSpeed::Small);
};

}  // namespace lumora
