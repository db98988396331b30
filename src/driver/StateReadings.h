#pragma once

#include <string_view>
#include <vector>

namespace lumora {

class Button;
class GameObject;
class Scene;

// What the driver's state keys report, as values read straight from the game: the driver formats them as
// JSON, and a client in the same process (the balance simulator) reads them without the text in between.

// gameState, mode, map, money, rope, totalRope, addLevel, mergeLevel, incomeLevel, timeScale.
struct GameReading {
  bool inGame = false;    // gameState GAME (else MENU)
  bool knitting = false;  // mode KNITTING (else ROPE)
  int map = 0;
  float money = 0, rope = 0, totalRope = 0;
  int addLevel = 0, mergeLevel = 0, incomeLevel = 0;
  float timeScale = 1;
};
GameReading ReadGame();

// The current map's reels, slots, merge, rotor and rolls.
struct RopeReading {
  std::vector<int> reels;
  int slots = 0, slotsTotal = 0;
  bool isMerging = false;
  float speedMultiplier = 0, speed = 0;
  int rolls = 0;
  float rollsValue = 0;
  int reelSkin = 0;
};
// Fills `out`, reusing its list.
void ReadRope(RopeReading& out);

// One upgrade button of the game menu, in the menu's order.
struct UpgradeReading {
  std::string_view status = "NONE";  // NONE, READY, LOCKED, LOCKED_AD_ENABLED, MAX
  float price = 0;
  int multiplier = 1;
  bool adBadge = false;
};
void ReadUpgrades(std::vector<UpgradeReading>& out);

// The popup on top, if any: its kind and its template's object.
struct PopupReading {
  const GameObject* popup = nullptr;
  std::string_view type;
};
PopupReading ReadPopup();

// The knitting mode (the key "knit" without its list of unlocked garments).
struct KnitReading {
  int item = 0;
  int knitted = 0;
  int size = 0;
  float fill = 0;
  bool isKnitting = false;
  bool open = false;  // the knitting view shows
  float sellPrice = 0;
  int sellMultiplier = 2;
  bool ropeFinished = false;
  bool knittingCamera = false;
};
KnitReading ReadKnit();

// The buttons shown on screen (key "buttons": each with whether it is interactable).
void ReadShownButtons(Scene& scene, std::vector<const Button*>& out);

// The gift box's state name, and whether the multiplied-sell button shows.
std::string_view ReadGiftState(Scene& scene);
bool ReadSell5xShown();

}  // namespace lumora
