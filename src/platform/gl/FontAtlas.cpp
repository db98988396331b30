/*
 * Builds a texture of signed distance glyphs with metrics and kerning from a TrueType font, or
 * reads one back from an atlas file. Load tells the two apart by the leading magic bytes; LoadFont
 * rasterises and packs, LoadBaked validates and copies, and both fill the same members. Save
 * writes those members in the layout LoadBaked reads. For drawing text, NextCodepoint decodes
 * UTF-8, and Find and Kerning answer from the loaded tables.
 */
#include "platform/gl/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"

namespace lumora {
namespace {

static_assert(std::endian::native == std::endian::little, "the atlas file is written little-endian");

constexpr int kAtlasWidth = 1024;
constexpr char kAtlasMagic[8] = {'L', 'U', 'M', 'A', 'T', 'L', 'S', '1'};
// Far beyond what the game's characters fill; a header past these is damage, not a bigger font.
constexpr uint32_t kMaxAtlasSide = 4096;
constexpr uint32_t kMaxGlyphs = 4096;
constexpr uint32_t kMaxKerningPairs = 1u << 20;

// Stored as raw bytes, so the order and size of the fields are the file format. Eleven fields of
// four bytes make 44 bytes with no padding between them.
struct AtlasHeader {
  float bakePixels = FontAtlas::kBakePixels;
  uint32_t padding = FontAtlas::kPadding;
  uint32_t onEdge = FontAtlas::kOnEdge;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t glyphCount = 0;
  uint32_t kerningCount = 0;
  float ascent = 0.0f;
  float descent = 0.0f;
  float lineGap = 0.0f;
  float emPixels = 0.0f;
};

struct StoredGlyph {
  uint32_t codepoint = 0;
  uint32_t visible = 0;
  float advance = 0.0f;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

struct StoredKerning {
  uint32_t left = 0;
  uint32_t right = 0;
  float advance = 0.0f;
};

template <typename T>
void Append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Copies with memcpy because the offset need not be aligned for T. `at` must not exceed the size,
// or the unsigned subtraction wraps; on failure it stays where it was.
template <typename T>
bool Take(const std::vector<unsigned char>& bytes, size_t& at, T& value) {
  if (bytes.size() - at < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

// Orders by left, then right character. Kerning's binary search works only on pairs sorted by this
// same order.
bool KerningOrder(const FontAtlas::KerningPair& a, const FontAtlas::KerningPair& b) {
  return a.left != b.left ? a.left < b.left : a.right < b.right;
}
// Characters past Latin-1 that game texts use.
constexpr uint32_t kExtras[] = {0x2026, 0x20AC, 0x2190, 0x2192, 0x2191, 0x2193, 0x2605, 0x2713, 0xD7};

std::vector<uint32_t> BakedCodepoints() {
  std::vector<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  for (uint32_t c = 160; c < 256; ++c) out.push_back(c);
  // Entries below 256 are skipped because the loop above has already added them: 0xD7 would
  // otherwise be baked twice.
  for (uint32_t c : kExtras)
    if (c >= 256) out.push_back(c);
  return out;
}

// A pixel's nearest known edge pixel and the squared distance to it; x = -1 means none has been
// found yet.
struct Seed {
  int x = -1, y = -1;
  int d2 = 0;
};

// A signed distance field from the glyph's anti-aliased coverage: every pixel the outline crosses (or
// borders) is a seed whose coverage says where in it the edge lies, and two sweeps carry each pixel's
// nearest seed across the field. Far cheaper than distances to the curves, and as sharp at these sizes.
void BakeDistances(const stbtt_fontinfo& info, int glyph, float scale, int inkW, int inkH, int w, int h,
                   std::vector<float>& coverage, std::vector<Seed>& nearest, std::vector<uint8_t>& out) {
  // The field w by h is the ink box plus kPadding on every side. The glyph is rasterised at ink
  // size and copied into the middle, which leaves a margin of zero coverage.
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
      // A partly covered pixel holds an edge. An edge that falls exactly between two pixels leaves
      // no partial coverage, so the neighbour test below makes seeds of both the full and the
      // empty pixel.
      bool seed = c > 0.0f && c < 1.0f;
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && inside(nx, ny) != inside(x, y)) seed = true;
      }
      if (seed) nearest[static_cast<size_t>(y * w + x)] = Seed{x, y, 0};
    }
  }
  // Lets a pixel take over its neighbour's seed if that is nearer, with the distance measured
  // afresh from this pixel: at (3, 4) a seed at (0, 0) gives 9 + 16 = 25. On a tie the present
  // seed stays.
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
  // This sweep runs down the rows and carries seeds from above and from both sides; the next runs
  // up and carries them from below. Within a row each direction needs its own pass, since a pixel
  // can only pass on what it has already received.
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
  // Chosen so that a point kPadding pixels outside the edge comes out at exactly 0, which lets the
  // margin hold the whole outer slope.
  constexpr float kValuePerPixel = static_cast<float>(FontAtlas::kOnEdge) / FontAtlas::kPadding;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Seed& s = nearest[static_cast<size_t>(y * w + x)];
      if (s.x < 0) continue;  // an empty glyph: stays far outside
      const float reach = std::sqrt(static_cast<float>(s.d2));
      // The seed's coverage shifts the distance by less than a pixel: at 0.5 the edge runs through
      // the seed's centre and adds nothing. Three pixels inside from a seed covered 0.75 gives 3 +
      // 0.25 = 3.25; two pixels outside gives -2 + 0.25 = -1.75.
      const float signedDistance = (inside(x, y) ? reach : -reach) + at(s.x, s.y) - 0.5f;
      const float value = static_cast<float>(FontAtlas::kOnEdge) + signedDistance * kValuePerPixel;
      out[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
    }
  }
}

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// Answers the first candidate that exists. If none does, it still answers the first, so that
// loading it fails with a path to name in the log. The error code overload keeps a failed check
// from throwing.
std::filesystem::path FontAtlas::DefaultFontPath() {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  std::error_code ec;
  for (const char* c : candidates)
    if (std::filesystem::exists(c, ec)) return c;
  return candidates[0];
}

