#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/ObserverList.h"

namespace lumora {

class InputReelGroup;
class OutputReelController;

// How the game menu and a map's two halves call back into the map.
class IMenuGameTouchObserver {
 public:
  virtual ~IMenuGameTouchObserver() = default;
  virtual void OnTouchDown(Vec2 touchDownPos) = 0;
  virtual void OnTouchUp() = 0;
  virtual void OnSell() = 0;
};

class IOutputReelController {
 public:
  virtual ~IOutputReelController() = default;
  virtual void OnRollCreated(int rollCount) = 0;
  virtual void OnRollPartCreated() = 0;
  virtual void OnRollSell() = 0;
};

class IInputReelGroup {
 public:
  virtual ~IInputReelGroup() = default;
  virtual void OnMoneyAdd() = 0;
};

// One map: a rotor with its ring of input reels and the output reel beside it. Upgrades, bonuses, offers,
// knitting and menus act on the current map through this component.
class RopeSystemController final : public Component,
                                   public IMenuGameTouchObserver,
                                   public IOutputReelController,
                                   public IInputReelGroup {
 public:
  static constexpr float RotateSpeedMultiplierIncreaseStep = 0.25f;

  // What any map tells the rope map's HUD. A started map takes the touches; a ring rebuilt with reels to
  // merge, money paid and rolls sold change what the upgrades show; a sale flies icons from the rolls'
  // screen point; the sell button is live from the first roll part until the rolls are sold.
  static inline ObserverList<IMenuGameTouchObserver*> onStarted;
  static inline ObserverList<> onMergeAvailable;
  static inline ObserverList<> onMoneyAdded;
  static inline ObserverList<int, Vec3> onRollsSold;
  static inline ObserverList<bool> onRollsSellable;
  // Asked every fixed step in hold mode: a listener sets the flag while a finger is held on the play area.
  static inline ObserverList<bool&> onTouchHeldAsked;

  void FixedUpdate() override;

  // Life cycle, from the level manager.
  void Initialize(int index);
  void StartSystem();

  // Reels and slots; each refreshes and saves when the group reports success.
  void AddNewInputReel(int level);
  // Up to `count` reels, as many as there are free slots, in one write; how many were added.
  int AddNewInputReels(int level, int count);
  void RemoveInputReel(int level);
  void AddReelSlot(int multiplier);
  void RemoveReelSlot();
  // mergedCb(new level, highest ordinary level before the merge) once the animation ends; false when
  // nothing was merged. The merged ring is in the map's file from the start.
  bool MergeInputReel(std::function<void(int, int)> mergedCb);
  // Ends a running merge's animation at once.
  void CompleteMerge();
  void SetReelMeshIndex(int index);
  // Stores a won skin at once; SetReelMeshIndex shows it when its animation ends.
  void StoreReelMeshIndex(int index);

  bool IsMergable() const;
  bool IsReelAddable() const;
  bool IsReelXAddable(int multiplier) const;
  std::vector<const Material*> GetCurrentMaterials() const;
  void GetCurrentMaterials(std::vector<const Material*>& out) const;
  std::vector<int> GetCurrentRopeLevels() const;
  int GetCurrentMaxRopeLevel() const;
  float GetSpeed() const;
  float GetSpeedRegulated() const;

  // Bonuses.
  void ActivateBonusMoney(float multiplier);
  void DeactivateBonusMoney();
  void ActivateBonusSpeed(int multiplier);
  void DeactivateBonusSpeed();
  void ActivateBonusClick(int multiplier);
  void DeactivateBonusClick();

  // Selling.
  void SellRolls(int multiplier);
  void SellRollsWithMultiplier(int multiplier);

  void SpeedClick();
  void ReadFromSave();
  void Refresh();
  // Writes the map's file: its reels and slots, and the unsold rolls.
  void Save();
  // The same, when rolls were wound or sold since the last write: as the game leaves the screen.
  void SaveRollsIfChanged();
  // While held, the writes wait and the release makes one: a grant of several steps is stored whole.
  void HoldSaves(bool hold);

  // Observer handlers.
  void OnTouchDown(Vec2 touchDownPos) override;
  void OnTouchUp() override;
  void OnSell() override;
  void OnRollCreated(int rollCount) override;
  void OnRollPartCreated() override;
  void OnRollSell() override;
  void OnMoneyAdd() override;

  // Read-only views.
  int Index() const { return index_; }
  bool IsInitialized() const { return isInitialized_; }
  float RotateSpeedMultiplier() const { return rotateSpeedMultiplier_; }
  bool IsMerging() const;
  int ReelSlotsActiveCount() const;
  int RopesCount() const;
  int RollCount() const;
  int CurrentRopeType() const;
  Vec3 MoneyPointPosition() const;

  InputReelGroup* MInputReelGroup = nullptr;
  OutputReelController* MOutputReelController = nullptr;
  bool IsEnabled = true;
  bool IsSpeedUpActive = false;
  int SpeedUpMultiplier = 2;
  float LastAutoClickTime = 0.0f;
  bool IsMergedTutorial = false;

 private:
  // Where a world point shows on the screen, for the flying icons of a sale.
  Vec3 ScreenPointOf(const Vec3& world) const;
  static bool IsTouchHeld();

  int index_ = 0;
  bool savesHeld_ = false;
  bool savePending_ = false;
  bool isInitialized_ = false;
  float rotateSpeedMultiplier_ = 0.0f;
};

}  // namespace lumora
