/*
 * Sells reels, merges and income levels for money or a rewarded advertisement, and moves the
 * player between maps. Each purchase goes through an On method that checks the map, then either
 * shows an advertisement whose reward callback does the granting or compares the price with the
 * balance. The stored level rises first, then the buttons refresh, and sounds and effects follow.
 * A finished merge comes back through `Merged`, which reports it and may start the delayed
 * extra-reel offer. The stored levels set the prices, so a price has to be read before the grant
 * that raises its level.
 */
#include "upgrades/UpgradeManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "bonus/BonusManager.h"
#include "bonus/FactoryPopup.h"
#include "bonus/UIBaseBonusFullPopup.h"
#include "engine/Log.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/FactoryEffect.h"
#include "presentation/HapticUtility.h"
#include "presentation/InGameAudioManager.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

constexpr int kUpgradeHaptic = 2;

const GameConfigManager* Config() {
  return GameConfigManager::Instance;
}

// Falls back to the saved balance when no coin manager exists, so a price can still be compared
// with something.
float Money() {
  return CoinManager::Instance ? CoinManager::Instance->Money : PrefUtility::GetMoney();
}

// Doesn't check the balance: callers compare the price with `Money()` first. A price of 10 goes
// out as -10, both to the coin manager and in the money event.
void Pay(float price, std::string_view source, std::string_view counter) {
  if (CoinManager::Instance) CoinManager::Instance->AddCoin(-price);
  if (EventManager* events = EventManager::Instance) {
    events->QuilloMoneyEvent(source, -price);
    events->Event(counter);
  }
}

void UpgradeEvent(std::string_view name, int value) {
  if (EventManager::Instance)
    EventManager::Instance->QuilloEvent("upgrade",
                                        ParameterBag().Set("upgrade_name", name).Set("value", value));
}

void Haptic() {
  if (HapticUtility::Instance) HapticUtility::Instance->Haptic(kUpgradeHaptic, false, false);
}

// Without an advertising manager the reward is dropped and only an error is logged, so nothing is
// granted for free.
void ShowRewarded(std::string_view placement, std::function<void()> reward) {
  if (AdvertisingManager::Instance) {
    AdvertisingManager::Instance->ShowRewarded(placement, std::move(reward));
  } else {
    Log::Error("UpgradeManager: no advertising manager for " + std::string(placement));
  }
}

}  // namespace

void UpgradeManager::OnDestroy() {
  // The constructor makes the newest manager the `Instance`, so an older one destroyed later must
  // not clear its successor.
  if (Instance == this) Instance = nullptr;
}

// Looked up anew at each call, so a reward that arrives after an advertisement acts on the map
// active by then. The result can be null and callers have to check it.
RopeSystemController* UpgradeManager::Map() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
}

void UpgradeManager::RefreshMenu() {
  onUpgraded.Raise();
}

// Tokens count up from 1, so the token of a removed handler isn't given to a later one.
int UpgradeManager::add_onRopeAdd(OnRopeAdd handler) {
  const int token = nextToken_++;
  onRopeAdd_.push_back({token, std::move(handler)});
  return token;
}

void UpgradeManager::remove_onRopeAdd(int token) {
  std::erase_if(onRopeAdd_, [token](const Subscriber& s) { return s.token == token; });
}

// The later steps are queued before the first one runs. A count of 3 with a gap of 0.2 queues
// steps at 0.2 and 0.4 seconds and runs one now; a count of 0, as when no reel fitted, does
// nothing.
void UpgradeManager::Repeat(std::string_view name, int count, double gap, std::function<void()> step) {
  if (count < 1) return;
  for (int i = 1; i < count; ++i) Schedule(name, i * gap, step);
  step();
}

// The pop and pulse follow only a stored reel, so a full map stays silent and returns false.
bool UpgradeManager::AddRope(int level) {
  if (!GrantReel(level)) return false;
  AddRopeFx();
  return true;
}

void UpgradeManager::AddRopeFx() {
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlayPop();
  Haptic();
}

bool UpgradeManager::GrantReel(int level) {
  return GrantReels(level, 1) == 1;
}

