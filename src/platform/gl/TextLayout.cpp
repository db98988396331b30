/*
 * Fits text into a rectangle and hands its visible glyphs to a UiBatch as quads. DrawText asks
 * Choose for a font size and line breaks; Choose tries smaller and smaller sizes, calling Wrap and
 * WidestLine at each. Lines are byte ranges into the caller's string, so no text is copied on the
 * way. Measuring and drawing add up the same kerning and advances, which is what makes centred and
 * right-aligned lines end where they should.
 */
#include "platform/gl/TextLayout.h"

#include <algorithm>
#include <array>

namespace lumora {
namespace {

// Wrap counts lines past the eighth but does not store them, so their text is not drawn.
constexpr int kMaxLines = 8;
constexpr float kMinimumShrink = 1.0f / 3.0f;
constexpr float kLineSpacing = 1.12f;  // lines this many ems apart

struct Line {
  size_t begin = 0;
  size_t end = 0;
};

// Canvas units per atlas pixel. The floor of one keeps the division valid if the atlas reports an
// em of zero.
float Scale(const FontAtlas& atlas, float size) {
  return size / std::max(1.0f, atlas.EmPixels());
}

// The result is in atlas pixels despite the name: each caller multiplies it by Scale. The loop has
// no step of its own because NextCodepoint moves `i` on; a `previous` of 0 means there is no pair
// to kern yet.
float MeasureScaled(const FontAtlas& atlas, std::string_view line) {
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = FontAtlas::NextCodepoint(line, i);
    if (previous) width += atlas.Kerning(previous, cp);
    width += atlas.Find(cp).advance;
    previous = cp;
  }
  return width;
}

// Wrap splits at ' ' and '\n' alone, so a "\r\n" break leaves the '\r' at the end of a line. It is
// dropped here, before the line is measured for alignment.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Breaks at spaces so no line is wider than `maxWidth` (a single long word may be); hard breaks at '\n'.
int Wrap(const FontAtlas& atlas, std::string_view text, float scale, float maxWidth,
         std::array<Line, kMaxLines>& out) {
  int count = 0;
  size_t lineStart = 0;
  size_t lineEnd = 0;  // end of the last word placed on the current line
  bool lineHasWord = false;
  size_t i = 0;
  const auto emit = [&](size_t begin, size_t end) {
    if (count < kMaxLines) out[static_cast<size_t>(count)] = Line{begin, end};
    ++count;
  };
  // Each turn takes one word and the separator after it. In "ab cd" the first word makes the line
  // bytes 0 to 2; the second joins if bytes 0 to 5 fit, else 0 to 2 is emitted and a new line
  // starts at 3. The space at a break belongs to neither line.
  while (i <= text.size()) {
    const size_t wordStart = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
    const size_t wordEnd = i;
    if (wordEnd > wordStart) {
      if (!lineHasWord) {
        lineStart = wordStart;
        lineEnd = wordEnd;
        lineHasWord = true;
      } else if (MeasureScaled(atlas, text.substr(lineStart, wordEnd - lineStart)) * scale <= maxWidth) {
        lineEnd = wordEnd;
      } else {
        emit(lineStart, lineEnd);
        lineStart = wordStart;
        lineEnd = wordEnd;
      }
    }
    if (i >= text.size()) break;
    if (text[i] == '\n') {
      // Without a word before the newline the range is empty, so a blank line still takes up
      // height. A newline ending the text adds no line after it.
      emit(lineStart, lineHasWord ? lineEnd : lineStart);
      lineHasWord = false;
      lineStart = lineEnd = i + 1;
    }
    ++i;
  }
  if (lineHasWord) emit(lineStart, lineEnd);
  return std::min(count, kMaxLines);
}

struct Fit {
  float size = 0.0f;
  int lines = 0;
  std::array<Line, kMaxLines> line{};
};

float WidestLine(const FontAtlas& atlas, std::string_view text, const Fit& fit, float scale) {
  float widest = 0.0f;
  for (int k = 0; k < fit.lines; ++k) {
    const Line& l = fit.line[static_cast<size_t>(k)];
    widest = std::max(widest, MeasureScaled(atlas, text.substr(l.begin, l.end - l.begin)) * scale);
  }
  return widest;
}

// Sizes fall by a tenth per step (48, 43.2, 38.9), eleven tries at most, as the eleventh power of
// 0.9 is below a third. Each size is wrapped afresh because smaller words may need fewer lines. If
// none fits, the last try is returned and the text overflows.
Fit Choose(const FontAtlas& atlas, std::string_view text, const Rect& box, float size) {
  Fit fit;
  const float width = std::max(box.width, 1.0f);
  for (float s = size; s >= size * kMinimumShrink; s *= 0.9f) {
    fit.size = s;
    const float scale = Scale(atlas, s);
    fit.lines = Wrap(atlas, text, scale, width, fit.line);
    const float widest = WidestLine(atlas, text, fit, scale);
    // One line may stand a little taller than its box; several must fit in it.
    const bool fitsHeight =
        fit.lines <= 1 || static_cast<float>(fit.lines) * s * kLineSpacing <= box.height * 1.1f;
    // At size 48 in a box 100 high, two lines need 107.5, under the limit of 110; three need 161.3
    // and force a smaller size.
    if (widest <= width && fitsHeight) return fit;
    if (fit.lines <= 1) {
      // A single word too wide: shrink it straight to the width.
      fit.size = std::max(size * kMinimumShrink, s * width / std::max(widest, 1.0f));
      return fit;
    }
  }
  return fit;
}

}  // namespace

