#pragma once

#include <vector>

#include "engine/Material.h"
#include "frame/GameConfigManager.h"

namespace lumora {

// The rope levels' looks and the special rope's, as a designer sets them on the configuration.
struct RopeMaterials {
  static const std::vector<RopeReelMaterial>& Levels();
  static const RopeReelMaterial& Special();
  static const Material* DefaultKnitting();
};

}  // namespace lumora