// All the reels in one write of the map's file, then the add level in one more: a kill never keeps part
// of them, and one between the two writes leaves the player the reels.
int UpgradeManager::GrantReels(int level, int count) {
  RopeSystemController* map = Map();
  if (!map) return 0;
  const int added = map->AddNewInputReels(level, count);
  // With nothing added the add level stays, and with it the next price; there is no refresh,
  // handler call or event either.
  if (added == 0) return 0;
  const int before = PrefUtility::GetAddLevel();
  PrefUtility::SetAddLevel(before + added);
  RefreshMenu();
  // One round for each reel, with the level it brought. From add level 4, two added reels store
  // level 6 at once and then report 5 and 6.
  for (int addLevel = before + 1; addLevel <= before + added; ++addLevel) {
    // A handler may unsubscribe while it runs.
    const auto subscribers = onRopeAdd_;
    // The copy is taken anew for each level, so a handler that unsubscribes during one level still
    // finishes that round but isn't called for the next.
    for (const Subscriber& s : subscribers)
      if (s.handler) s.handler(addLevel, level);
    UpgradeEvent("rope", addLevel);
  }
  return added;
}

// `multiplier` counts only on the advertisement path; money buys a single level 0 reel. Nothing is
// sold while a merge is running.
void UpgradeManager::OnAdd(bool isAds, int multiplier) {
  RopeSystemController* map = Map();
  if (!map || map->IsMerging()) return;
  if (isAds) {
    ShowRewarded(EventManager::RW_Upgrade_AddRope_Button, [this, multiplier] {
      // Cleared inside the reward, not when the button is pressed, so an advertisement that brings
      // no reward leaves the free offer standing.
      IsAddRopeFreeAvailable = false;
      // The watched advertisement pays for every reel at once; only their pops follow one another.
      const int granted = GrantReels(0, multiplier);
      // Uses the number really added, not `multiplier`: if 3 were asked for and 2 fitted, two pops
      // sound, at 0 and 0.2 seconds.
      Repeat("AddRope", granted, kAddRopeStep, [this] { AddRopeFx(); });
      // An earlier timer still running would bring the offer back too soon. With 30 seconds and a
      // second reward 10 seconds after the first, the offer returns at 40 seconds, not at 30.
      CancelSchedule("DelayForAddUpgrade");
      Schedule("DelayForAddUpgrade", Config() ? Config()->FreeAddRopeDisableTimeAfterUse : 30,
               [this] { DelayForAddUpgrade(); });
    });
    return;
  }
  if (!map->IsReelAddable() || !Config()) return;
  // Read before the reel is added, because adding raises the add level and the player would then
  // be charged the next, not the shown, price.
  const float price = Config()->GetAddRopePrice(PrefUtility::GetAddLevel());
  if (price > Money()) return;
  // The reel is stored first, then its price: a kill between the two never takes money for nothing.
  if (!AddRope(0)) return;
  Pay(price, "Add_Rope_Upgrade", EventManager::Click_AddRope);
}

// Needs a pair the map can merge and no merge in progress, on both paths. As with reels,
// `multiplier` counts only for an advertisement; money pays for one merge.
void UpgradeManager::OnMerge(bool isAds, int multiplier) {
  RopeSystemController* map = Map();
  if (!map || map->IsMerging() || !map->IsMergable()) return;
  if (isAds) {
    const std::string_view placement =
        multiplier > 1 ? EventManager::RW_Upgrade_MergeRopes_X : EventManager::RW_Upgrade_MergeRopes;
    ShowRewarded(placement, [this, multiplier] {
      IsMergeFreeAvailable = false;
      // Every merge the advertisement paid for is made and stored now; the earlier ones finish at once,
      // the last one is shown.
      MergeRopes(multiplier);
      CancelSchedule("DelayForMergeUpgrade");
      Schedule("DelayForMergeUpgrade", Config() ? Config()->FreeMergeRopesDisableTimeAfterUse : 30,
               [this] { DelayForMergeUpgrade(); });
    });
    return;
  }
  if (!Config()) return;
  const float price = Config()->GetMergePrice(PrefUtility::GetMergeLevel());
  if (price > Money()) return;
  // When no merge started, the method leaves before `Pay`, so the money stays. The price was taken
  // from the merge level before this call raised it.
  if (MergeRopes(1) == 0) return;
  Pay(price, "Merge_Upgrade", EventManager::Click_MergeRopes);
}

