#pragma once

#include <vector>

#include "engine/Material.h"

namespace lumora {

class GameObject;

// How many looks a spool has: input reels and the output reel share the list.
inline constexpr int kReelSkinCount = 4;

// The rope factory on the managers object, with every rope template: the input reel, the roll, the
// result rope, and a roll part and a rope piece for each of the twelve strand counts.
void AddRopeFactory(GameObject& managers);

// The frame materials of the spool skins, in skin order.
const std::vector<const Material*>& ReelSkinMaterials();

}  // namespace lumora
