#include "platform/gl/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Log.h"

namespace lumora {
namespace {

constexpr int kAtlasWidth = 1024;
// Characters past Latin-1 that game texts use.
constexpr uint32_t kExtras[] = {0x2026, 0x20AC, 0x2190, 0x2192, 0x2191, 0x2193, 0x2605, 0x2713, 0xD7};

std::vector<uint32_t> BakedCodepoints() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
  for (uint32_t c : kExtras)
    if (c >= 256) out.push_back(c);
  return out;
}

}  // namespace

struct FontAtlas::Font {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 1.0f;
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::DefaultFontPath() {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  std::error_code ec;
  for (const char* c : candidates)
    if (std::filesystem::exists(c, ec)) return c;
  return candidates[0];
}

bool FontAtlas::Load(const std::filesystem::path& file) {
  auto font = std::make_unique<Font>();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("font: cannot read " + file.string() + "; labels are not drawn");
    return false;
  }
  font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
  if (font->bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
    Log::Error("font: " + file.string() + " is not a TrueType font; labels are not drawn");
    return false;
  }
  font->scale = stbtt_ScaleForPixelHeight(&font->info, kBakePixels);
  font_ = std::move(font);
  Bake();
  loaded_ = true;
  return true;
}

void FontAtlas::Bake() {
  const stbtt_fontinfo& info = font_->info;
  const float scale = font_->scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  emPixels_ = scale / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);

  struct Baked {
    uint32_t codepoint;
    Glyph glyph;
    unsigned char* bitmap;
    int w, h, x, y;
    int index;
  };
  std::vector<Baked> baked;
  for (uint32_t c : BakedCodepoints()) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    if (index == 0 && c != ' ') continue;
    baked.push_back(Baked{c, {}, nullptr, 0, 0, 0, 0, index});
  }
  // Distance fields are slow to make; the glyphs are independent, so they are made side by side.
  const auto bakeRange = [&](size_t first, size_t step) {
    for (size_t i = first; i < baked.size(); i += step) {
      Baked& b = baked[i];
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, b.index, &advance, &bearing);
      b.glyph.advance = static_cast<float>(advance) * scale;
      int xoff = 0, yoff = 0;
      b.bitmap = stbtt_GetGlyphSDF(&info, scale, b.index, kPadding, kOnEdge,
                                   static_cast<float>(kOnEdge) / kPadding, &b.w, &b.h, &xoff, &yoff);
      if (!b.bitmap) continue;
      b.glyph.visible = true;
      b.glyph.x0 = static_cast<float>(xoff);
      b.glyph.x1 = static_cast<float>(xoff + b.w);
      b.glyph.y1 = static_cast<float>(-yoff);
      b.glyph.y0 = static_cast<float>(-yoff - b.h);
    }
  };
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> threads;
  for (size_t w = 1; w < workers; ++w) threads.emplace_back(bakeRange, w, workers);
  bakeRange(0, workers);
  for (std::thread& t : threads) t.join();

  // Shelves, tallest first, in a fixed-width atlas.
  std::vector<size_t> order(baked.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    Baked& b = baked[i];
    if (!b.bitmap) continue;
    if (x + b.w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b.x = x;
    b.y = y;
    x += b.w + 1;
    shelf = std::max(shelf, b.h);
  }
  width_ = kAtlasWidth;
  height_ = 1;
  while (height_ < y + shelf + 1) height_ *= 2;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);

  for (Baked& b : baked) {
    if (b.bitmap) {
      for (int row = 0; row < b.h; ++row)
        std::copy_n(b.bitmap + row * b.w, b.w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((b.y + row) * width_ + b.x));
      stbtt_FreeSDF(b.bitmap, nullptr);
      // Atlas rows run top to bottom as baked; v grows downward with them.
      b.glyph.u0 = static_cast<float>(b.x) / static_cast<float>(width_);
      b.glyph.u1 = static_cast<float>(b.x + b.w) / static_cast<float>(width_);
      b.glyph.v0 = static_cast<float>(b.y + b.h) / static_cast<float>(height_);
      b.glyph.v1 = static_cast<float>(b.y) / static_cast<float>(height_);
    }
    if (b.codepoint < latin_.size())
      latin_[b.codepoint] = b.glyph;
    else
      others_[b.codepoint] = b.glyph;
  }
  missing_ = latin_['?'];
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
  if (codepoint < latin_.size()) {
    const Glyph& g = latin_[codepoint];
    return (g.advance > 0.0f || codepoint == ' ') ? g : missing_;
  }
  const auto it = others_.find(codepoint);
  return it != others_.end() ? it->second : missing_;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
  if (!font_) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
         font_->scale;
}

uint32_t FontAtlas::NextCodepoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + static_cast<size_t>(k) >= text.size() || (byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace lumora