// The build can fix the path through the macro; the fallback name is relative to the working
// directory.
std::filesystem::path FontAtlas::BuiltAtlasPath() {
#ifdef LUMORA_FONT_ATLAS
  return LUMORA_FONT_ATLAS;
#else
  return "lumora-font.atlas";
#endif
}

// Replaces the loaded atlas only on success: an unreadable or refused file returns false before
// any member changes.
bool FontAtlas::Load(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(file, &error);
  if (!text) {
    Log::Error("font: cannot read " + file.string() + " (" + error + "); labels are not drawn");
    return false;
  }
  std::vector<unsigned char> bytes(text->begin(), text->end());
  if (bytes.size() >= sizeof(kAtlasMagic) && std::memcmp(bytes.data(), kAtlasMagic, sizeof(kAtlasMagic)) == 0)
    return LoadBaked(file, bytes);
  return LoadFont(file, std::move(bytes));
}

bool FontAtlas::LoadFont(const std::filesystem::path& file, std::vector<unsigned char> bytes) {
  // stb_truetype keeps a pointer to the font data instead of a copy, so `bytes` has to live as
  // long as `info` is used, which is to the end of this method.
  stbtt_fontinfo info{};
  // Too short to hold a font's tables: never handed to the parser.
  const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
    Log::Error("font: " + file.string() + " is not a TrueType font; labels are not drawn");
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  // The scale above fits ascent to descent into kBakePixels, which is not the em size. Dividing by
  // the scale for a one pixel em gives the pixels per em: a scale of 0.02 with 2048 units per em
  // gives 40.96.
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
    // Index 0 is the font's placeholder for a character it lacks. Such characters are left out, so
    // Find falls back to '?' for them; the space is kept regardless.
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
    // A glyph without ink, such as a space, keeps its advance but has no bitmap and stays
    // invisible, and the packing below passes over it.
    if (x1 <= x0 || y1 <= y0) continue;
    b.w = x1 - x0 + 2 * kPadding;
    b.h = y1 - y0 + 2 * kPadding;
    BakeDistances(info, b.index, scale, x1 - x0, y1 - y0, b.w, b.h, coverage, nearest, b.bitmap);
    b.glyph.visible = true;
    b.glyph.x0 = static_cast<float>(x0 - kPadding);
    b.glyph.x1 = static_cast<float>(x0 - kPadding + b.w);
    // stb's boxes measure y downward from the baseline, glyph quads upward. A box from -30 to 0
    // gives a top of 30 + kPadding and a bottom of -kPadding.
    b.glyph.y1 = static_cast<float>(-(y0 - kPadding));
    b.glyph.y0 = static_cast<float>(-(y0 - kPadding) - b.h);
  }

  // Shelves, tallest first, in a fixed-width atlas.
  std::vector<size_t> order(baked.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting by height puts glyphs of similar size on one shelf, which wastes little space. Only
  // the indices are sorted; `baked` keeps its order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
  // Starting at 1 and stepping one pixel further than each glyph leaves a gap around it, so
  // filtered sampling at its border does not pick up a neighbour.
  int x = 1, y = 1, shelf = 0;
  for (size_t i : order) {
    Baked& b = baked[i];
    if (b.bitmap.empty()) continue;
    // At x = 1000 a glyph 30 wide would need 1031 columns of the 1024, so it starts a new shelf
    // below the tallest glyph of this one.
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
  // Doubling from 1 gives a power of two: glyphs that need 300 rows get an atlas 512 high.
  height_ = 1;
  while (height_ < y + shelf + 1) height_ *= 2;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);

  // Cleared first, so characters of an earlier font that this one lacks do not linger.
  latin_ = {};
  others_.clear();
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
    SetGlyph(b.codepoint, b.glyph);
  }
  missing_ = latin_['?'];

  // Only the baked characters are ever drawn, so their pairs are all the kerning a label can need.
  kerning_.clear();
  // Ordered pairs, because a pair and its reverse can differ. At most 199 characters are baked, so
  // there are no more than 39,601 lookups; pairs with no kerning are not stored, and Kerning
  // answers 0 for them.
  for (const Baked& left : baked)
    for (const Baked& right : baked)
      if (const int k = stbtt_GetGlyphKernAdvance(&info, left.index, right.index); k != 0)
        kerning_.push_back(KerningPair{left.codepoint, right.codepoint, static_cast<float>(k) * scale});
  std::sort(kerning_.begin(), kerning_.end(), KerningOrder);
  loaded_ = true;
  return true;
}

