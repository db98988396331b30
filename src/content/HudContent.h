#pragma once

namespace lumora {

class GameObject;

// The rope map's HUD on the game panel, laid out on the 1080 x 1920 canvas: the touch area behind
// everything, map, menu and bonus buttons at the top and sides, selling above the upgrade bar at the bottom,
// and the owned-ropes panel over it all. Also routes the settings panel's close buttons through the HUD.
// Needs the settings panel already on the canvas and the rope materials on the configuration.
void BuildHud(GameObject& gamePanel, GameObject& canvas);

}  // namespace lumora
