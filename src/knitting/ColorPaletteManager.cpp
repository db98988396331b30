/*
 * Keeps the map index as given and wraps it to the palette count only when the colour is read, so
 * Palettes may be filled later.
 */
#include "knitting/ColorPaletteManager.h"

#include "engine/Log.h"

namespace lumora {

void ColorPaletteManager::SetPalette(int index) {
  current_ = index;
  if (Palettes.empty())
    Log::Error("ColorPaletteManager: no palettes; the background keeps its default colour");
}

Color ColorPaletteManager::BackgroundColor() const {
  if (Palettes.empty()) return kFallbackColor;
  const int n = static_cast<int>(Palettes.size());
  return Palettes[static_cast<size_t>(((current_ % n) + n) % n)].SkyboxColor;
}

}  // namespace lumora
