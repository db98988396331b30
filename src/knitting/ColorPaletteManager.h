#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

// Each map has its own background colour.
class ColorPaletteManager final : public Component {
 public:
  static inline ColorPaletteManager* Instance = nullptr;

  ColorPaletteManager() { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void SetPalette(int index);
  int CurrentPalette() const { return current_; }
  Color BackgroundColor() const;

  std::vector<Color> Palettes;

 private:
  int current_ = 0;
};

}  // namespace lumora
