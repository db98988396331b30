/*
 * Creates, crops and encodes four-channel pictures, and writes them as PNG files. Pixels are
 * stored row by row from the top, and Valid checks that the buffer matches the stated size before
 * anything reads it. WritePng relies on EncodePng, which signals failure with an empty string.
 * With zlib the fast setting builds the PNG by hand; otherwise the stb encoder does the work.
 */
#include "presentation/Screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb/stb_image_write.h>
#if LUMORA_HAS_ZLIB
#include <zlib.h>
#endif

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"

namespace lumora {
namespace {

constexpr int kChannels = 4;

uint8_t ToByte(float channel) {
  // Clamping comes first because a value outside 0..255 would wrap in a byte. Rounding turns 0.5
  // into 128.
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

bool Valid(const Screenshot::Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() ==
             static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * kChannels;
}

// Write callback for stb: the context is the output string, and each piece is added at its end.
void AppendBytes(void* context, void* data, int size) {
  if (size > 0)
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

#if LUMORA_HAS_ZLIB
void AppendBigEndian(std::string& out, uint32_t value) {
  // PNG stores numbers with the highest byte first: 258 becomes 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, const char (&type)[5], const std::string& data) {
  // The length counts the data alone, while the checksum covers type and data. That is why the
  // start is noted after the length is written.
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  // Taken only after both appends, since growing the string may move its storage.
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

// Rows unfiltered, deflated at zlib's quickest level: several times faster than the small setting.
std::string EncodeQuickly(const Screenshot::Image& image) {
  const size_t row = static_cast<size_t>(image.width) * kChannels;
  std::string raw;
  // Each row carries one extra filter byte: a 2 x 2 picture needs 2 * (8 + 1) = 18 bytes.
  raw.reserve((row + 1) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';  // filter: none
    raw.append(reinterpret_cast<const char*>(image.rgba.data()) + row * static_cast<size_t>(y), row);
  }
  // The buffer starts at the worst-case size; compress2 then replaces the size with the real one,
  // and the resize trims the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  packed.resize(packedSize);
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(image.width));
  AppendBigEndian(header, static_cast<uint32_t>(image.height));
  // The explicit length is needed because the text contains zero bytes, where a plain literal
  // would stop.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}
#endif

}  // namespace

Screenshot::Image Screenshot::Solid(int width, int height, const Color& color) {
  Image image;
  // A size of zero or less yields an empty picture, which Valid rejects.
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const uint8_t pixel[kChannels] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * kChannels);
  for (size_t i = 0; i < image.rgba.size(); i += kChannels) std::memcpy(&image.rgba[i], pixel, kChannels);
  return image;
}

Screenshot::Image Screenshot::CopyFromBottomLeft(const Image& source, int x, int y, int width, int height) {
  // Starts fully transparent, so whatever lies outside the source stays that way.
  Image out = Solid(width, height, Color{0, 0, 0, 0});
  if (!Valid(source) || out.rgba.empty()) return out;
  for (int row = 0; row < height; ++row) {
    // Row `row` from the top of the copy lies this far up from the source's bottom edge.
    const int fromBottom = y + height - 1 - row;
    // With a source 100 high, y 10 and height 20, the copy's top row reads source row 70 and its
    // bottom row 89.
    const int sourceRow = source.height - 1 - fromBottom;
    if (sourceRow < 0 || sourceRow >= source.height) continue;
    // Columns are clipped to the source: x -5 and width 20 copy source columns 0 to 14, landing
    // from column 5 of the copy.
    const int first = std::max(x, 0);
    const int last = std::min(x + width, source.width);
    if (first >= last) continue;
    const size_t from = (static_cast<size_t>(sourceRow) * source.width + first) * kChannels;
    const size_t to = (static_cast<size_t>(row) * width + (first - x)) * kChannels;
    std::memcpy(&out.rgba[to], &source.rgba[from], static_cast<size_t>(last - first) * kChannels);
  }
  return out;
}

std::string Screenshot::EncodePng(const Image& image, PngSpeed speed) {
  std::string png;
  if (!Valid(image)) return png;
#if LUMORA_HAS_ZLIB
  if (speed == PngSpeed::Fast) return EncodeQuickly(image);
#else
  // The encoder's settings are process-wide; the frame thread is the only one that writes pictures.
  const int level = stbi_write_png_compression_level;
  const int filter = stbi_write_force_png_filter;
  if (speed == PngSpeed::Fast) {
    stbi_write_png_compression_level = 4;
    stbi_write_force_png_filter = 0;
  }
#endif
  const int ok = stbi_write_png_to_func(&AppendBytes, &png, image.width, image.height, kChannels,
                                        image.rgba.data(), image.width * kChannels);
#if !LUMORA_HAS_ZLIB
  stbi_write_png_compression_level = level;
  stbi_write_force_png_filter = filter;
#endif
  // Drops partial output, so an empty string keeps meaning failure.
  if (!ok) png.clear();
  return png;
}

bool Screenshot::WritePng(const std::filesystem::path& path, const Image& image, PngSpeed speed) {
  // Encoding finishes before the path is touched, so a picture that cannot be encoded leaves an
  // existing file alone.
  const std::string png = EncodePng(image, speed);
  if (png.empty()) {
    Log::Error("Screenshot: cannot encode a " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " picture");
    return false;
  }
  std::string error;
  if (!WriteFileAtomically(path, png, &error)) {
    Log::Error("Screenshot: cannot write " + path.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace lumora
