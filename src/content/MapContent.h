#pragma once

namespace lumora {

class GameObject;

// The maps under the level manager's levels parent: Map0 .. Map4, each a rope system with its rotor, ring
// of twelve slots, money point, decoration and output reel. Built inactive; the level manager wakes them.
void BuildMaps(GameObject& levelsParent);

}  // namespace lumora
