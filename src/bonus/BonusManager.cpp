/*
 * Runs the timed side of the game's rewards: popup offers, bonus buttons, bonuses that last some
 * seconds and a sell button with a multiplier. Initialize needs the configuration; it reads the
 * offer order before it sets the first popup. An offer passes from GetNextOffer through OpenOffer
 * to ClaimOffer, whose reward is granted in an advertisement callback, and OfferCompleted then
 * sets the next popup. Buttons and popups of a timed bonus meet in TryTimed, and ITimedBonus
 * counts it down. The active flags keep a kind from running twice, and the saved ads record
 * carries offers, seconds and the sell multiplier to the next run.
 */
#include "bonus/BonusManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bonus/BonusWindow.h"
#include "bonus/FactoryPopup.h"
#include "bonus/OfferCycle.h"
#include "bonus/SellWindow.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/MenuKnitting.h"
#include "knitting/UIMyDress.h"
#include "knitting/UIMyDressElement.h"
#include "meta/TutorialManager.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "presentation/HapticUtility.h"
#include "presentation/InGameAudioManager.h"
#include "rope/RopeSystemController.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

// Schedule, IsScheduled and CancelSchedule find a timer by these names, so they must stay
// distinct.
constexpr std::string_view kShowButton = "ShowButton";
constexpr std::string_view kShowPopup = "ShowPopup";
constexpr std::string_view kShowRateUs = "ShowRateUs";
// Six entries, since ReadOrders turns down a list of five or fewer, and this one is what it falls
// back to.
constexpr const char* kDefaultOrder[] = {"0", "1", "2", "3", "4", "5"};
constexpr float kDefaultButtonPeriod = 30.0f;

// The sell button opens white; in a countdown, step 3 turns it orange, step 2 red and other steps
// yellow.
const Color kSellWhite{1, 1, 1, 1};
const Color kSellYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const Color kSellOrange{1, 144.0f / 255.0f, 0, 1};
const Color kSellRed{1, 0, 0, 1};

// What sets one timed kind apart outside the map: the placement that marks a press of its button,
// its name in logs and events, and the index its UI events carry.
struct TimedInfo {
  std::string_view buttonPlacement;
  std::string_view boosterName;
  int uiIndex;
};

// By BonusManager::eTimed.
constexpr TimedInfo kTimed[] = {
    {EventManager::RW_Bonus_AutoClick_Button, "auto_click", BonusManager::kUiAutoClick},
    {EventManager::RW_Bonus_XMoney_Button, "xmoney", BonusManager::kUiMoney},
    {EventManager::RW_Bonus_XSpeed_Button, "xspeed", BonusManager::kUiSpeed},
    {EventManager::RW_Bonus_SpecialRope_Button, "special_rope", BonusManager::kUiSpecialRope}};

// The enum value is the index, so the rows of kTimed must keep the order of eTimed, and a value
// from a file has to be range-checked before it is cast and brought here.
const TimedInfo& Info(BonusManager::eTimed kind) {
  return kTimed[static_cast<size_t>(kind)];
}

// Can be null. Initialize gives up in that case before it reaches ReadOrders, which uses the
// result without asking again.
const GameConfigManager* Config() {
  return GameConfigManager::Instance;
}

// Null when there is no level manager or no map in play. Sequences ask again after a wait instead
// of keeping the pointer, because the map in play can change while they are suspended.
RopeSystemController* ActiveMap() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
}

void RefreshBonusButtons() {
  BonusManager::onBonusButtonsChanged.Raise();
}

// After the reels or slots changed: the upgrade buttons and the bonus buttons both depend on them.
void RefreshMenu() {
  BonusManager::onReelsChanged.Raise();
}

// A HUD listens to the multiplied-sell offer.
bool SellOfferShownAnywhere() {
  return !BonusManager::onSell5xShownAsked.Empty();
}

// The listeners answer by writing to the argument, so with nobody listening the answer stays
// false.
bool Sell5xShown() {
  bool shown = false;
  BonusManager::onSell5xShownAsked.Raise(shown);
  return shown;
}

bool TutorialRunning() {
  return TutorialManager::Instance && TutorialManager::Instance->IsTutorialActive;
}

bool Escalating() {
  return Config() && Config()->IsAIEnabled;
}

// Without a level manager the answer is yes, so popups are not held back by its absence.
bool InRopeMode() {
  return !MainLevelManager::Instance ||
         MainLevelManager::Instance->ActiveSystem() == MainLevelManager::eSystem::ROPE;
}

// Guards the kind before it is used as an index into AIOffers.
bool IsKind(int code) {
  return code >= 0 && code < BonusManager::kOfferKinds;
}

using OfferCycle::KindOf;
using OfferCycle::ParseCode;

// Starts an advertisement and hands over what to grant for it. Without an advertising manager the
// reward is dropped and nothing is granted. The reward may run long after the press, so callbacks
// look up the map and check the flags again instead of relying on what was true when asked.
void Rewarded(std::string_view placement, std::function<void()> reward) {
  if (!AdvertisingManager::Instance) {
    Log::Error("BonusManager: no advertising manager; " + std::string(placement) + " not asked for");
    return;
  }
  AdvertisingManager::Instance->ShowRewarded(placement, std::move(reward));
}

}  // namespace

