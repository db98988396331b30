#pragma once

namespace lumora {

class GameObject;

// Canvas units below the safe area's top: the HUD's top rows (the totals, the side buttons' first row, the
// map button with its progress bar), then a band for the speed-up hint, which thus covers neither the
// map nor a button. The map's camera keeps clear of both.
inline constexpr float kHudTopRows = 430.0f;
inline constexpr float kSpeedUpHintBand = 90.0f;

// The rope map's HUD on the game panel, laid out on the 1080 x 1920 canvas: the touch area behind
// everything, map, menu and bonus buttons at the top and sides, selling above the upgrade bar at the bottom,
// and the owned-ropes panel over it all. Also routes the settings panel's close buttons through the HUD.
// Needs the settings panel already on the canvas and the rope materials on the configuration.
void BuildHud(GameObject& gamePanel, GameObject& canvas);

}  // namespace lumora