void UpgradeManager::OnIncomeUpgrade(bool isAds, int multiplier) {
  RopeSystemController* map = Map();
  if (!map || map->IsMerging()) return;
  if (isAds) {
    const std::string_view placement =
        multiplier > 1 ? EventManager::RW_Upgrade_Income_X : EventManager::RW_Upgrade_Income;
    ShowRewarded(placement, [this, multiplier] {
      IsIncomeUpgradeFreeAvailable = false;
      // Every level at once; the effects follow one another as before.
      GrantIncome(multiplier);
      // With a multiplier of 3 the stored level is already 3 higher here; only the sound and
      // effect are spread out, at 0, 0.1 and 0.2 seconds.
      Repeat("IncomeUpgrade", multiplier, kIncomeStep, [this] { IncomeUpgradeFx(); });
      CancelSchedule("DelayForIncomeUpgrade");
      Schedule("DelayForIncomeUpgrade", Config() ? Config()->FreeIncomeDisableTimeAfterUse : 30,
               [this] { DelayForIncomeUpgrade(); });
    });
    return;
  }
  if (!Config()) return;
  const float price = Config()->GetIncomePrice(PrefUtility::GetIncomeLevel());
  if (price > Money()) return;
  IncomeUpgrade();
  Pay(price, "Incoming_Upgrade", EventManager::Click_IncomeUpgrade);
}

void UpgradeManager::IncomeUpgrade() {
  GrantIncome(1);
  IncomeUpgradeFx();
}

// Stores the sum in one write, then reports each level on its own: from level 2, three levels
// store 5 and send events for 3, 4 and 5. Fewer than one level changes nothing.
void UpgradeManager::GrantIncome(int levels) {
  if (levels < 1) return;
  const int before = PrefUtility::GetIncomeLevel();
  PrefUtility::SetIncomeLevel(before + levels);
  RefreshMenu();
  for (int incomeLevel = before + 1; incomeLevel <= before + levels; ++incomeLevel)
    UpgradeEvent("income", incomeLevel);
}

void UpgradeManager::IncomeUpgradeFx() {
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlayIncomeUpgrade();
  // Repeated effects run later than the grant, so the map is looked up again and the visual effect
  // is left out when there is none.
  RopeSystemController* map = Map();
  if (map && FactoryEffect::Instance) FactoryEffect::Instance->Upgrade(map->MoneyPointPosition());
  Haptic();
}

// The free windows end with a refresh, so the offer comes back even on a rotor that earns nothing.
void UpgradeManager::DelayForAddUpgrade() {
  IsAddRopeFreeAvailable = true;
  RefreshMenu();
}
void UpgradeManager::DelayForMergeUpgrade() {
  IsMergeFreeAvailable = true;
  RefreshMenu();
}
void UpgradeManager::DelayForIncomeUpgrade() {
  IsIncomeUpgradeFreeAvailable = true;
  RefreshMenu();
}

bool UpgradeManager::MergeRopes() {
  return MergeRopes(1) == 1;
}

// The merged ring is stored as the merges start, in one write, then their price tier in one more; the
// earlier merges finish at once and the last one is shown.
int UpgradeManager::MergeRopes(int count) {
  RopeSystemController* map = Map();
  if (!map || count < 1) return 0;
  Haptic();
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlayMergeWhoosh();
  const int before = PrefUtility::GetMergeLevel();
  int merged = 0;
  // Saves stay held for the whole loop. The loop leaves by `break`, not by `return`, so that the
  // release below is reached however many merges succeed.
  map->HoldSaves(true);
  for (; merged < count; ++merged) {
    // The merge started in the previous round is finished before the next begins. For three merges
    // this runs before the second and the third, and the third is left playing.
    if (merged > 0) map->CompleteMerge();
    // Each callback carries its own level, because the stored one is written only after the loop.
    // From merge level 4, three merges report 5, 6 and 7.
    const int mergeLevel = before + merged + 1;
    // The map may refuse when no pair is left. `merged` then holds the merges made: with 5 asked
    // for and 2 possible, the level rises by 2 and 2 is returned.
    if (!map->MergeInputReel(
            [this, mergeLevel](int newLevel, int maxBefore) { Merged(newLevel, maxBefore, mergeLevel); }))
      break;
  }
  map->HoldSaves(false);
  if (merged == 0) return 0;
  PrefUtility::SetMergeLevel(before + merged);
  RefreshMenu();
  return merged;
}

