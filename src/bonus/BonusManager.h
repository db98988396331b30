#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bonus/OfferCycle.h"
#include "bonus/SellWindow.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObserverList.h"
#include "persistence/SaveRecords.h"

namespace lumora {

class GameObject;
class RopeSystemController;
class UIBaseBonusFullPopup;

// Decides when the player is offered something and what, and grants the bonuses once their rewarded
// advertisement has been watched: the offer cycle, the bonus-button unlocks, the rate-us prompt, the four
// timed bonuses, add slots, the knitting and rope offers and the multiplied-sell watcher.
class BonusManager final : public Component {
 public:
  static inline BonusManager* Instance = nullptr;

  // Offer kinds: the index into AIOffers, into the record's popupOffer and the codes of PopupOrder.
  enum class eOffer { AUTO_CLICK = 0, X_MONEY = 1, X_SPEED = 2, SPECIAL_ROPE = 3, KNITTING = 4, ROPE = 5 };
  static constexpr int kOfferKinds = 6;
  // The timed bonuses, for the read-only views below.
  enum class eTimed { AUTO_CLICK = 0, X_MONEY = 1, X_SPEED = 2, SPECIAL_ROPE = 3 };
  static constexpr int kTimedKinds = 4;
  // Indices of the game menu's bonus button and countdown lists; 2 belongs to no bonus.
  static constexpr int kUiMoney = 0;
  static constexpr int kUiAutoClick = 1;
  static constexpr int kUiSpeed = 3;
  static constexpr int kUiSpecialRope = 4;
  static constexpr int kUiAddSlot = 5;
  // What the x-money and x-speed bonus buttons grant; their buttons show it.
  static constexpr int kButtonMoneyMultiplier = 3;
  static constexpr int kButtonSpeedMultiplier = 3;
  static constexpr int kButtonSeconds = 30;

  static constexpr double kRetrySeconds = 2.0;
  static constexpr double kRateUsRetrySeconds = 3.0;
  static constexpr double kSellWatchStartSeconds = 4.0;
  static constexpr float kSellWindowSeconds = SellWindow::kSeconds;
  static constexpr int kSellMaxMultiplier = SellWindow::kMaxMultiplier;
  static constexpr int kSellMinMultiplier = SellWindow::kMinMultiplier;
  static constexpr int kScaleSlots = 2;

  // What the bonuses tell the rope map's HUD. Which bonus buttons may show, and the upgrade buttons after
  // the reels or slots changed; the auto-click badge (active, multiplier); a running bonus's countdown by
  // its index into the HUD's lists (started with its seconds, each second left, ended).
  static inline ObserverList<> onBonusButtonsChanged;
  static inline ObserverList<> onReelsChanged;
  static inline ObserverList<bool, int> onAutoClick;
  static inline ObserverList<int, int> onBonusStarted;
  static inline ObserverList<int, int> onBonusSecondsLeft;
  static inline ObserverList<int> onBonusEnded;
  // The multiplied-sell offer: its multiplier, remaining-time fill, colour and visibility. The watcher
  // asks whether the offer shows; with no HUD listening it opens no window.
  static inline ObserverList<int> onSell5xMultiplier;
  static inline ObserverList<float> onSell5xFill;
  static inline ObserverList<Color> onSell5xColor;
  static inline ObserverList<bool> onSell5xShown;
  static inline ObserverList<bool&> onSell5xShownAsked;
  // Whether the HUD has a panel open (the settings) that an offer must not open over.
  static inline ObserverList<bool&> onPanelOpenAsked;

  BonusManager() { Instance = this; }
  void OnDestroy() override;

  void Initialize();
  // Schedules the next offer after `time` seconds unless one is already scheduled (or offers are off).
  void SetNextPopup(float time);
  // Run as the scheduled methods of the same names.
  void ShowButton();
  void ShowPopup();
  void ShowRateUs();
  // The record moved on to the offer to show, or none when no candidate may be offered now.
  std::optional<DataAdsSystem> GetNextOffer(DataAdsSystem adsData, bool isOfferActive);
  void OfferCompleted(bool isTaken);

  GameObject* ShowAutoClickPopup(int multiplier, int time);
  GameObject* ShowXMoneyPopup(int multiplier, int time);
  GameObject* ShowXSpeedPopup(int multiplier, int time);
  GameObject* ShowSpecialRopeAddPopup(int multiplier, int time);
  GameObject* ShowKnittingPopup(int multiplier);
  GameObject* ShowRopePopup(int multiplier);

