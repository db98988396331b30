/*
 * Runs the gift box as a cycle: a stored countdown, a box ready to tap, the grant, and an
 * animation that leads into the next countdown. `timer` holds -1 before the first countdown, 0 for
 * a box waiting to be opened and otherwise the seconds left; enabling the component reads the
 * stored value and resumes from there. A tap grants the gift at once and keeps its number in
 * openingGift_, so the burst, flight and money flow only present it. Both kinds of gift end in
 * RestartCountdown, which begins a new count only when `timer` is 0 or below.
 */
#include "bonus/UIGiftButton.h"

#include <algorithm>

#include "bonus/GiftSchedule.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "frame/TextUtility.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/HapticUtility.h"
#include "presentation/ObjectFlow.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

constexpr std::string_view kReady = "READY!";
constexpr float kPopSeconds = 0.2f;
constexpr double kMoneyFlowDelay = 0.2;
constexpr double kMoneyHideDelay = 1.1;

// The flight was laid out on a 1242 x 2208 screen; the canvas is the same shape, smaller.
constexpr float kPathScale = Canvas::kReferenceWidth / 1242.0f;

// Read afresh from the config at each use; without a config manager the defaults of GiftTimes
// apply.
GiftTimes Times() {
  GiftTimes t;
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return t;
  t.First = config->GiftBoxFirstTime;
  t.Second = config->GiftBoxSecondTime;
  t.Box = config->GiftBoxTimer;
  t.BasePrice = config->BaseGiftPrice;
  t.StepPrice = config->IncrementalGiftPrice;
  // A countdown below 1 would collide with the special values of the stored timer, where 0 means
  // ready and -1 never started.
  if (t.Box < 1) {
    Log::Error("UIGiftButton: GiftBoxTimer " + std::to_string(t.Box) + " is no countdown; using 1 s");
    t.Box = 1;
  }
  return t;
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

const std::vector<Vec3>& UIGiftButton::ReelPath() {
  static const std::vector<Vec3> path = {
      Vec3(570.537f, 2076.121f, 0) * kPathScale, Vec3(839.957f, 1933.486f, 0) * kPathScale,
      Vec3(898.068f, 1574.259f, 0) * kPathScale, Vec3(596.951f, 1310.122f, 0) * kPathScale};
  return path;
}

std::string_view UIGiftButton::StateName(eState state) {
  switch (state) {
    case eState::NEVER_STARTED:
      return "NEVER_STARTED";
    case eState::WAITING:
      return "WAITING";
    case eState::COUNTING:
      return "COUNTING";
    case eState::READY:
      return "READY";
    case eState::OPENING:
      return "OPENING";
  }
  return "NEVER_STARTED";
}

// Everything starts hidden and untappable; ShowButton and ReelGift bring the parts up when their
// stage comes.
void UIGiftButton::Awake() {
  if (TxtTimer) TxtTimer->text.clear();
  if (btnGift) btnGift->interactable = false;
  if (moneyFlow) {
    moneyFlow->MinSpeed = 1.0f;
    moneyFlow->MaxSpeed = 2.0f;
  }
  SetShown(goButton, false);
  if (trnIcon) trnIcon->gameObject().SetActive(false);
  if (imgReel) imgReel->gameObject().SetActive(false);
}

void UIGiftButton::OnEnable() {
  // A gift being opened restarts the countdown itself when its animation ends.
  if (state_ == eState::OPENING) return;
  StartSequence(IEnable());
}

Sequence UIGiftButton::IEnable() {
  // Stored values below -1 are treated as never started. The countdown then waits for the game
  // systems, since its times come from the config.
  timer = std::max(-1, PrefUtility::GetGiftTimer());
  while (!GameManager::Instance || !GameManager::Instance->IsSystemInitialized) co_await NextFrame();
  if (timer == 0) {
    ShowButton([this] { MakeReady(); });
  } else {
    RestartCountdown();
  }
}

void UIGiftButton::StoreTimer() {
  PrefUtility::SetGiftTimer(timer);
}

void UIGiftButton::RestartCountdown() {
  const GiftTimes times = Times();
  // The delay and the state are taken from the old `timer`, before a finished or unstarted one is
  // replaced below. A positive value is left alone, so an interrupted countdown goes on from its
  // remaining seconds.
  const double delay = GiftSchedule::DelayBeforeBox(timer, times);
  state_ = timer == -1 ? eState::NEVER_STARTED : eState::WAITING;
  if (timer <= 0) {
    timer = GiftSchedule::CountdownFrom(timer, times);
    StoreTimer();
  }
  // Hidden with the game screen: the stored countdown resumes when the screen comes back.
  if (!isActiveAndEnabled()) return;
  StartSequence(IAfterRealtime(delay, [this] {
    state_ = eState::COUNTING;
    // The pop-in tween may end after the game screen was hidden; the stored countdown resumes with it.
    ShowButton([this] {
      if (isActiveAndEnabled()) StartSequence(ICountdown());
    });
  }));
}

Sequence UIGiftButton::IAfterRealtime(double seconds, std::function<void()> then) {
  // With no delay `then` runs without waiting even a frame.
  if (seconds > 0.0) co_await WaitRealtime(seconds);
  then();
}

// The ready animation loops endlessly, so it is killed before the reset; otherwise it would
// overwrite the scale and rotation again.
void UIGiftButton::StopIcon() {
  if (!trnIcon) return;
  Tweens::Kill(*trnIcon);
  trnIcon->setLocalScale(Vec3(1.0f));
  trnIcon->setLocalRotation(QuatIdentity());
}

void UIGiftButton::ShowButton(std::function<void()> then) {
  if (TxtTimer) TxtTimer->text = timer == 0 ? std::string(kReady) : TextUtility::SecondToMin(float(timer));
  if (btnGift) btnGift->interactable = false;
  // Without the button or icon there is nothing to animate, but `then` must still run or the cycle
  // would stop here.
  if (!goButton || !trnIcon) {
    then();
    return;
  }
  StopIcon();
  // Both start at zero scale before they are switched on, so neither appears at full size ahead of
  // its pop-in.
  trnIcon->setLocalScale(Vec3(0.0f));
  trnIcon->gameObject().SetActive(true);
  goButton->transform().setLocalScale(Vec3(0.0f));
  goButton->SetActive(true);
  // The button grows first, then the icon; `then` runs after these 0.4 s, before the closing
  // punch, so the countdown or ready state does not wait for it.
  Tweens::Sequence(scene())
      .Append(Tweens::Scale(goButton->transform(), Vec3(1.0f), kPopSeconds).SetEase(Ease::InFlash))
      .Append(Tweens::Scale(*trnIcon, Vec3(1.0f), kPopSeconds).SetEase(Ease::InFlash))
      .AppendCallback(std::move(then))
      .Append(Tweens::PunchScale(*trnIcon, Vec3(0.2f), 0.4f, 10, 1).SetEase(Ease::InFlash))
      .Build()
      .SetLink(gameObject());
}

Sequence UIGiftButton::ICountdown() {
  // Each second is counted from the start, so frame rounding never adds up over five minutes.
  const double start = Time::time();
  for (int step = 1; timer > 0; ++step) {
    // The wait aims at a fixed moment: if the first second ends 0.02 s late, the next wait is 0.98
    // s.
    co_await WaitSeconds(start + step - Time::time());
    --timer;
    if (TxtTimer) TxtTimer->text = TextUtility::SecondToMin(float(timer));
    // Stored every second, so a return to the screen resumes from the last second counted.
    StoreTimer();
  }
  // Leaves the final zero on the label for a frame before "READY!" replaces it.
  co_await NextFrame();
  MakeReady();
}

void UIGiftButton::MakeReady() {
  state_ = eState::READY;
  if (TxtTimer) TxtTimer->text = std::string(kReady);
  if (btnGift) btnGift->interactable = true;
  if (!trnIcon) return;
  // Both tweens loop without end; StopIcon ends them on the tap.
  Tweens::Scale(*trnIcon, Vec3(1.1f), 0.4f).SetEase(Ease::InFlash).SetLoops(-1, LoopType::Yoyo);
  Tweens::ShakeRotation(*trnIcon, 1.0f, Vec3(0, 0, 7), 10, 90, true).SetLoops(-1);
}

void UIGiftButton::OnTapButton() {
  // Only a ready box reacts, and the state changes before anything is paid, so a second tap during
  // the animation grants nothing.
  if (state_ != eState::READY) return;
  state_ = eState::OPENING;
  // Kept because Grant advances the stored count: with 3 boxes opened, gift 3 is paid, 4 is
  // stored, and the animation must still show 3.
  openingGift_ = std::max(0, PrefUtility::GetGift());
  Grant(openingGift_);
  StopIcon();
  if (btnGift) btnGift->interactable = false;
  // The box is no longer waiting to be opened: "READY!" goes with the tap, not when the button shrinks away.
  if (TxtTimer) TxtTimer->text.clear();
  if (!trnIcon) {
    AfterBurst();
    return;
  }
  Transform& icon = *trnIcon;
  Tweens::Sequence(scene())
      .Append(Tweens::Scale(icon, Vec3(0.5f), 0.05f).SetEase(Ease::InFlash))
      .Append(Tweens::Scale(icon, Vec3(1.4f), 0.2f).SetEase(Ease::InFlash))
      .AppendCallback([this] {
        if (psBrust) psBrust->Play();
        if (HapticUtility::Instance) HapticUtility::Instance->Haptic(3, false, false);
      })
      .Append(Tweens::Scale(icon, Vec3(1.3f), 0.05f).SetEase(Ease::InFlash))
      .AppendCallback([this] {
        if (trnIcon) trnIcon->gameObject().SetActive(false);
        AfterBurst();
      })
      .Build()
      .SetLink(gameObject());
}

void UIGiftButton::AfterBurst() {
  const int n = openingGift_;
  if (GiftSchedule::Of(n, Times()).IsReel) {
    ReelGift(n);
  } else {
    MoneyGift(n);
  }
}

// The gift is stored the moment the box is tapped: the burst and the flight only show it. The gift itself
// is written before the count of opened boxes, so a kill between the two never loses it.
void UIGiftButton::Grant(int n) {
  const GiftContent gift = GiftSchedule::Of(n, Times());
  if (gift.IsReel) {
    if (MainLevelManager::Instance && MainLevelManager::Instance->ActiveRopeSystem)
      MainLevelManager::Instance->ActiveRopeSystem->StoreReelMeshIndex(gift.ReelDesign);
  } else {
    const float price = gift.Money;
    if (CoinManager::Instance) CoinManager::Instance->AddCoin(price);
    if (EventManager::Instance) EventManager::Instance->QuilloMoneyEvent("Gift_Box", price);
  }
  PrefUtility::SetGift(n + 1);
  // The stored timer is still 0 from the finished countdown; left so, a restart during the
  // animation would offer the next box at once. The `timer` field stays 0, which makes
  // RestartCountdown begin a new count.
  PrefUtility::SetGiftTimer(Times().Box);
}

void UIGiftButton::ReelGift(int n) {
  // Grant has only stored the design; it is applied to the ropes here, once the flight has ended.
  auto finish = [this, n] {
    if (MainLevelManager::Instance && MainLevelManager::Instance->ActiveRopeSystem)
      MainLevelManager::Instance->ActiveRopeSystem->SetReelMeshIndex(GiftSchedule::Of(n, Times()).ReelDesign);
    RestartCountdown();
  };
  if (!imgReel) {
    SetShown(goButton, false);
    finish();
    return;
  }
  // Pictures are indexed by gift number, not by design; without one the image keeps its previous
  // sprite and the flight still runs.
  if (static_cast<size_t>(n) < sprReels.size()) {
    imgReel->sprite = sprReels[static_cast<size_t>(n)];
  } else {
    Log::Error("UIGiftButton: no picture for reel gift " + std::to_string(n));
  }
  Transform& reel = imgReel->transform();
  // The flight moves the image away, so its place is kept and restored for the next reel gift.
  const Vec3 home = reel.position();
  reel.setLocalScale(Vec3(0.0f));
  reel.setLocalRotation(QuatIdentity());
  imgReel->gameObject().SetActive(true);
  auto flight = Tweens::Sequence(scene());
  // Appended steps put the path at 0.5 to 1.5 s and the last shrink at 1.5 to 1.6 s. Insert takes
  // times from the start: the spin runs from 0.6 to 1.6 s and ends with the shrink, while the
  // button vanishes between 0.7 and 0.9 s.
  flight.Append(Tweens::Scale(reel, Vec3(1.4f), 0.2f).SetEase(Ease::InFlash))
      .Append(Tweens::Scale(reel, Vec3(1.0f), 0.1f).SetEase(Ease::OutFlash))
      .AppendInterval(0.2f)
      .Append(Tweens::Path(reel, ReelPath(), 1.0f))
      .Insert(0.6f, Tweens::LocalRotate(reel, Vec3(0, 0, 800), 1.0f, RotateMode::FastBeyond360))
      .Append(Tweens::Scale(reel, Vec3(0.0f), 0.1f));
  if (goButton)
    flight.Insert(0.7f, Tweens::Scale(goButton->transform(), Vec3(0.0f), kPopSeconds)
                            .SetEase(Ease::InFlash)
                            .OnComplete([this] { SetShown(goButton, false); }));
  flight.Build().SetEase(Ease::InFlash).SetLink(gameObject()).OnComplete([this, home, finish] {
    if (imgReel) {
      imgReel->transform().setPosition(home);
      imgReel->gameObject().SetActive(false);
    }
    finish();
  });
}

void UIGiftButton::MoneyGift(int n) {
  const float price = GiftSchedule::Of(n, Times()).Money;
  // The timer label shows the amount until the button is hidden; the money itself was added in
  // Grant.
  if (TxtTimer) TxtTimer->text = "$" + TextUtility::MoneyToString(price, "0");
  // Delayed calls rather than sequences: they run even if the screen is left meanwhile.
  Tweens::DelayedCall(scene(), static_cast<float>(kMoneyFlowDelay),
                      [this] {
                        if (!moneyFlow) return;
                        const Vec2 at = goButton ? UIRectOf(*goButton).Center() : Vec2(0.0f);
                        moneyFlow->transform().setPosition(Vec3(at, 0.0f));
                        moneyFlow->Amount = kMoneyFlowAmount;
                        moneyFlow->Flow();
                      })
      .SetUnscaled(true)
      .SetLink(gameObject());
  // Counted from the same moment as the flow, not after it: coins start at 0.2 s and the button
  // goes at 1.3 s.
  Tweens::DelayedCall(scene(), static_cast<float>(kMoneyFlowDelay + kMoneyHideDelay),
                      [this] { HideButton([this] { RestartCountdown(); }); })
      .SetUnscaled(true)
      .SetLink(gameObject());
}

void UIGiftButton::HideButton(std::function<void()> then) {
  if (goButton)
    Tweens::Scale(goButton->transform(), Vec3(0.0f), kPopSeconds).SetEase(Ease::InFlash).OnComplete([this] {
      SetShown(goButton, false);
    });
  // Called as the shrink begins, not when it ends, so the delay before the next box already runs
  // meanwhile.
  then();
}

}  // namespace lumora