// For a caller that doesn't know its own merge level: takes the stored one, which already includes
// this merge.
void UpgradeManager::OnMerged(int newRopeLevel, int maxLevelBeforeMerge) {
  Merged(newRopeLevel, maxLevelBeforeMerge, PrefUtility::GetMergeLevel());
}

void UpgradeManager::Merged(int newRopeLevel, int maxLevelBeforeMerge, int mergeLevel) {
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlayPop();
  RefreshMenu();
  Log::Info("Merged. newLevel:" + std::to_string(mergeLevel));
  UpgradeEvent("merge", mergeLevel);
  ++RopeMergeCountInLifecycle;
  // Only a level above everything before counts as a record: reaching 4 with a highest of 3 does,
  // reaching 3 again doesn't.
  if (maxLevelBeforeMerge < newRopeLevel) {
    Log::Info("HIGH SCORE!!");
    if (EventManager* events = EventManager::Instance) {
      events->LevelCompleted(newRopeLevel);
      events->QuilloEvent("item_unlocked",
                          ParameterBag().Set("item_name", "color").Set("value", newRopeLevel));
    }
  }
  RopeSystemController* map = Map();
  if (!map || !map->IsReelAddable() || isExtraRopeAfterMergedCorutineActivate || !Config()) return;
  // Two thresholds have to be met, the stored merge level over the whole game and the merges
  // finished in the life of this manager. Reaching either number exactly is enough.
  if (mergeLevel < Config()->ExtraRopeOfferEnablingLevel) return;
  if (RopeMergeCountInLifecycle < Config()->ExtraRopeOfferEnablingLevelOnCurrentSession) return;
  if (ExtraRopeOfferDue()) {
    // Set before the sequence starts, so a merge that finishes during its wait can't start a
    // second offer.
    isExtraRopeAfterMergedCorutineActivate = true;
    StartSequence(IAskForExtraRope(newRopeLevel));
  }
  // Counts each merge that passed the checks above, due or not, and only after the due check, so
  // the first such merge is tested with 0.
  ++ExtraRopeOfferPeriodCheck;
}

// Uses the config without a check, so the caller has to make sure it exists, as `Merged` does.
bool UpgradeManager::ExtraRopeOfferDue() const {
  if (TryExstraRopeOfferNextMerge) return true;
  const int period = Config()->ExtraRopeOfferPeriodOnCurrentSession;
  // A period of 0 offers only at the first eligible merge and also keeps the remainder below from
  // dividing by zero. A period of 3 offers at counts 0, 3 and 6.
  if (period == 0) return ExtraRopeOfferPeriodCheck == 0;
  return ExtraRopeOfferPeriodCheck % period == 0;
}

Sequence UpgradeManager::IAskForExtraRope(int ropeLevel) {
  co_await WaitSeconds(1.0);
  Log::Info("IAskForExtraRope");
  // Config, popups and map are fetched after the wait, since any of them may have changed in that
  // second.
  const GameConfigManager* config = Config();
  if (config && config->ShowPopup) {
    FactoryPopup* popups = FactoryPopup::Instance;
    RopeSystemController* map = Map();
    // The null checks come first, so the calls behind them run only on existing objects. The popup
    // test uses 70% of the period: 60 becomes 42.
    const bool blocked = !popups || !popups->CanShowPopup(config->PopupPeriod * 0.7f) ||
                         popups->IsLastPopupExtraRope || popups->IsPopUpActive() || !map ||
                         !map->IsReelXAddable(kExtraRopeOfferReels);
    if (blocked) {
      Log::Info("IAskForExtraRope delay to next merge");
      // Makes the offer due at the next eligible merge whatever the period says. It stays set
      // until an offer is really opened.
      TryExstraRopeOfferNextMerge = true;
    } else if (MainLevelManager::Instance &&
               MainLevelManager::Instance->ActiveSystem() == MainLevelManager::eSystem::ROPE) {
      const float period = config->PopupPeriod;
      popups->ExtraRopeOfferAfterMerge(
          [this, ropeLevel](UIBaseBonusFullPopup* popup) {
            AddExtraRopeOffer(popup, ropeLevel, kExtraRopeOfferReels);
          },
          [period] {
            if (BonusManager::Instance) BonusManager::Instance->SetNextPopup(period);
          },
          kExtraRopeOfferReels, ropeLevel);
      TryExstraRopeOfferNextMerge = false;
    }
  }
  // Reached on each way through the sequence, with or without a popup; if it stayed set, `Merged`
  // would never start another offer.
  isExtraRopeAfterMergedCorutineActivate = false;
}