  // The game screen's bonus buttons and the multiplied sell.
  void OnAutoClick();
  void OnXMoney();
  void OnSpeedUp();
  void OnAddSpecialRope();
  void OnScaleSlot();
  void On5xSell();
  void OnAddNewColorRope() {}

  // Read-only views for the driver and the tests.
  bool IsTimedActive(eTimed kind) const;
  int TimedMultiplier(eTimed kind) const { return timed_[Slot(kind)].multiplier; }
  int TimedSecondsLeft(eTimed kind) const { return timed_[Slot(kind)].secondsLeft; }
  bool IsScaleSlotCoolingDown() const { return scaleSlotReadyAt_ > 0.0; }
  double ScaleSlotCoolDownLeft() const;
  bool IsSellWindowOpen() const { return sellWindowOpen_; }
  // The variant of `kind` at `index`, clamped to the kind's variants.
  std::array<int, 2> Variant(int kind, int index) const;

  bool IsMoney2xCanShow = false;
  bool IsAutoClickCanShow = false;
  bool IsAddNewColorRopeCanShow = false;
  bool IsSpeedUpCanShow = false;
  bool IsAddSpecialRopeCanShow = false;
  bool IsScaleSlotCanShow = false;
  bool IsMoneyXActive = false;
  bool IsAutoClickActive = false;
  bool IsAddNewColorRopeActive = false;
  bool IsSpeedUpActive = false;
  bool IsAddSpecialRopeActive = false;
  int AutoClickMultiplier = 1;
  int X5SellCurrentMultiplier = 2;
  bool X5selled = false;
  int getOfferCounter = 0;
  std::vector<std::string> orders;
  std::vector<std::vector<std::array<int, 2>>> AIOffers = OfferCycle::DefaultVariants();

 private:
  struct TimedState {
    int multiplier = 1;
    int secondsLeft = 0;
    // The seconds in the advertising record: what a restart would resume with.
    int storedSeconds = 0;
  };
  static size_t Slot(eTimed kind) { return static_cast<size_t>(kind); }

  void OnRopeAdd(int totalRopeLevel, int addedRopeLevel);
  void ReadOrders();
  int NextKind(int current) const;
  bool IsSkipped(int kind) const;
  GameObject* OpenOffer(int kind, int first, int second);
  void ClaimOffer(int kind, int first, int second, UIBaseBonusFullPopup* popup);

  void TryAutoClick(std::string_view type, int multiplier, int time, std::function<void()> cbSuccess);
  void TryXMoney(std::string_view type, int multiplier, int time, std::function<void()> cbSuccess);
  void TrySpeedUp(std::string_view type, int multiplier, int time, std::function<void()> cbSuccess);
  void TryAddSpecialRope(std::string_view type, int multiplier, int time, std::function<void()> cbSuccess);
  void TryKnitting(int multiplier, std::function<void()> cbSuccess);
  void TryAddRope(int multiplier, std::function<void()> cbSuccess);
  void TryTimed(eTimed kind, std::string_view type, int multiplier, int time,
                std::function<void()> cbSuccess);
  bool& ActiveFlag(eTimed kind);
  void StartTimed(eTimed kind, int multiplier);
  void EndTimed(eTimed kind, int multiplier);
  void ActivateBonusUI(int uiIndex, int time);
  void DeactivateBonusUI(int uiIndex);
  void SetBonusUIText(int uiIndex, int seconds);
  void BoosterUsed(std::string_view boosterName, std::string_view source);

  Sequence IActivateAutoClick(int multiplier, int time);
  Sequence IActivate2XMoney(int multiplier, int time);
  Sequence ISpeedUp(int multiplier, int time);
  Sequence IAddSpecialRope(int multiplier, int time);
  Sequence ITimedBonus(eTimed kind, int multiplier, int time);
  void StartTimedBonus(eTimed kind, int multiplier, int time);
  Sequence IResumeTimed();
  // Writes the running bonuses to the advertising record when they changed.
  void StoreTimed();
  Sequence IScaleSlotCoolDown(double seconds);
  Sequence ICheckFor5XSell();
  Sequence ISellWindow();
  void SetSellMultiplierText(int multiplier);

  std::array<TimedState, kTimedKinds> timed_{};
  int ropeAddToken_ = 0;
  double scaleSlotReadyAt_ = 0.0;
  bool sellWindowOpen_ = false;
};

}  // namespace lumora
