#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumora {

// One font as a signed-distance atlas, so labels stay sharp at any size and can carry an outline. The
// build bakes it once into an atlas file (lumora-fontbake), which both clients read at start instead of
// baking the font every time; a TrueType file can still be baked on the spot. Metrics are in baked pixels;
// the renderer scales them to the size it draws.
class FontAtlas {
 public:
  static constexpr float kBakePixels = 48.0f;
  static constexpr int kPadding = 8;
  static constexpr int kOnEdge = 128;

  struct Glyph {
    float advance = 0.0f;
    // Quad relative to the pen on the baseline, y up.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    bool visible = false;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  struct KerningPair {
    uint32_t left = 0;
    uint32_t right = 0;
    float advance = 0.0f;
  };

  // The game's face: DejaVu Sans Bold where the system keeps it.
  static std::filesystem::path DefaultFontPath();
  // Where the build put the baked atlas (next to the build's programs; a fixed path in the page).
  static std::filesystem::path BuiltAtlasPath();
  // Reads a baked atlas file, or reads and bakes a TrueType font, told apart by their first bytes; false
  // with a log line when the file is missing, damaged or neither.
  bool Load(const std::filesystem::path& file);
  // Writes the loaded atlas as a file that Load reads back; replaced whole, false with a log line.
  bool Save(const std::filesystem::path& file) const;
  bool IsLoaded() const { return loaded_; }

  // Unknown characters come out as '?'.
  const Glyph& Find(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The em square in baked pixels: a label's font size is its em in canvas units.
  float EmPixels() const { return emPixels_; }
  // How much the stored distance (0..1) changes per atlas pixel.
  static constexpr float ValuePerPixel() { return (static_cast<float>(kOnEdge) / kPadding) / 255.0f; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Lets the pixels go once a texture holds them; the glyphs and metrics stay.
  void ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }

  // Decodes one UTF-8 character at `i` and moves past it; a broken byte reads as U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  bool LoadFont(const std::filesystem::path& file, std::vector<unsigned char> bytes);
  bool LoadBaked(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
  void SetGlyph(uint32_t codepoint, const Glyph& glyph);

  std::vector<uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  float emPixels_ = kBakePixels;
  std::array<Glyph, 256> latin_{};
  std::unordered_map<uint32_t, Glyph> others_;
  // Every pair of baked characters the font moves closer or apart, sorted by (left, right).
  std::vector<KerningPair> kerning_;
  Glyph missing_;
  bool loaded_ = false;
};

}  // namespace lumora
