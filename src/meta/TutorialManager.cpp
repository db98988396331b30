/*
 * Runs the first-play guide as a single sequence that polls the map and the wallet and raises
 * hints for observers to display. The steps follow a fixed order from the first reel to the first
 * merge, and step_ is set before each wait, so Step() tells what the guide is waiting for.
 * CheckTutorial may be called at every map start, since it begins nothing once the stored done
 * flag is set or while the sequence runs.
 */
#include "meta/TutorialManager.h"

#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "rope/RopeSystemController.h"

namespace lumora {

void TutorialManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string_view TutorialManager::StepName(eStep step) {
  switch (step) {
    case eStep::NONE:
      return "NONE";
    case eStep::ADD_FIRST_REEL:
      return "ADD_FIRST_REEL";
    case eStep::EARN_10:
      return "EARN_10";
    case eStep::PAUSE:
      return "PAUSE";
    case eStep::CAN_MERGE:
      return "CAN_MERGE";
    case eStep::MERGE:
      return "MERGE";
    case eStep::DONE:
      return "DONE";
  }
  return "NONE";
}

void TutorialManager::CheckTutorial() {
  if (PrefUtility::GetIsTutorialDone()) return;
  // One guide per scene, however often a map is started.
  if (IsSequenceRunning(running_)) return;
  IsTutorialActive = true;
  running_ = StartSequence(ITutorial());
}

bool TutorialManager::CanAffordMerge() {
  const GameConfigManager* config = GameConfigManager::Instance;
  const CoinManager* wallet = CoinManager::Instance;
  return config && wallet && wallet->Money >= config->GetMergePrice(PrefUtility::GetMergeLevel());
}

void TutorialManager::SetMergeArrow(bool shown) {
  onArrow.Raise(eArrow::MERGE, shown);
}

Sequence TutorialManager::ITutorial() {
  RopeSystemController* map =
      MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
  // CheckTutorial has already marked the guide active, so leaving without a map must undo that.
  // The done flag stays unset, and a later map start tries again.
  if (!map) {
    IsTutorialActive = false;
    co_return;
  }
  onSpeedUpHint.Raise(false);
  onSellButton.Raise(false, false);
  onArrow.Raise(eArrow::ADD_ROPE, true);

  step_ = eStep::ADD_FIRST_REEL;
  while (map->RopesCount() < 1) co_await NextFrame();
  // The flag is stored at the first reel, not at the end: the remaining steps still run now, but a
  // later CheckTutorial returns at once.
  PrefUtility::SetIsTutorialDone(true);
  onArrow.Raise(eArrow::ADD_ROPE, false);
  onSpeedUpHint.Raise(true);

  step_ = eStep::EARN_10;
  while (PrefUtility::GetMoney() < kSellMoney) co_await WaitSeconds(kMoneyCheckPeriod);
  onSellButton.Raise(true, true);

  step_ = eStep::PAUSE;
  co_await WaitSeconds(kHintSeconds);
  onSpeedUpHint.Raise(false);

  step_ = eStep::CAN_MERGE;
  while (!(map->IsMergable() && CanAffordMerge())) co_await WaitSeconds(kMergeCheckPeriod);
  SetMergeArrow(true);

  step_ = eStep::MERGE;
  while (!map->IsMergedTutorial) {
    // Money can change during the wait, so the arrow is decided anew each round and hides while
    // the merge price is not covered.
    SetMergeArrow(CanAffordMerge());
    co_await WaitSeconds(kMergeCheckPeriod);
  }
  SetMergeArrow(false);
  IsTutorialActive = false;
  step_ = eStep::DONE;
  co_await NextFrame();
}

}  // namespace lumora
