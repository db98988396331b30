#include "knitting/ColorPaletteManager.h"

namespace lumora {

void ColorPaletteManager::SetPalette(int index) {
  current_ = index;
}

Color ColorPaletteManager::BackgroundColor() const {
  if (Palettes.empty()) return Color{0.2f, 0.2f, 0.25f, 1.0f};
  const int n = static_cast<int>(Palettes.size());
  return Palettes[((current_ % n) + n) % n];
}

}  // namespace lumora