// Low codepoints index a table directly and the rest go into a map; Find splits them at the same
// bound.
void FontAtlas::SetGlyph(uint32_t codepoint, const Glyph& glyph) {
  if (codepoint < latin_.size())
    latin_[codepoint] = glyph;
  else
    others_[codepoint] = glyph;
}

// The atlas file: a header of counts and metrics, the glyphs, the kerning pairs, then the distance pixels
// row by row. Numbers are stored as the machine holds them; both clients run little-endian.
bool FontAtlas::Save(const std::filesystem::path& file) const {
  if (!loaded_) {
    Log::Error("font: nothing loaded to write to " + file.string());
    return false;
  }
  std::string out(kAtlasMagic, sizeof(kAtlasMagic));
  AtlasHeader header;
  header.width = static_cast<uint32_t>(width_);
  header.height = static_cast<uint32_t>(height_);
  header.glyphCount = 0;
  header.kerningCount = static_cast<uint32_t>(kerning_.size());
  header.ascent = ascent_;
  header.descent = descent_;
  header.lineGap = lineGap_;
  header.emPixels = emPixels_;
  std::vector<StoredGlyph> glyphs;
  // Drops the table slots that were never filled, which have neither advance nor ink. The space is
  // kept even with no advance, just as Find accepts it.
  const auto keep = [&](uint32_t codepoint, const Glyph& g) {
    if (g.advance <= 0.0f && !g.visible && codepoint != ' ') return;
    glyphs.push_back(StoredGlyph{codepoint, g.visible ? 1u : 0u, g.advance, g.x0, g.y0, g.x1, g.y1, g.u0,
                                 g.v0, g.u1, g.v1});
  };
  for (uint32_t c = 0; c < latin_.size(); ++c) keep(c, latin_[c]);
  // Sorted so that the bytes written do not depend on the order in which the map is walked.
  std::vector<uint32_t> extras;
  for (const auto& [c, g] : others_) extras.push_back(c);
  std::sort(extras.begin(), extras.end());
  for (uint32_t c : extras) keep(c, others_.at(c));
  // Set only now, because `keep` decides how many glyphs are stored; LoadBaked computes the file's
  // length from this count.
  header.glyphCount = static_cast<uint32_t>(glyphs.size());
  Append(out, header);
  for (const StoredGlyph& g : glyphs) Append(out, g);
  for (const KerningPair& k : kerning_) Append(out, StoredKerning{k.left, k.right, k.advance});
  out.append(reinterpret_cast<const char*>(pixels_.data()), pixels_.size());
  std::string error;
  if (!WriteFileAtomically(file, out, &error)) {
    Log::Error("font: cannot write " + file.string() + " (" + error + ")");
    return false;
  }
  return true;
}

