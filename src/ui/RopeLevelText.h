#pragma once

#include <string>

namespace lumora {

// How a rope level reads on the owned-ropes list and the rope offers.
struct RopeLevelText {
  // "Level " and the level counted from 1.
  static std::string Level(int level);
  // "$" and what one reel of the level earns at the current income level, one decimal.
  static std::string Gain(int level);
  // The level's picture; empty without a configuration.
  static std::string Sprite(int level);
};

}  // namespace lumora
