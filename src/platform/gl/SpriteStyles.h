#pragma once

#include <string_view>

#include "engine/Math.h"

namespace lumora {

// The drawn icons a sprite can carry; each is a handful of UI shapes.
enum class SpriteIcon {
  None,
  Coin,
  Rope,
  Lock,
  AddRope,
  Merge,
  Income,
  Ad,
  SoundOn,
  SoundOff,
  VibrationOn,
  VibrationOff,
  Close,
  Settings,
  Ranking,
  Reel,
  Yarn,
  Home,
  Undo,
  Shirt,
  Share,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  Hand,
  Star,
  Speed,
  MoneyBoost,
  AutoClick,
  AutoClickX5,
  SpecialRope,
  AddSlot,
  Spinner,
  Exclamation,
  RopeStack,
  Garment,
  Gift,
};

// How a sprite name looks, since the game ships no pictures: a shape in a colour (the image's colour
// multiplies it, as a tint multiplies a sprite), an optional pressable lip, and an icon.
struct SpriteLook {
  enum class Shape { None, Plain, Rounded, Circle, Pill, Outline };
  Shape shape = Shape::Rounded;
  Color base{1, 1, 1, 1};
  float corner = 0.2f;  // of the shorter side
  bool raised = false;
  SpriteIcon icon = SpriteIcon::None;
  Color iconColor{1, 1, 1, 1};
  float iconScale = 0.62f;  // of the shorter side
  bool bob = false;         // tutorial arrows and hints move to catch the eye
  bool tintsIcon = false;   // the image colour goes to the icon (the picture is the icon)
  bool known = true;
};

SpriteLook LookOf(std::string_view sprite);

}  // namespace lumora