float MeasureLine(const FontAtlas& atlas, std::string_view line, float size) {
  return MeasureScaled(atlas, line) * Scale(atlas, size);
}

Rect DrawText(UiBatch& batch, const FontAtlas& atlas, std::string_view text, const Rect& box,
              const TextStyle& style) {
  if (!atlas.IsLoaded() || text.empty() || style.size <= 0.0f || style.color.a <= 0.0f) return {};
  const Fit fit = Choose(atlas, text, box, style.size);
  if (fit.lines == 0) return {};
  const float scale = Scale(atlas, fit.size);
  const float lineHeight = fit.size * kLineSpacing;
  const float screenPixels = std::max(1.0f, fit.size * style.pixelsPerUnit);
  // Atlas pixels per screen pixel, which turns widths wanted on screen into atlas values. Text
  // drawn at half the atlas's em size gives 2, doubling `soft` and `outline` until their caps.
  const float atlasPerScreen = atlas.EmPixels() / screenPixels;
  const float soft = std::min(0.25f, 0.7f * FontAtlas::ValuePerPixel() * atlasPerScreen);
  // The 1.5 pixel floor takes over once the em is under 20 pixels on screen.
  const float outlinePixels = std::max(1.5f, screenPixels * 0.075f);
  const float outline =
      style.outline ? std::min(0.42f, outlinePixels * FontAtlas::ValuePerPixel() * atlasPerScreen) : 0.0f;
  const float middle = (atlas.Ascent() + atlas.Descent()) * 0.5f * scale;
  const float centreY = box.y + box.height * 0.5f;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (int k = 0; k < fit.lines; ++k) {
    const Line& l = fit.line[static_cast<size_t>(k)];
    const std::string_view line = Trim(text.substr(l.begin, l.end - l.begin));
    const float width = MeasureScaled(atlas, line) * scale;
    float pen = box.x + (box.width - width) * 0.5f;
    if (style.align == Text::Align::Left) pen = box.x;
    if (style.align == Text::Align::Right) pen = box.x + box.width - width;
    const float baseline =
        centreY + (static_cast<float>(fit.lines - 1) * 0.5f - static_cast<float>(k)) * lineHeight - middle;
    uint32_t previous = 0;
    for (size_t i = 0; i < line.size();) {
      const uint32_t cp = FontAtlas::NextCodepoint(line, i);
      if (previous) pen += atlas.Kerning(previous, cp) * scale;
      previous = cp;
      const FontAtlas::Glyph& g = atlas.Find(cp);
      if (g.visible) {
        const Rect quad{pen + g.x0 * scale, baseline + g.y0 * scale, (g.x1 - g.x0) * scale,
                        (g.y1 - g.y0) * scale};
        batch.Glyph(quad, {g.u0, g.v0}, {g.u1, g.v1}, style.color, soft, outline);
        // The padding around each glyph is empty; what is covered is the ink inside it.
        const float pad = FontAtlas::kPadding * scale;
        minX = std::min(minX, quad.x + pad);
        minY = std::min(minY, quad.y + pad);
        maxX = std::max(maxX, quad.x + quad.width - pad);
        maxY = std::max(maxY, quad.y + quad.height - pad);
      }
      // Invisible glyphs such as spaces move the pen too, as the measured width includes them.
      pen += g.advance * scale;
    }
  }
  // If no glyph was visible the bounds still hold their starting values, with maxX below minX.
  if (maxX < minX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace lumora
