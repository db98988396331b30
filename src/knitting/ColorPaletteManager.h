#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

// One map's look.
struct Palette {
  Color SkyboxColor;
  // Implicit on purpose: the scene lists palettes by their colours.
  Palette(Color skybox = Color{}) : SkyboxColor(skybox) {}
};

// Each map has its own background colour; the palettes repeat when there are more maps than palettes.
class ColorPaletteManager final : public Component {
 public:
  static inline ColorPaletteManager* Instance = nullptr;
  static constexpr Color kFallbackColor{0.2f, 0.2f, 0.25f, 1.0f};

  ColorPaletteManager() { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // Takes palette `index` modulo the palette count: the background colour of the views from then on.
  void SetPalette(int index);
  int CurrentPalette() const { return current_; }
  Color BackgroundColor() const;

  std::vector<Palette> Palettes;

 private:
  int current_ = 0;
};

}  // namespace lumora