void BonusManager::OnDestroy() {
  // The subscribed callback captures this, so it has to be removed before the object goes. Zero
  // stands for not subscribed.
  if (ropeAddToken_ != 0 && UpgradeManager::Instance)
    UpgradeManager::Instance->remove_onRopeAdd(ropeAddToken_);
  ropeAddToken_ = 0;
  // A second manager being destroyed must not clear the pointer to the one in use.
  if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- start-up

void BonusManager::Initialize() {
  const GameConfigManager* config = Config();
  if (!config) {
    Log::Error("BonusManager: no configuration; no offers this run");
    return;
  }
  // The token test keeps a repeated Initialize from subscribing twice.
  if (UpgradeManager::Instance && ropeAddToken_ == 0)
    ropeAddToken_ =
        UpgradeManager::Instance->add_onRopeAdd([this](int total, int added) { OnRopeAdd(total, added); });
  StartSequence(ICheckFor5XSell());
  if (!PrefUtility::IsRateUsAsked())
    Schedule(kShowRateUs, config->RateUsPopupAsTime, [this] { ShowRateUs(); });
  RefreshBonusButtons();

  const bool firstPlay = (GameManager::Instance && GameManager::Instance->IsFirstGame) || TutorialRunning();
  if (firstPlay) {
    if (!IsScheduled(kShowButton)) {
      float period = config->BonusButtonPeriod;
      // Written as a negation so that NaN, which fails each comparison, is turned down along with
      // zero and negative periods.
      if (!(period > 0.0f)) {
        Log::Error("BonusManager: BonusButtonPeriod " + std::to_string(period) + " is not a period; using " +
                   std::to_string(kDefaultButtonPeriod));
        period = kDefaultButtonPeriod;
      }
      // On a first play the buttons come one at a time, one per period; a returning player gets
      // the five at once in the other branch.
      ScheduleRepeating(kShowButton, period, period, [this] { ShowButton(); });
    }
  } else {
    IsScaleSlotCanShow = IsSpeedUpCanShow = IsAddSpecialRopeCanShow = IsMoney2xCanShow = IsAutoClickCanShow =
        true;
    RefreshBonusButtons();
  }
  // The order must be in place before a popup can fire, because GetNextOffer searches it.
  ReadOrders();
  SetNextPopup(config->PopUpTimeFirst);
  StartSequence(IResumeTimed());
}

// A bonus running when the game was left carries on with the seconds it had: its advertisement was
// watched. It waits for the map to be seated, since the special rope adds its reels to it.
Sequence BonusManager::IResumeTimed() {
  // Copied before the wait: StoreTimed rebuilds the stored list from timed_ alone, so a bonus
  // started meanwhile would wipe out those still waiting to resume.
  const std::vector<DataTimedBonus> running = SaveSystem::ReadAdsSystem().timedBonuses;
  if (running.empty()) co_return;
  while (!GameManager::Instance || !GameManager::Instance->IsSystemInitialized || !ActiveMap())
    co_await NextFrame();
  for (const DataTimedBonus& bonus : running) {
    // Checked before the cast, as the kind becomes an index into kTimed and timed_. A kind equal
    // to kTimedKinds is already one too many.
    if (bonus.kind < 0 || bonus.kind >= kTimedKinds || bonus.secondsLeft <= 0 || bonus.multiplier < 1) {
      Log::Error("BonusManager: stored bonus " + std::to_string(bonus.kind) + " x" +
                 std::to_string(bonus.multiplier) + " for " + std::to_string(bonus.secondsLeft) +
                 " s is not a bonus; dropped");
      continue;
    }
    const auto kind = static_cast<eTimed>(bonus.kind);
    // A kind listed twice, or started by the player during the wait, keeps the bonus that is
    // already running.
    if (ActiveFlag(kind)) continue;
    Log::Info("BonusManager: " + std::string(Info(kind).boosterName) + " resumes with " +
              std::to_string(bonus.secondsLeft) + " s left");
    StartTimedBonus(kind, bonus.multiplier, bonus.secondsLeft);
  }
  // Whatever was dropped above is not carried on.
  StoreTimed();
}

// Rebuilds the stored list from timed_, so a kind with no seconds left drops out by itself. The
// record is read afresh to keep its other fields as they are, and it is written only when the list
// differs, since this runs at each second of a bonus.
void BonusManager::StoreTimed() {
  DataAdsSystem record = SaveSystem::ReadAdsSystem();
  std::vector<DataTimedBonus> running;
  for (int k = 0; k < kTimedKinds; ++k) {
    const TimedState& state = timed_[static_cast<size_t>(k)];
    if (state.storedSeconds > 0) running.push_back({k, state.multiplier, state.storedSeconds});
  }
  if (record.timedBonuses == running) return;
  record.timedBonuses = std::move(running);
  SaveSystem::SaveAdsSystem(record);
}

// Splits PopupOrder at its commas and keeps empty pieces, so "3,,1" gives three entries with an
// empty one in the middle. A list that is too short or has a bad start is replaced as a whole, not
// patched.
void BonusManager::ReadOrders() {
  orders.clear();
  const std::string& text = Config()->PopupOrder;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // The last piece has no comma after it and runs to the end of the text; an empty text
    // therefore gives one empty entry, which the length test below turns down.
    orders.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // "0,1,2,3,4" has five entries and is replaced by the default; six is the least that is kept.
  const bool tooShort = orders.size() <= 5;
  // The search starts from the first entry whenever it finds no match: it must name a kind.
  const bool badStart = !tooShort && !KindOf(orders.front());
  if (badStart) Log::Error("BonusManager: PopupOrder \"" + text + "\" does not start with an offer kind");
  if (tooShort || badStart) orders.assign(std::begin(kDefaultOrder), std::end(kDefaultOrder));
  for (const std::string& entry : orders)
    if (!KindOf(entry) && ParseCode(entry) != -1)
      Log::Error("BonusManager: PopupOrder entry \"" + entry +
                 "\" names no offer; it leads back to the first");
}

void BonusManager::OnRopeAdd(int totalRopeLevel, int) {
  Log::Info("Rope added with upgradeManger, totalRopeLevel:" + std::to_string(totalRopeLevel));
}

// ---------------------------------------------------------------- offer cycle

void BonusManager::SetNextPopup(float time) {
  const GameConfigManager* config = Config();
  // At most one popup is pending: a call made while one is scheduled changes nothing, and the
  // earlier time stands.
  if (!config || !config->ShowPopup || IsScheduled(kShowPopup)) return;
  // A time that is NaN or infinite becomes zero, so the popup is due at once instead of at a
  // moment that never comes.
  Schedule(kShowPopup, std::isfinite(time) ? time : 0.0, [this] { ShowPopup(); });
}

// Turns on the first button in the list that is still off, one per run, and a run that finds none
// off cancels the timer. With a period of 30 s, reels on the map and five flags that start off and
// stay on once set, the buttons come at 30, 60, 90, 120 and 150 s, and the run at 180 s cancels.
// With no reels on the map a run does nothing and the timer goes on.
void BonusManager::ShowButton() {
  const RopeSystemController* map = ActiveMap();
  if (!map || map->RopesCount() == 0) return;
  for (bool* flag : {&IsAutoClickCanShow, &IsMoney2xCanShow, &IsSpeedUpCanShow, &IsAddSpecialRopeCanShow,
                     &IsScaleSlotCanShow}) {
    if (*flag) continue;
    *flag = true;
    RefreshBonusButtons();
    return;
  }
  CancelSchedule(kShowButton);
  RefreshBonusButtons();
}

// Shows the next offer, or tries again after kRetrySeconds when the screen is wrong, a panel is
// open, no offer fits or the popup fails to open. The timer fires once, so a path that gives up
// has to set the next try itself.
void BonusManager::ShowPopup() {
  if (!InRopeMode()) {
    SetNextPopup(static_cast<float>(kRetrySeconds));
    return;
  }
  if (FactoryPopup::Instance && FactoryPopup::Instance->IsPopUpActive()) return;
  // An offer over the open settings would take the tap meant for their CLOSE: it waits until they close.
  bool panelOpen = false;
  onPanelOpenAsked.Raise(panelOpen);
  if (panelOpen) {
    SetNextPopup(static_cast<float>(kRetrySeconds));
    return;
  }
  // The count of examined entries belongs to one search, so it starts from zero here; GetNextOffer
  // passes it on and writes the new count back.
  getOfferCounter = 0;
  const std::optional<DataAdsSystem> offer = GetNextOffer(SaveSystem::ReadAdsSystem(), false);
  if (!offer) {
    SetNextPopup(static_cast<float>(kRetrySeconds));
    return;
  }
  // Saved before the popup opens, so the choice is on record even if opening fails or the game is
  // left with the offer on screen.
  SaveSystem::SaveAdsSystem(*offer);
  const int kind = offer->popup;
  const auto variant = Variant(kind, offer->popupOffer[static_cast<size_t>(kind)]);
  int first = variant[0];
  // With holding enabled, the auto-click offer goes out with a multiplier of 1, whatever its
  // variant says; its duration is kept.
  if (kind == static_cast<int>(eOffer::AUTO_CLICK) && Config()->IsHoldEnable) first = 1;
  // Without a popup no close or claim will come to set the next one, so the retry has to be set
  // here.
  if (!OpenOffer(kind, first, variant[1])) {
    Log::Error("BonusManager: offer " + std::to_string(kind) + " could not open; trying again");
    SetNextPopup(static_cast<float>(kRetrySeconds));
  }
}

// Gathers the state of the game into plain flags and leaves the choice to OfferCycle::Next, which
// gets what it needs through its arguments. An empty result means no offer can be shown now.
std::optional<DataAdsSystem> BonusManager::GetNextOffer(DataAdsSystem adsData, bool isOfferActive) {
  OfferFlags flags;
  flags.Escalation = Escalating();
  for (int kind = 0; kind < kOfferKinds; ++kind) flags.Skipped[static_cast<size_t>(kind)] = IsSkipped(kind);
  const RopeSystemController* map = ActiveMap();
  // One answer per variant, in the order of AIOffers, so that the search can match them by index.
  for (const auto& variant : AIOffers[static_cast<size_t>(eOffer::SPECIAL_ROPE)])
    flags.SpecialRopeFits.push_back(map && map->IsReelXAddable(variant[0]));
  OfferSearch search =
      OfferCycle::Next(std::move(adsData), orders, flags, AIOffers, getOfferCounter, isOfferActive);
  getOfferCounter = search.Examined;
  return std::move(search.Offer);
}

int BonusManager::NextKind(int current) const {
  return OfferCycle::NextKind(current, orders);
}

// True when the kind would be of no use now: its bonus is already running, the map has no room for
// a reel, or knitting has too little to offer.
bool BonusManager::IsSkipped(int kind) const {
  const RopeSystemController* map = ActiveMap();
  switch (static_cast<eOffer>(kind)) {
    case eOffer::AUTO_CLICK:
      return IsAutoClickActive;
    case eOffer::X_MONEY:
      return IsMoneyXActive;
    case eOffer::X_SPEED:
      return IsSpeedUpActive;
    case eOffer::SPECIAL_ROPE:
      return IsAddSpecialRopeActive || !map || !map->IsReelAddable();
    case eOffer::KNITTING: {
      // Knitting switched off has no screen to send the player to.
      if (!Config()->IsKnitEnabled) return true;
      const MenuKnitting* knitting = MenuKnitting::Instance;
      // The knitting offer needs at least three garments still locked; with two left it is
      // skipped.
      if (!knitting || !knitting->UIMyDress || knitting->UIMyDress->LockedCount() < 3) return true;
      return !CoinManager::Instance || CoinManager::Instance->Rope == 0.0f;
    }
    case eOffer::ROPE:
      return !map || !map->IsReelAddable();
  }
  // Reached by a code that is none of the kinds, which is skipped.
  return true;
}

// Gives the two numbers of an offer. The index comes from the saved record, so it is clamped: with
// three variants, 7 gives the last and -1 the first. An unknown kind or an empty list gives two
// zeros.
std::array<int, 2> BonusManager::Variant(int kind, int index) const {
  if (!IsKind(kind) || AIOffers[static_cast<size_t>(kind)].empty()) return {0, 0};
  const auto& variants = AIOffers[static_cast<size_t>(kind)];
  const int last = static_cast<int>(variants.size()) - 1;
  auto variant = variants[static_cast<size_t>(std::clamp(index, 0, last))];
  if (kind == static_cast<int>(eOffer::ROPE) && Config()) {
    // Above the highest ordinary level a level would wrap to a cheap one or hit the special rope.
    const int top = Config()->RopeReelMaterialsCount() - 1;
    // With ten materials the top level is 9, so a 12 becomes 9. The inner max keeps the upper
    // bound from falling below the lower one when there are no materials, which std::clamp does
    // not allow.
    variant[0] = std::clamp(variant[0], 0, std::max(top, 0));
  }
  return variant;
}

// Records the player's answer and starts the wait for the next popup, so PopupPeriod is counted
// from the answer and not from the opening.
void BonusManager::OfferCompleted(bool isTaken) {
  DataAdsSystem record = SaveSystem::ReadAdsSystem();
  record.isTakenPopupOffer = isTaken;
  if (isTaken) ++record.takenPopupOfferCounter;
  SaveSystem::SaveAdsSystem(record);
  if (Config()) SetNextPopup(Config()->PopupPeriod);
}

// This and the five methods below open an offer directly, without the search and without saving a
// choice first. Its answer still goes through OfferCompleted. Knitting and rope have no duration
// and pass 0 for it.
GameObject* BonusManager::ShowAutoClickPopup(int multiplier, int time) {
  return OpenOffer(static_cast<int>(eOffer::AUTO_CLICK), multiplier, time);
}
GameObject* BonusManager::ShowXMoneyPopup(int multiplier, int time) {
  return OpenOffer(static_cast<int>(eOffer::X_MONEY), multiplier, time);
}
GameObject* BonusManager::ShowXSpeedPopup(int multiplier, int time) {
  return OpenOffer(static_cast<int>(eOffer::X_SPEED), multiplier, time);
}
GameObject* BonusManager::ShowSpecialRopeAddPopup(int multiplier, int time) {
  return OpenOffer(static_cast<int>(eOffer::SPECIAL_ROPE), multiplier, time);
}
GameObject* BonusManager::ShowKnittingPopup(int multiplier) {
  return OpenOffer(static_cast<int>(eOffer::KNITTING), multiplier, 0);
}
GameObject* BonusManager::ShowRopePopup(int multiplier) {
  return OpenOffer(static_cast<int>(eOffer::ROPE), multiplier, 0);
}

// Opens the popup of one kind and ties its two outcomes to this manager. The claim captures the
// same numbers the popup is given, so the player receives what was shown. Null means that there is
// no factory, the kind is unknown or the factory opened nothing.
GameObject* BonusManager::OpenOffer(int kind, int first, int second) {
  FactoryPopup* factory = FactoryPopup::Instance;
  if (!factory) {
    Log::Error("BonusManager: no popup factory");
    return nullptr;
  }
  PopupCloseCallback close = [this] { OfferCompleted(false); };
  PopupClaimCallback claim = [this, kind, first, second](UIBaseBonusFullPopup* popup) {
    ClaimOffer(kind, first, second, popup);
  };
  switch (static_cast<eOffer>(kind)) {
    case eOffer::AUTO_CLICK:
      return factory->AutoClickPopup(std::move(claim), std::move(close), first, second);
    case eOffer::X_MONEY:
      return factory->XMoneyPopup(std::move(claim), std::move(close), first, second);
    case eOffer::X_SPEED:
      return factory->XSpeedPopup(std::move(claim), std::move(close), first, second);
    case eOffer::SPECIAL_ROPE:
      return factory->SpecialRopeAddPopup(std::move(claim), std::move(close), first, second);
    case eOffer::KNITTING:
      return factory->KnittingPopup(std::move(claim), std::move(close), first);
    case eOffer::ROPE:
      return factory->RopePopup(std::move(claim), std::move(close), first);
  }
  return nullptr;
}

void BonusManager::ClaimOffer(int kind, int first, int second, UIBaseBonusFullPopup* popup) {
  // The popup is held as a bare pointer and may be gone when the reward arrives; the weak pointer
  // tells whether it can still be used. The bonus itself is granted either way, as this callback
  // runs after it.
  std::weak_ptr<void> alive = popup ? popup->Lifetime() : std::weak_ptr<void>();
  // A popup closed before the reward arrived has already answered the offer.
  auto success = [this, popup, alive] {
    if (!popup || alive.expired()) return;
    OfferCompleted(true);
    popup->SelfDestroy();
  };
  switch (static_cast<eOffer>(kind)) {
    case eOffer::AUTO_CLICK:
      return TryAutoClick(EventManager::RW_Bonus_AutoClick_Popup, first, second, std::move(success));
    case eOffer::X_MONEY:
      return TryXMoney(EventManager::RW_Bonus_XMoney_Popup, first, second, std::move(success));
    case eOffer::X_SPEED:
      return TrySpeedUp(EventManager::RW_Bonus_XSpeed_Popup, first, second, std::move(success));
    case eOffer::SPECIAL_ROPE:
      return TryAddSpecialRope(EventManager::RW_Bonus_SpecialRope_Popup, first, second, std::move(success));
    case eOffer::KNITTING:
      return TryKnitting(first, std::move(success));
    case eOffer::ROPE:
      return TryAddRope(first, std::move(success));
  }
}

// Waits for reels on the map and a screen free of popups, and sets itself again after
// kRateUsRetrySeconds until both hold.
void BonusManager::ShowRateUs() {
  const RopeSystemController* map = ActiveMap();
  const bool popupOpen = FactoryPopup::Instance && FactoryPopup::Instance->IsPopUpActive();
  if (!map || map->RopesCount() == 0 || popupOpen || !FactoryPopup::Instance) {
    Schedule(kShowRateUs, kRateUsRetrySeconds, [this] { ShowRateUs(); });
    return;
  }
  if (!FactoryPopup::Instance->RateUs()) return;
  // Marked once the popup has opened. If it did not, the mark stays unset and the next Initialize
  // schedules the question again.
  PrefUtility::SetRateUsAsked(true);
}

// ---------------------------------------------------------------- bonus buttons

void BonusManager::OnAutoClick() {
  // The button methods pass no callback, because there is no popup to close and no offer to
  // answer.
  TryAutoClick(EventManager::RW_Bonus_AutoClick_Button, 1, kButtonSeconds, nullptr);
}
void BonusManager::OnXMoney() {
  TryXMoney(EventManager::RW_Bonus_XMoney_Button, kButtonMoneyMultiplier, kButtonSeconds, nullptr);
}
void BonusManager::OnSpeedUp() {
  TrySpeedUp(EventManager::RW_Bonus_XSpeed_Button, kButtonSpeedMultiplier, kButtonSeconds, nullptr);
}
void BonusManager::OnAddSpecialRope() {
  TryAddSpecialRope(EventManager::RW_Bonus_SpecialRope_Button, 1, kButtonSeconds, nullptr);
}

void BonusManager::OnScaleSlot() {
  Rewarded(EventManager::RW_Bonus_ScaleSlot, [this] {
    // Cleared inside the reward, so the button stays available when the advertisement is not
    // watched to its reward.
    IsScaleSlotCanShow = false;
    RefreshBonusButtons();
    if (RopeSystemController* map = ActiveMap()) map->AddReelSlot(kScaleSlots);
    RefreshMenu();
    // The max turns a negative timer into 0, and the finite test below does the same for an
    // infinite one, so the wait always ends.
    const double coolDown = Config() ? std::max(0.0f, Config()->SlotButtonTimer) : 0.0;
    StartSequence(IScaleSlotCoolDown(std::isfinite(coolDown) ? coolDown : 0.0));
    BoosterUsed("scale", "button");
  });
}

Sequence BonusManager::IScaleSlotCoolDown(double seconds) {
  // Kept on the unscaled clock to match WaitRealtime, so the time shown as left agrees with the
  // wait whatever the time scale is.
  scaleSlotReadyAt_ = Time::unscaledTime() + seconds;
  co_await WaitRealtime(seconds);
  scaleSlotReadyAt_ = 0.0;
  IsScaleSlotCanShow = true;
}

// Zero in scaleSlotReadyAt_ means that no cool-down runs. Ready at 120 and asked at 90.5, it
// answers 29.5; the max hides a moment already past before the sequence has resumed.
double BonusManager::ScaleSlotCoolDownLeft() const {
  return scaleSlotReadyAt_ > 0.0 ? std::max(0.0, scaleSlotReadyAt_ - Time::unscaledTime()) : 0.0;
}

// ---------------------------------------------------------------- timed bonuses

void BonusManager::TryAutoClick(std::string_view type, int multiplier, int time, std::function<void()> cb) {
  TryTimed(eTimed::AUTO_CLICK, type, multiplier, time, std::move(cb));
}
void BonusManager::TryXMoney(std::string_view type, int multiplier, int time, std::function<void()> cb) {
  TryTimed(eTimed::X_MONEY, type, multiplier, time, std::move(cb));
}
void BonusManager::TrySpeedUp(std::string_view type, int multiplier, int time, std::function<void()> cb) {
  TryTimed(eTimed::X_SPEED, type, multiplier, time, std::move(cb));
}
void BonusManager::TryAddSpecialRope(std::string_view type, int multiplier, int time,
                                     std::function<void()> cb) {
  TryTimed(eTimed::SPECIAL_ROPE, type, multiplier, time, std::move(cb));
}

// The one mapping from kind to flag, returned by reference so that it serves for reading and
// writing. The special rope leaves the switch to reach the last return, so there is a result on
// each path.
bool& BonusManager::ActiveFlag(eTimed kind) {
  switch (kind) {
    case eTimed::AUTO_CLICK:
      return IsAutoClickActive;
    case eTimed::X_MONEY:
      return IsMoneyXActive;
    case eTimed::X_SPEED:
      return IsSpeedUpActive;
    case eTimed::SPECIAL_ROPE:
      break;
  }
  return IsAddSpecialRopeActive;
}

bool BonusManager::IsTimedActive(eTimed kind) const {
  // The flags are read through the one mapping the bonus flows write through.
  return const_cast<BonusManager*>(this)->ActiveFlag(kind);
}

void BonusManager::TryTimed(eTimed kind, std::string_view type, int multiplier, int time,
                            std::function<void()> cbSuccess) {
  // Asked before the advertisement, so the player does not watch one for a bonus that is already
  // running.
  if (ActiveFlag(kind)) return;
  // Settled now, so that the callback carries a bool and not a view of text that might be gone
  // when the reward arrives.
  const bool fromButton = type == Info(kind).buttonPlacement;
  Rewarded(type, [this, kind, multiplier, time, fromButton, cb = std::move(cbSuccess)] {
    // Two rewards of one kind must not run two countdowns over one flag.
    if (ActiveFlag(kind)) {
      Log::Info("BonusManager: " + std::string(Info(kind).boosterName) + " already running; reward dropped");
      return;
    }
    StartTimedBonus(kind, multiplier, time);
    if (cb) cb();
    BoosterUsed(Info(kind).boosterName, fromButton ? "button" : "popup");
  });
}

// Does not check whether the kind is running; its callers do so first. The flag is set before the
// sequence starts, so a second reward arriving right after this one already finds it taken.
void BonusManager::StartTimedBonus(eTimed kind, int multiplier, int time) {
  ActiveFlag(kind) = true;
  if (kind == eTimed::AUTO_CLICK) AutoClickMultiplier = multiplier;
  switch (kind) {
    case eTimed::AUTO_CLICK:
      StartSequence(IActivateAutoClick(multiplier, time));
      break;
    case eTimed::X_MONEY:
      StartSequence(IActivate2XMoney(multiplier, time));
      break;
    case eTimed::X_SPEED:
      StartSequence(ISpeedUp(multiplier, time));
      break;
    case eTimed::SPECIAL_ROPE:
      StartSequence(IAddSpecialRope(multiplier, time));
      break;
  }
}

Sequence BonusManager::IActivateAutoClick(int multiplier, int time) {
  co_await ITimedBonus(eTimed::AUTO_CLICK, multiplier, time);
}
Sequence BonusManager::IActivate2XMoney(int multiplier, int time) {
  co_await ITimedBonus(eTimed::X_MONEY, multiplier, time);
}
Sequence BonusManager::ISpeedUp(int multiplier, int time) {
  co_await ITimedBonus(eTimed::X_SPEED, multiplier, time);
}
Sequence BonusManager::IAddSpecialRope(int multiplier, int time) {
  co_await ITimedBonus(eTimed::SPECIAL_ROPE, multiplier, time);
}

// The life of one timed bonus: show it, apply it, count and store the seconds, undo it, clear the
// record. The four sequences above differ only in the kind they pass, and the flag set by
// StartTimedBonus ensures that one run at a time uses the kind's entry in timed_.
Sequence BonusManager::ITimedBonus(eTimed kind, int multiplier, int time) {
  const int uiIndex = Info(kind).uiIndex;
  TimedState& state = timed_[Slot(kind)];
  state.multiplier = multiplier;
  state.secondsLeft = time;
  ActivateBonusUI(uiIndex, time);
  StartTimed(kind, multiplier);
  // Each second is counted from the start, so frame rounding never adds up over a long bonus.
  const double start = Time::time();
  for (int step = 0; step < BonusWindow::Length(time); ++step) {
    // What is left of the bonus from this second on, stored as it begins.
    state.storedSeconds = time - step;
    StoreTimed();
    state.secondsLeft = BonusWindow::Shown(time, step);
    SetBonusUIText(uiIndex, state.secondsLeft);
    // Waits for what remains until the next whole second after the start. If a frame resumes at
    // 1.02 s, the next wait is 0.98 s and not a full second.
    co_await WaitSeconds(start + step + 1 - Time::time());
  }
  EndTimed(kind, multiplier);
  // Reset before the store, because StoreTimed writes what timed_ holds; the other way round, the
  // finished bonus would stay in the record with its last second and resume at the next start.
  state = TimedState{};
  StoreTimed();
  DeactivateBonusUI(uiIndex);
}

void BonusManager::StartTimed(eTimed kind, int multiplier) {
  RopeSystemController* map = ActiveMap();
  switch (kind) {
    case eTimed::AUTO_CLICK:
      onAutoClick.Raise(true, multiplier);
      if (map) map->ActivateBonusClick(multiplier);
      return;
    case eTimed::X_MONEY:
      if (map) map->ActivateBonusMoney(static_cast<float>(multiplier));
      return;
    case eTimed::X_SPEED:
      if (map) map->ActivateBonusSpeed(multiplier);
      return;
    case eTimed::SPECIAL_ROPE:
      if (!map || !Config()) return;
      // For this kind the multiplier is a number of reels: 2 adds two, and EndTimed takes them
      // away with two calls.
      map->AddNewInputReels(Config()->SpecialRopeLevel(), multiplier);
      RefreshMenu();
      return;
  }
}

// Undoes StartTimed on whatever map is in play now, with the same multiplier. The flags are
// cleared before the events are raised, so listeners already see the bonus as over.
void BonusManager::EndTimed(eTimed kind, int multiplier) {
  RopeSystemController* map = ActiveMap();
  switch (kind) {
    case eTimed::AUTO_CLICK:
      IsAutoClickActive = false;
      AutoClickMultiplier = 1;
      onAutoClick.Raise(false, multiplier);
      if (map) map->DeactivateBonusClick();
      return;
    case eTimed::X_MONEY:
      IsMoneyXActive = false;
      if (map) map->DeactivateBonusMoney();
      return;
    case eTimed::X_SPEED:
      IsSpeedUpActive = false;
      if (map) map->DeactivateBonusSpeed();
      return;
    case eTimed::SPECIAL_ROPE:
      // RemoveInputReel is called once per reel that was added, so the multiplier must be the one
      // StartTimed received.
      if (map && Config())
        for (int i = 0; i < multiplier; ++i) map->RemoveInputReel(Config()->SpecialRopeLevel());
      IsAddSpecialRopeActive = false;
      RefreshMenu();
      return;
  }
}

void BonusManager::ActivateBonusUI(int uiIndex, int time) {
  onBonusStarted.Raise(uiIndex, time);
}

void BonusManager::SetBonusUIText(int uiIndex, int seconds) {
  onBonusSecondsLeft.Raise(uiIndex, seconds);
}

void BonusManager::DeactivateBonusUI(int uiIndex) {
  onBonusEnded.Raise(uiIndex);
  // Comes after EndTimed has cleared the flag, so the buttons are redrawn with the bonus available
  // again.
  RefreshBonusButtons();
}

void BonusManager::BoosterUsed(std::string_view boosterName, std::string_view source) {
  if (!EventManager::Instance) return;
  const RopeSystemController* map = ActiveMap();
  EventManager::Instance->QuilloEvent("booster_used",
                                      ParameterBag()
                                          .Set("area_name", std::to_string(map ? map->Index() : 0))
                                          .Set("booster_name", boosterName)
                                          .Set("source", source));
}

// ---------------------------------------------------------------- knitting and rope offers

void BonusManager::TryKnitting(int multiplier, std::function<void()> cbSuccess) {
  Rewarded(EventManager::RW_Knit_Model_Popup, [multiplier, cb = std::move(cbSuccess)] {
    // Listed when the reward arrives and not when the offer opened, since garments may have been
    // unlocked in between.
    std::vector<UIMyDressElement*> locked;
    if (MenuKnitting::Instance && MenuKnitting::Instance->UIMyDress)
      locked = MenuKnitting::Instance->UIMyDress->GetLockedItems();
    // With five locked and a multiplier of 3, three are unlocked; with two locked, two. The max
    // comes before the cast because a negative number would turn into a huge size_t.
    const size_t count = std::min(locked.size(), static_cast<size_t>(std::max(multiplier, 0)));
    {
      // Every garment the advertisement paid for, or none.
      PrefUtility::Together together;
      for (size_t i = 0; i < count; ++i)
        if (locked[i]) locked[i]->Unlock();
    }
    // Chosen before the view opens, so the knitting file is written once, with the new garment.
    if (!locked.empty() && locked.front()) locked.front()->SelectItem();
    if (MainLevelManager::Instance) MainLevelManager::Instance->ToKnittingSystem();
    if (cb) cb();
  });
}

// Here the multiplier is the level of the reel to add, which is why Variant clamps it to the
// ordinary levels for this kind.
void BonusManager::TryAddRope(int multiplier, std::function<void()> cbSuccess) {
  Rewarded(EventManager::RW_Bonus_Rope_Popup, [multiplier, cb = std::move(cbSuccess)] {
    if (RopeSystemController* map = ActiveMap()) map->AddNewInputReel(multiplier);
    if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlayPop();
    if (HapticUtility::Instance) HapticUtility::Instance->Haptic(2, false, false);
    RefreshMenu();
    if (cb) cb();
  });
}

// ---------------------------------------------------------------- multiplied sell

void BonusManager::On5xSell() {
  // The sale pays what the button showed when it was pressed, even if the window moves on meanwhile.
  const int multiplier = X5SellCurrentMultiplier;
  Rewarded(EventManager::RW_RopeSell, [this, multiplier] {
    if (RopeSystemController* map = ActiveMap()) map->SellRollsWithMultiplier(multiplier);
    // A reward that lands after its window closed must not close the next window at once.
    if (sellWindowOpen_) X5selled = true;
    BoosterUsed("X5sell", "button");
  });
}

void BonusManager::SetSellMultiplierText(int multiplier) {
  onSell5xMultiplier.Raise(multiplier);
}

// Runs for as long as the manager does, opening one sell window after another. It first waits for
// a map, then kSellWatchStartSeconds, then the end of the tutorial.
Sequence BonusManager::ICheckFor5XSell() {
  const int stored = SaveSystem::ReadAdsSystem().sellRope;
  // The stored value is clamped because it is shown and paid out as it stands.
  X5SellCurrentMultiplier = std::clamp(stored, kSellMinMultiplier, kSellMaxMultiplier);
  if (X5SellCurrentMultiplier != stored)
    Log::Error("BonusManager: stored sell multiplier " + std::to_string(stored) + " out of range; offering " +
               std::to_string(X5SellCurrentMultiplier));
  while (!ActiveMap()) co_await NextFrame();
  co_await WaitSeconds(kSellWatchStartSeconds);
  while (TutorialRunning()) co_await NextFrame();
  while (true) {
    const GameConfigManager* config = Config();
    const RopeSystemController* map = ActiveMap();
    // Looked at once a second: the window opens only with a HUD to show it, enough rolls on the
    // map and no multiplied-sell button already on screen.
    if (!config || !map || !SellOfferShownAnywhere() ||
        !SellWindow::MayOpen(map->RollCount(), config->SellBonusRollCountToAsk) || Sell5xShown()) {
      co_await WaitSeconds(1.0);
      continue;
    }
    co_await ISellWindow();
    // Read and then cleared before the next window, which would otherwise close on its first check
    // as already sold. The answer also picks which of the two pauses follows.
    const bool taken = X5selled;
    X5selled = false;
    co_await WaitSeconds(taken ? config->SellBonusReaskTimeOnAfterAccepted
                               : config->SellBonusReaskTimeOnAfterDeclined);
    co_await WaitSeconds(1.0);
  }
}

// Shows the offer until it is taken, its time runs out, too few rolls are left, or the map or HUD
// goes away. With a countdown the multiplier falls while the window is open; without one it stays
// fixed and changes between windows.
Sequence BonusManager::ISellWindow() {
  const bool countdown = Config()->CountdownSellButton;
  if (countdown) X5SellCurrentMultiplier = kSellMaxMultiplier;
  SetSellMultiplierText(X5SellCurrentMultiplier);
  onSell5xFill.Raise(1.0f);
  onSell5xShown.Raise(true);
  onSell5xColor.Raise(kSellWhite);
  sellWindowOpen_ = true;
  float elapsed = 0.0f;
  while (true) {
    const RopeSystemController* map = ActiveMap();
    if (!SellOfferShownAnywhere() || !map) break;
    // Drawn before the time advances, so the first frame shows the fill for zero seconds.
    onSell5xFill.Raise(SellWindow::Fill(elapsed));
    elapsed += Time::deltaTime();
    if (countdown) {
      int& m = X5SellCurrentMultiplier;
      const int step = SellWindow::CountdownStep(elapsed, m);
      // The text and colour events are raised only when the step changes, not at each frame.
      if (step != m) {
        m = step;
        onSell5xColor.Raise(step == 2 ? kSellRed : step == 3 ? kSellOrange : kSellYellow);
        SetSellMultiplierText(m);
      }
    }
    const bool open =
        SellWindow::StaysOpen(X5selled, map->RollCount(), Config()->SellBonusRollCountToAsk, elapsed);
    if (!open) break;
    co_await NextFrame();
  }
  sellWindowOpen_ = false;
  if (!countdown) {
    // Without a countdown the next multiplier is worked out here and saved, so the next run goes
    // on from it. A countdown starts again from the highest, so there is nothing to save.
    X5SellCurrentMultiplier = SellWindow::AfterWindow(X5SellCurrentMultiplier);
    DataAdsSystem record = SaveSystem::ReadAdsSystem();
    if (record.sellRope != X5SellCurrentMultiplier) {
      record.sellRope = X5SellCurrentMultiplier;
      SaveSystem::SaveAdsSystem(record);
    }
  }
  onSell5xShown.Raise(false);
}

}  // namespace lumora
