#include "platform/gl/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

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

struct Seed {
  int x = -1, y = -1;
  int d2 = 0;
};

// A signed distance field from the glyph's anti-aliased coverage: every pixel the outline crosses (or
// borders) is a seed whose coverage says where in it the edge lies, and two sweeps carry each pixel's
// nearest seed across the field. Far cheaper than distances to the curves, and as sharp at these sizes.
void BakeDistances(const stbtt_fontinfo& info, int glyph, float scale, int inkW, int inkH, int w, int h,
                   std::vector<float>& coverage, std::vector<Seed>& nearest, std::vector<uint8_t>& out) {
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> ink(static_cast<size_t>(inkW) * static_cast<size_t>(inkH));
  stbtt_MakeGlyphBitmap(&info, ink.data(), inkW, inkH, inkW, scale, scale, glyph);
  coverage.assign(count, 0.0f);
  for (int y = 0; y < inkH; ++y)
    for (int x = 0; x < inkW; ++x)
      coverage[static_cast<size_t>((y + FontAtlas::kPadding) * w + x + FontAtlas::kPadding)] =
          static_cast<float>(ink[static_cast<size_t>(y * inkW + x)]) / 255.0f;

  const auto at = [&](int x, int y) { return coverage[static_cast<size_t>(y * w + x)]; };
  const auto inside = [&](int x, int y) { return at(x, y) >= 0.5f; };
  nearest.assign(count, Seed{});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float c = at(x, y);
      bool seed = c > 0.0f && c < 1.0f;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && inside(nx, ny) != inside(x, y)) seed = true;
      }
      if (seed) nearest[static_cast<size_t>(y * w + x)] = Seed{x, y, 0};
    }
  }
  const auto offer = [&](int x, int y, int nx, int ny) {
    if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
    const Seed& candidate = nearest[static_cast<size_t>(ny * w + nx)];
    if (candidate.x < 0) return;
    const int dx = candidate.x - x, dy = candidate.y - y;
    const int d2 = dx * dx + dy * dy;
    Seed& mine = nearest[static_cast<size_t>(y * w + x)];
    if (mine.x >= 0 && mine.d2 <= d2) return;
    mine = Seed{candidate.x, candidate.y, d2};
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      offer(x, y, x - 1, y);
      offer(x, y, x - 1, y - 1);
      offer(x, y, x, y - 1);
      offer(x, y, x + 1, y - 1);
    }
    for (int x = w - 1; x >= 0; --x) offer(x, y, x + 1, y);
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      offer(x, y, x + 1, y);
      offer(x, y, x + 1, y + 1);
      offer(x, y, x, y + 1);
      offer(x, y, x - 1, y + 1);
    }
    for (int x = 0; x < w; ++x) offer(x, y, x - 1, y);
  }

  out.assign(count, 0);
  constexpr float kValuePerPixel = static_cast<float>(FontAtlas::kOnEdge) / FontAtlas::kPadding;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Seed& s = nearest[static_cast<size_t>(y * w + x)];
      if (s.x < 0) continue;  // an empty glyph: stays far outside
      const float reach = std::sqrt(static_cast<float>(s.d2));
      const float signedDistance = (inside(x, y) ? reach : -reach) + at(s.x, s.y) - 0.5f;
      const float value = static_cast<float>(FontAtlas::kOnEdge) + signedDistance * kValuePerPixel;
      out[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
    }
  }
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
  in.seekg(0, std::ios::end);
  font->bytes.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(font->bytes.data()), static_cast<std::streamsize>(font->bytes.size()));
  // Too short to hold a font's tables: never handed to the parser.
  const int offset = in && font->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->bytes.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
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
    std::vector<uint8_t> bitmap;
    int w, h, x, y;
    int index;
  };
  std::vector<Baked> baked;
  for (uint32_t c : BakedCodepoints()) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    if (index == 0 && c != ' ') continue;
    baked.push_back(Baked{c, {}, {}, 0, 0, 0, 0, index});
  }
  std::vector<float> coverage;
  std::vector<Seed> nearest;
  for (Baked& b : baked) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, b.index, &advance, &bearing);
    b.glyph.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, b.index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) continue;
    b.w = x1 - x0 + 2 * kPadding;
    b.h = y1 - y0 + 2 * kPadding;
    BakeDistances(info, b.index, scale, x1 - x0, y1 - y0, b.w, b.h, coverage, nearest, b.bitmap);
    b.glyph.visible = true;
    b.glyph.x0 = static_cast<float>(x0 - kPadding);
    b.glyph.x1 = static_cast<float>(x0 - kPadding + b.w);
    b.glyph.y1 = static_cast<float>(-(y0 - kPadding));
    b.glyph.y0 = static_cast<float>(-(y0 - kPadding) - b.h);
  }

  // Shelves, tallest first, in a fixed-width atlas.
  std::vector<size_t> order(baked.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    Baked& b = baked[i];
    if (b.bitmap.empty()) continue;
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
    if (!b.bitmap.empty()) {
      for (int row = 0; row < b.h; ++row)
        std::copy_n(b.bitmap.begin() + row * b.w, b.w,
                    pixels_.begin() + static_cast<std::ptrdiff_t>((b.y + row) * width_ + b.x));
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
