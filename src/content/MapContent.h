#pragma once

#include <vector>

#include "engine/Math.h"

namespace lumora {

class GameObject;

// The maps under the level manager's levels parent: Map0 .. Map4, each a rope system with its rotor, ring
// of twelve slots, money point, decoration and output reel. Built inactive; the level manager wakes them.
void BuildMaps(GameObject& levelsParent);

// What the map's camera must always show, in world space: the rotor's base and its reels, the output
// reel with its wound rolls, and the two labels on them (the rolls' value above the reel, the income
// below the ring). The decoration that walks round the rotor may leave the picture on narrow screens.
std::vector<Vec3> MapFramePoints();

}  // namespace lumora
