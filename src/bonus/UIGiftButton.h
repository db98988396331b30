#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bonus/GiftSchedule.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace lumora {

class Button;
class GameObject;
class Image;
class ObjectFlow;
class ParticleEffect;
class Text;
class Transform;

// The gift box of the game screen: it shows up after a wait, counts down, turns ready, and when tapped
// bursts open with a gift. The first three gifts are reel designs for the current map, the later ones
// money that grows with each gift. No advertisement is needed.
class UIGiftButton final : public Component {
 public:
  enum class eState { NEVER_STARTED, WAITING, COUNTING, READY, OPENING };
  static constexpr int kReelGifts = GiftSchedule::kReelGifts;
  static constexpr int kMoneyFlowAmount = 15;
  // Where the reel gift flies, laid out on the 1080 x 1920 canvas.
  static const std::vector<Vec3>& ReelPath();

  void Awake() override;
  void OnEnable() override;

  void OnTapButton();

  eState State() const { return state_; }
  static std::string_view StateName(eState state);

  Transform* trnIcon = nullptr;
  Button* btnGift = nullptr;
  Text* TxtTimer = nullptr;
  ParticleEffect* psBrust = nullptr;
  ObjectFlow* moneyFlow = nullptr;
  GameObject* goButton = nullptr;
  Image* imgReel = nullptr;
  std::vector<std::string> sprReels;
  GameObject* reelPath = nullptr;
  int timer = -1;

 private:
  Sequence IEnable();
  Sequence ICountdown();
  Sequence IAfterRealtime(double seconds, std::function<void()> then);
  void RestartCountdown();
  void ShowButton(std::function<void()> then);
  void MakeReady();
  void StopIcon();
  void AfterBurst();
  void ReelGift(int n);
  void MoneyGift(int n);
  // The gift is the player's from the tap: stored, counted and the next box's countdown stored before any
  // of its animation, so a restart neither repeats it nor loses it.
  void Grant(int n);
  void HideButton(std::function<void()> then);
  void StoreTimer();

  eState state_ = eState::NEVER_STARTED;
  int openingGift_ = 0;
};

}  // namespace lumora
