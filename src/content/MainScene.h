#pragma once

namespace lumora {

class Scene;

// The game's one scene: managers, the maps under the level manager, the knitting system and the canvas.
// Each reload builds it afresh from here.
void BuildMainScene(Scene& scene);

// How many maps the scene holds.
inline constexpr int kMapCount = 5;

}  // namespace lumora
