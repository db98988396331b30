#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObserverList.h"
#include "upgrades/MapChainRule.h"

namespace lumora {

class GameObject;
class Text;
class Image;
class ObjectFlow;
class UIUpgradeItem;
class UIMyRopes;
class UIRankings;
class UIBonusStateItem;
class UIBonusButtonItem;
class IMenuGameTouchObserver;
class GameConfigManager;

// The HUD of the rope map: upgrade buttons, map buttons, selling, bonus buttons, the owned-ropes list,
// knitting, ranking and settings buttons, the speed-up hint, and the touch area whose presses go to the
// current map.
class MenuGame final : public Component {
 public:
  static inline MenuGame* Instance = nullptr;

  // Listens to the game from creation, as Instance is set, whatever order the scene builds things in.
  MenuGame();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Initialize();
  void RefreshUpgrades();
  void RefreshBonusUI();

  void SetTouchObserver(IMenuGameTouchObserver* observer) { mTouchObserver = observer; }
  void SellBtnFlow(int rollCount, Vec3 screenPosition);
  void SetTapToSpeedUpVisibility(bool visible);
  void SetBtnFlowVisibility(bool state, bool showArrow);
  void SetBtnFlowState(bool state);
  void SetSell5xButtonVisibility(bool visible);
  bool GetSell5xButtonVisibility() const;
  void SetSell5xFill(float fill);
  void SetSell5xColor(Color color);
  void SetSell5xButtonText(int multiplier);
  void SetSell5XPriceText(float price);
  void SetAutoClickUI(bool active, int multiplier);
  void SetPlayerRank(int rank);
  UIBonusStateItem* GetUIBonusStateItem(int index) const;
  GameObject* GetUIBonusButton(int index) const;

  void OnClick_NextMap();
  void OnClick_PreviousMap();
  void OnClick_Sell();
  void OnClick_Sell5X();
  void OnClick_MyRopes();
  void OnClick_Settings();
  void OnClick_Knitting();
  void OnClick_ExitSettings();
  void OnClick_Ranking();
  void OnDown_Touch(Vec2 position);
  void OnUp_Touch();
  // The app lost focus or went to the background: no finger is held any more.
  void OnApplicationPause();
  // The app is back on screen after a pause.
  void OnApplicationResume();

  GameObject* BtnNewMap = nullptr;
  GameObject* BtnNewMapDeactivate = nullptr;
  GameObject* BtnNewMapBuyable = nullptr;
  GameObject* BtnNewMapBuyed = nullptr;
  GameObject* BtnPreviousMap = nullptr;
  Text* TxtNewMapPrice = nullptr;
  GameObject* ObjNewMapStatus = nullptr;
  Image* ImgNewMapFill = nullptr;
  Text* TxtNewMapFill = nullptr;
  UIRankings* ObjRanking = nullptr;
  GameObject* ObjBtnRanking = nullptr;
  Text* TxtRank = nullptr;
  std::vector<UIUpgradeItem*> UpgradeButtons;
  ObjectFlow* SellMoneyFlow = nullptr;
  ObjectFlow* SellRopeFlow = nullptr;
  GameObject* ObjTapToSpeedUp = nullptr;
  GameObject* ObjHoldToSpeedUp = nullptr;
  GameObject* ObjSellButton = nullptr;
  GameObject* ObjSellButtonDeactive = nullptr;
  GameObject* ObjSell5XButton = nullptr;
  Text* Sell5XButtonText = nullptr;
  Image* Sell5XButtonFrontFill = nullptr;
  Text* Sell5XButtonPrice = nullptr;
  float sell5Xprice = 0.0f;
  int sell5XMultiplier = 1;
  Text* TxtAutoClick = nullptr;
  GameObject* ObjBonusAutoClick = nullptr;
  GameObject* ObjBonusX5AutoClick = nullptr;
  std::vector<UIBonusStateItem*> UIBonusStateItems;
  std::vector<GameObject*> UIBonusButtons;
  UIBonusButtonItem* AddSlotBonus = nullptr;
  GameObject* ObjTutorialArrowAddRope = nullptr;
  GameObject* ObjTutorialArrowMerge = nullptr;
  GameObject* ObjTutorialArrowSell = nullptr;
  GameObject* MyRopesButton = nullptr;
  UIMyRopes* UIMyRopesPanel = nullptr;
  GameObject* ObjSettings = nullptr;
  GameObject* ObjBtnKnitting = nullptr;
  GameObject* ObjBtnKnittingNotify = nullptr;
  Text* TxtBtnKnitNotify = nullptr;
  GameObject* ObjKnitBtnArrow = nullptr;

  IMenuGameTouchObserver* mTouchObserver = nullptr;
  double LastTouchTime = 0.0;
  double LastUpTime = 0.0;
  bool IsTouchDown = false;

  // Sold-roll icons start this share of the screen height above (money) and below (rope) the rolls.
  static constexpr float kFlowShift = 0.04f;
  // Canvas units each map button moves off the middle when both show.
  static constexpr float kMapButtonShift = 200.0f;

 private:
  UIUpgradeItem* UpgradeButton(size_t index) const;
  static MapChainRule::Terms MapTerms(const GameConfigManager& config);
  float NewMapProgress(const MapChainRule::Terms& terms, int mapIndex) const;
  void RefreshMapButtons(const GameConfigManager& config);
  void SetMapButtonsSideBySide(bool sideBySide);
  void RefreshOtherButtons();
  void RefreshKnitBadge();
  void ShowSell5xPrice();
  void PulseSell5xCaption();
  bool SpeedUpHintDue() const;
  static bool TutorialOwnsHint();
  Sequence ISpeedUpHint();
  // What the maps, upgrades, bonuses, knitting, ranking and the guide tell the HUD.
  void Listen();

  std::vector<Subscription> listening_;
};

}  // namespace lumora