bool FontAtlas::LoadBaked(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  const auto refuse = [&](std::string_view why) {
    Log::Error("font: " + file.string() + " is a damaged atlas (" + std::string(why) +
               "); labels are not drawn");
    return false;
  };
  // Load has already matched the magic, so the file is at least this long, as Take requires.
  size_t at = sizeof(kAtlasMagic);
  AtlasHeader header;
  if (!Take(bytes, at, header)) return refuse("too short");
  // Distances and quads depend on these three settings, so an atlas baked with others is refused.
  // The exact float comparison holds because Save wrote the same constant.
  if (header.bakePixels != kBakePixels || header.padding != static_cast<uint32_t>(kPadding) ||
      header.onEdge != static_cast<uint32_t>(kOnEdge))
    return refuse("baked with other settings");
  // Checked before the counts are multiplied or used to allocate. At these limits the pixels take
  // 16,777,216 bytes, the pairs 12,582,912 and the glyphs 180,224, so the sum fits even a 32-bit
  // size_t.
  if (header.width == 0 || header.height == 0 || header.width > kMaxAtlasSide ||
      header.height > kMaxAtlasSide || header.glyphCount > kMaxGlyphs ||
      header.kerningCount > kMaxKerningPairs)
    return refuse("sizes out of range");
  const size_t expected = at + header.glyphCount * sizeof(StoredGlyph) +
                          header.kerningCount * sizeof(StoredKerning) +
                          static_cast<size_t>(header.width) * header.height;
  // Once the length matches exactly, the reads of glyphs and pairs below cannot run out of bytes,
  // which is why their results are not checked.
  if (bytes.size() != expected) return refuse("wrong length");
  const auto finite = [](std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
  };
  if (!finite({header.ascent, header.descent, header.lineGap, header.emPixels}) || header.emPixels <= 0.0f)
    return refuse("bad metrics");

  // Read whole before anything changes, so a damaged file leaves a loaded atlas as it was.
  std::vector<std::pair<uint32_t, Glyph>> glyphs(header.glyphCount);
  bool hasMark = false;
  for (auto& [codepoint, glyph] : glyphs) {
    StoredGlyph s;
    Take(bytes, at, s);
    // v1 is the glyph's top and the smaller value, since v grows down the atlas; the test
    // therefore bounds v1 from below and v0 from above.
    const bool inAtlas = s.u0 >= 0.0f && s.u1 <= 1.0f && s.v1 >= 0.0f && s.v0 <= 1.0f;
    if (!finite({s.advance, s.x0, s.y0, s.x1, s.y1, s.u0, s.v0, s.u1, s.v1}) || !inAtlas ||
        s.codepoint > 0x10FFFF)
      return refuse("bad glyph");
    codepoint = s.codepoint;
    glyph = Glyph{s.advance, s.x0, s.y0, s.x1, s.y1, s.u0, s.v0, s.u1, s.v1, s.visible != 0};
    hasMark = hasMark || s.codepoint == '?';
  }
  // '?' is what Find answers for unknown characters, so an atlas without it has no fallback.
  if (!hasMark) return refuse("no '?'");
  std::vector<KerningPair> kerning(header.kerningCount);
  for (KerningPair& k : kerning) {
    StoredKerning s;
    Take(bytes, at, s);
    if (!std::isfinite(s.advance)) return refuse("bad kerning");
    k = KerningPair{s.left, s.right, s.advance};
  }
  // Sorted again whatever the file's order, because Kerning searches by halves.
  std::sort(kerning.begin(), kerning.end(), KerningOrder);
  latin_ = {};
  others_.clear();
  for (const auto& [codepoint, glyph] : glyphs) SetGlyph(codepoint, glyph);
  kerning_ = std::move(kerning);
  width_ = static_cast<int>(header.width);
  height_ = static_cast<int>(header.height);
  // `at` now stands just past the last pair, and by the length check what remains is exactly width
  // * height bytes.
  pixels_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  ascent_ = header.ascent;
  descent_ = header.descent;
  lineGap_ = header.lineGap;
  emPixels_ = header.emPixels;
  missing_ = latin_['?'];
  loaded_ = true;
  return true;
}

// An unfilled table slot shows itself by an advance of 0 and gives way to '?'; the space is
// exempt. The reference points into the atlas, so it should not be held across another Load.
const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
  if (codepoint < latin_.size()) {
    const Glyph& g = latin_[codepoint];
    return (g.advance > 0.0f || codepoint == ' ') ? g : missing_;
  }
  const auto it = others_.find(codepoint);
  return it != others_.end() ? it->second : missing_;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
  const KerningPair key{left, right, 0.0f};
  // Finds the first pair not ordered before the key, which may be a different pair, hence the
  // comparison of both characters. The key's advance plays no part in the order.
  const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), key, KerningOrder);
  return it != kerning_.end() && it->left == left && it->right == right ? it->advance : 0.0f;
}

// Decodes one UTF-8 character at `i`, which must be below the text's length, and moves `i` past
// it. The bytes E2 82 AC give 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is
// 0x20AC, and `i` grows by 3.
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
    // A byte that cannot start a character yields the replacement character and is stepped over
    // alone, so a loop over the text still moves forward.
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    // A sequence that is cut short or broken also gives up only its lead byte, so decoding resumes
    // at the very next one: a text ending in E2 82 yields two replacement characters.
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