void UpgradeManager::AddExtraRopeOffer(UIBaseBonusFullPopup* popup, int offeredRopeLevel, int multiplier) {
  RopeSystemController* map = Map();
  if (!map || map->IsMerging() || !map->IsReelAddable()) return;
  // The popup can be gone before the advertisement ends. The weak pointer doesn't keep it alive
  // but tells the callback whether the raw pointer may still be used.
  std::weak_ptr<void> alive = popup ? popup->Lifetime() : std::weak_ptr<void>();
  ShowRewarded(EventManager::RW_Bonus_ExtraRope, [this, popup, alive, offeredRopeLevel, multiplier] {
    if (popup && !alive.expired()) popup->SelfDestroy();
    if (GrantReels(offeredRopeLevel, multiplier) > 0) AddRopeFx();
  });
}

void UpgradeManager::AddRopeFromMyRopes(int level, int multiplier) {
  if (GrantReels(level, multiplier) > 0) AddRopeFx();
}

// Goes to the map directly, so the add level, the `onRopeAdd` handlers and the upgrade event are
// left out. With a highest level of 7 it asks for a level 8 reel.
void UpgradeManager::AddRopeNewColor() {
  RopeSystemController* map = Map();
  if (!map) return;
  map->AddNewInputReel(map->GetCurrentMaxRopeLevel() + 1);
  RefreshMenu();
  Haptic();
}

void UpgradeManager::OnNextMap() {
  RopeSystemController* map = Map();
  NextMap(map ? map->Index() : 0);
}

void UpgradeManager::NextMap(int current) {
  if (EventManager::Instance) EventManager::Instance->Event(EventManager::Click_Next_Map);
  // Without a level manager the count is 0, so the target below stays the current map. With three
  // maps, 1 leads to 2 and 2 stays at 2.
  const int count = MainLevelManager::Instance ? MainLevelManager::Instance->RopeSystemCount() : 0;
  // On the last map the button keeps the player where they are.
  const int target = current + 1 >= count ? current : current + 1;
  ChangeMap(target, true);
}

void UpgradeManager::OnPreviousMap() {
  PreviousMap();
}

void UpgradeManager::PreviousMap() {
  if (EventManager::Instance) EventManager::Instance->Event(EventManager::Click_Prev_Map);
  RopeSystemController* map = Map();
  // Stops at map 0. Passing false leaves the stored map level alone, so going back doesn't lose
  // the progress made.
  ChangeMap(std::max(0, (map ? map->Index() : 0) - 1), false);
}

void UpgradeManager::ChangeMap(int target, bool raiseMapLevel) {
  // The map being left keeps its unsold rolls.
  if (RopeSystemController* map = Map()) map->SaveRollsIfChanged();
  if (EventManager::Instance)
    EventManager::Instance->QuilloEvent("area_changed", ParameterBag().Set("levelIndex", target));
  PrefUtility::SetCurrentRopeSystem(target);
  // Only a first arrival raises the map level and records the rope. Going from map 2 back to 1 and
  // forward to 2 again keeps the first arrival's figure.
  if (raiseMapLevel && PrefUtility::GetMapLevel() < target) {
    PrefUtility::SetMapLevel(target);
    // A chain of maps counts each map's rope from the first arrival there.
    PrefUtility::SetMapArrivalRope(
        target, CoinManager::Instance ? CoinManager::Instance->TotalRope : PrefUtility::GetTotalRope());
  }
  // Whatever was spent, the next map can always buy its first reel.
  if (PrefUtility::GetMoney() < kMapChangeMinimumMoney) PrefUtility::SetMoney(kMapChangeMinimumMoney);
  if (FactoryPopup::Instance) FactoryPopup::Instance->LoadingBarNewMap();
  // Comes last, so the target map, its arrival rope and the minimum money are already stored when
  // the game reloads.
  if (GameManager::Instance) GameManager::Instance->ReloadAsync();
}

}  // namespace lumora
