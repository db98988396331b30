#pragma once

#include <string_view>

#include "engine/Math.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/UiBatch.h"

namespace lumora {

struct TextStyle {
  float size = 48.0f;  // the em, canvas units
  Text::Align align = Text::Align::Center;
  Color color{1, 1, 1, 1};
  bool outline = true;
  float pixelsPerUnit = 1.0f;  // drawable pixels per canvas unit, for crisp edges
};

// Width of one line at `size`, canvas units.
float MeasureLine(const FontAtlas& atlas, std::string_view line, float size);

// Lays `text` out in `box` the way a phone label would: one line when it fits, else wrapped at spaces,
// shrunk (to a third at the least) when even that does not fit; centred vertically. Returns the area the
// glyphs cover (empty when nothing is drawn).
Rect DrawText(UiBatch& batch, const FontAtlas& atlas, std::string_view text, const Rect& box,
              const TextStyle& style);

}  // namespace lumora
