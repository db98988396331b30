/*
 * Drives one rope system: each fixed step turns the input ring and the output reel together, and
 * requests for reels, slots, merges, bonuses and sales are passed on to them. Initialize finds
 * both parts and must run before StartSystem, which restores the save and refreshes. A change of
 * reels or slots ends in Refresh, which rebuilds the result ropes and saves; ring and rolls go
 * into one record under index_. Clicks raise a speed multiplier that FixedUpdate eases back to
 * idle.
 */
#include "rope/RopeSystemController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bonus/BonusManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameConfigManager.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "presentation/HapticUtility.h"
#include "presentation/InGameAudioManager.h"
#include "rope/InputReelGroup.h"
#include "rope/MoneyPoint.h"
#include "rope/OutputReelController.h"

namespace lumora {
namespace {

// Multiplier change per second: easing from 1.0 down to an idle of 0.15 takes 1.7 seconds.
constexpr float kMultiplierEaseRate = 0.5f;
constexpr float kAutoClickPeriod = 0.25f;
constexpr int kSellHapticPulses = 3;

const GameConfigManager* Config() {
  return GameConfigManager::Instance;
}

float DefaultSpeed() {
  return Config() ? Config()->DefaultRotatingSpeed : 175.0f;
}

float IdleMultiplier() {
  return Config() ? Config()->IdleRotatingSpeedMultiplier : 0.15f;
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void RopeSystemController::Initialize(int index) {
  // The ring starts from rest; without clicks FixedUpdate eases it up to an idle of 0.15 in 0.3
  // seconds.
  rotateSpeedMultiplier_ = 0.0f;
  index_ = index;
  isInitialized_ = true;
  IsEnabled = true;
  MInputReelGroup = gameObject().GetComponentInChildren<InputReelGroup>(true);
  if (MInputReelGroup) MInputReelGroup->Initialize(this, 0);
  MOutputReelController = gameObject().GetComponentInChildren<OutputReelController>(true);
  if (MOutputReelController) MOutputReelController->Initialize(this);
}

void RopeSystemController::StartSystem() {
  // Raised before the save is read, so listeners run while the saved reels are not yet seated.
  onStarted.Raise(this);
  ReadFromSave();
  Refresh();
}

void RopeSystemController::ReadFromSave() {
  const std::optional<DataRopeSystem> record = SaveSystem::ReadRopeSystemInputReels(index_);
  // Without a group the saved rolls are not restored either.
  if (!record || record->InputReelGroups.empty()) return;
  // The map has one group; a second record in the file would seat every reel twice.
  if (record->InputReelGroups.size() > 1)
    Log::Error("RopeSystemController: " + SaveSystem::RopeFileName(index_) + " holds " +
               std::to_string(record->InputReelGroups.size()) + " groups; only the first is read");
  const DataInputReelGroup& group = record->InputReelGroups.front();
  if (MInputReelGroup) MInputReelGroup->FromSave(group);
  if (MOutputReelController) {
    MOutputReelController->SetReelMeshIndex(group.ReelMeshIndex);
    MOutputReelController->FromSave(record->OutputRolls);
  }
}

// Ends with a save, so callers that change the ring need none of their own. Without a ring nothing
// happens.
void RopeSystemController::Refresh() {
  if (!MInputReelGroup) return;
  MInputReelGroup->RefreshResultRope();
  if (MOutputReelController) MOutputReelController->RefreshResultRope();
  if (MInputReelGroup->IsMergable()) onMergeAvailable.Raise();
  Save();
}

// Winding marks the reel as changed but does not save. This stores the new rolls, and costs no
// write when nothing changed since the last save.
void RopeSystemController::SaveRollsIfChanged() {
  if (MOutputReelController && MOutputReelController->RollsChanged()) Save();
}

// While saves are held, any number of them shrink to one pending flag, and the release writes once
// with the state of that moment. Holds do not nest: one release ends them however often they were
// set.
void RopeSystemController::HoldSaves(bool hold) {
  savesHeld_ = hold;
  if (hold || !savePending_) return;
  savePending_ = false;
  Save();
}

void RopeSystemController::Save() {
  if (!MInputReelGroup) return;
  // Leaving before the record is built keeps the reel's changed mark set, so held rolls do not
  // pass for saved ones.
  if (savesHeld_) {
    savePending_ = true;
    return;
  }
  DataRopeSystem record = MInputReelGroup->ToSaveRecord();
  if (MOutputReelController) {
    record.OutputRolls = MOutputReelController->ToSaveRecord();
    MOutputReelController->MarkRollsSaved();
  }
  // Special reels belong to their running bonus, which seats them again when it resumes after a restart.
  if (Config() && !record.InputReelGroups.empty()) {
    const int special = Config()->SpecialRopeLevel();
    std::erase_if(record.InputReelGroups.front().InputReels,
                  [special](const DataInputReel& r) { return r.ReelLevel == special; });
  }
  SaveSystem::SaveInputReels(index_, record);
}

// ---------------------------------------------------------------- turning

float RopeSystemController::GetSpeed() const {
  // With a default speed of 175, an idle multiplier of 0.15 gives 26.25 per second; a multiplier
  // of 1 under a speed bonus of 2 gives 350.
  const float bonus = IsSpeedUpActive ? static_cast<float>(SpeedUpMultiplier) : 1.0f;
  return DefaultSpeed() * rotateSpeedMultiplier_ * bonus;
}

float RopeSystemController::GetSpeedRegulated() const {
  const float bonus = IsSpeedUpActive ? static_cast<float>(SpeedUpMultiplier) : 1.0f;
  const float multiplier = rotateSpeedMultiplier_ > 0.75f ? 1.0f : IdleMultiplier();
  return DefaultSpeed() * multiplier * bonus;
}

void RopeSystemController::SpeedClick() {
  rotateSpeedMultiplier_ += RotateSpeedMultiplierIncreaseStep;
  float cap = 1.0f;
  // The cap is 2 only while an auto-click bonus of at least 2 runs. After it ends, a leftover
  // multiplier of 1.8 drops to 1 at the next click; without a click it eases down.
  if (const BonusManager* bonus = BonusManager::Instance; bonus && bonus->IsAutoClickActive)
    cap = bonus->AutoClickMultiplier >= 2 ? 2.0f : 1.0f;
  rotateSpeedMultiplier_ = std::min(rotateSpeedMultiplier_, cap);
}

void RopeSystemController::FixedUpdate() {
  // An empty ring stands still and its multiplier does not ease either, so clicks made meanwhile
  // still count once a reel arrives.
  if (!isInitialized_ || !IsEnabled || RopesCount() < 1) return;
  const float dt = Time::fixedDeltaTime();
  // Ring and reel get the same amount, read before the multiplier eases, so they stay in step.
  const float amount = dt * GetSpeed();
  if (MOutputReelController) MOutputReelController->Rotate(amount);
  if (MInputReelGroup) MInputReelGroup->Rotate(amount);
  // Works from both sides: up to idle after the start, down to idle after clicks.
  rotateSpeedMultiplier_ = MoveTowards(rotateSpeedMultiplier_, IdleMultiplier(), kMultiplierEaseRate * dt);

  const BonusManager* bonus = BonusManager::Instance;
  const bool autoClick = bonus && bonus->IsAutoClickActive;
  // The touch is asked for only when holding is enabled in the config.
  const bool held = Config() && Config()->IsHoldEnable && IsTouchHeld();
  const float now = static_cast<float>(Time::timeSinceLevelLoad());
  // Both sources share one timer, so holding a finger during an auto-click bonus does not double
  // the clicks.
  if ((autoClick || held) && now - LastAutoClickTime > kAutoClickPeriod) {
    LastAutoClickTime = now;
    SpeedClick();
  }
}

// ---------------------------------------------------------------- reels and slots

void RopeSystemController::AddNewInputReel(int level) {
  // A refused reel changes nothing, so it causes no rebuild and no save.
  if (MInputReelGroup && MInputReelGroup->AddInputReel(true, level)) Refresh();
}

// Stops at the first refusal, so the result can be less than `count`. One refresh serves the whole
// batch.
int RopeSystemController::AddNewInputReels(int level, int count) {
  if (!MInputReelGroup) return 0;
  int added = 0;
  // Each one lays the ring out again: the last grows in, the others are seated with it.
  while (added < count && MInputReelGroup->AddInputReel(true, level)) ++added;
  if (added > 0) Refresh();
  return added;
}

void RopeSystemController::RemoveInputReel(int level) {
  if (MInputReelGroup && MInputReelGroup->RemoveInputReel(level)) Refresh();
}

void RopeSystemController::AddReelSlot(int multiplier) {
  if (MInputReelGroup && MInputReelGroup->AddReelSlot(multiplier)) Refresh();
}

void RopeSystemController::RemoveReelSlot() {
  if (MInputReelGroup && MInputReelGroup->RemoveReelSlot()) Refresh();
}

bool RopeSystemController::MergeInputReel(std::function<void(int, int)> mergedCb) {
  if (!MInputReelGroup) return false;
  // Read before the ring changes, so the callback can compare the new level with the old highest.
  const int highestBefore = GetCurrentMaxRopeLevel();
  const bool started =
      MInputReelGroup->MergeInputReel([this, highestBefore, cb = std::move(mergedCb)](int newLevel) {
        // The refresh runs before the caller's callback, which therefore finds the result ropes
        // already rebuilt.
        IsMergedTutorial = true;
        Refresh();
        if (cb) cb(newLevel, highestBefore);
      });
  // The merged ring is stored as the merge starts; what follows only shows it.
  if (started && MInputReelGroup->IsMerging) Save();
  return started;
}

// Records the index for the save only; the meshes on show change through SetReelMeshIndex.
void RopeSystemController::StoreReelMeshIndex(int index) {
  if (!MInputReelGroup) return;
  MInputReelGroup->ReelMeshIndex = index;
  Save();
}

void RopeSystemController::CompleteMerge() {
  if (MInputReelGroup) MInputReelGroup->CompleteMerge();
}

void RopeSystemController::SetReelMeshIndex(int index) {
  if (MOutputReelController) MOutputReelController->SetReelMeshIndex(index);
  if (MInputReelGroup) MInputReelGroup->SetReelMeshIndex(index);
  Refresh();
}

// ---------------------------------------------------------------- queries

bool RopeSystemController::IsMergable() const {
  return MInputReelGroup && MInputReelGroup->IsMergable();
}

bool RopeSystemController::IsReelAddable() const {
  return RopesCount() < ReelSlotsActiveCount();
}

bool RopeSystemController::IsReelXAddable(int multiplier) const {
  return RopesCount() < ReelSlotsActiveCount() - multiplier - 1;
}

std::vector<const Material*> RopeSystemController::GetCurrentMaterials() const {
  return MInputReelGroup ? MInputReelGroup->GetCurrentMaterials() : std::vector<const Material*>{};
}

void RopeSystemController::GetCurrentMaterials(std::vector<const Material*>& out) const {
  if (MInputReelGroup) {
    MInputReelGroup->GetCurrentMaterials(out);
    return;
  }
  // Without a ring, the caller's list must not keep materials from an earlier call.
  out.clear();
}

std::vector<int> RopeSystemController::GetCurrentRopeLevels() const {
  return MInputReelGroup ? MInputReelGroup->GetCurrentRopeLevels() : std::vector<int>{};
}

int RopeSystemController::GetCurrentMaxRopeLevel() const {
  const std::vector<int> levels = GetCurrentRopeLevels();
  // An empty list has no largest element to read, so -1 stands for an empty ring.
  return levels.empty() ? -1 : *std::max_element(levels.begin(), levels.end());
}

bool RopeSystemController::IsMerging() const {
  return MInputReelGroup && MInputReelGroup->IsMerging;
}

int RopeSystemController::ReelSlotsActiveCount() const {
  return MInputReelGroup ? MInputReelGroup->ReelSlotsActiveCount() : 0;
}

int RopeSystemController::RopesCount() const {
  return MInputReelGroup ? MInputReelGroup->InputReelCount : 0;
}

int RopeSystemController::RollCount() const {
  return MOutputReelController ? MOutputReelController->RollCount() : 0;
}

int RopeSystemController::CurrentRopeType() const {
  // The output reel checks RopesCount before it casts this to a rope type, which keeps the -1 of a
  // missing ring out of the cast.
  return MInputReelGroup ? static_cast<int>(MInputReelGroup->CurrentRopeType) : -1;
}

Vec3 RopeSystemController::MoneyPointPosition() const {
  if (!MInputReelGroup || !MInputReelGroup->MoneyPoint) return Vec3(0.0f);
  return MInputReelGroup->MoneyPoint->transform().position();
}

// ---------------------------------------------------------------- bonuses

void RopeSystemController::ActivateBonusMoney(float multiplier) {
  // The money point checks the factor itself; a refused one leaves a running bonus as it was.
  if (MInputReelGroup && MInputReelGroup->MoneyPoint)
    MInputReelGroup->MoneyPoint->ActivateBonusMoneyPoint(multiplier);
}

void RopeSystemController::DeactivateBonusMoney() {
  if (MInputReelGroup && MInputReelGroup->MoneyPoint) MInputReelGroup->MoneyPoint->Deactivate2XMoneyPoint();
}

void RopeSystemController::ActivateBonusSpeed(int multiplier) {
  IsSpeedUpActive = true;
  SpeedUpMultiplier = multiplier;
  if (MInputReelGroup) MInputReelGroup->SetStretchingScaleForSpeedMultiplier(multiplier);
}

void RopeSystemController::DeactivateBonusSpeed() {
  // SpeedUpMultiplier keeps its old value, which the speed getters ignore while the flag is off.
  IsSpeedUpActive = false;
  if (MInputReelGroup) MInputReelGroup->SetStretchingScaleForSpeedMultiplier(1);
}

void RopeSystemController::ActivateBonusClick(int multiplier) {
  // Sets only the stretch of the ring; SpeedClick reads the click multiplier from BonusManager.
  if (MInputReelGroup) MInputReelGroup->SetStretchingScaleForAutoclickMultiplier(multiplier);
}

void RopeSystemController::DeactivateBonusClick() {
  if (MInputReelGroup) MInputReelGroup->SetStretchingScaleForAutoclickMultiplier(1);
}

// ---------------------------------------------------------------- selling

void RopeSystemController::SellRolls(int multiplier) {
  // The value is tested before the multiplier: rolls worth exactly 1 are not sold, even at three
  // times the price. A running merge also blocks the sale.
  if (!MOutputReelController || IsMerging() || MOutputReelController->CalculateMoney() <= 1.0f) return;
  // Middle and count are read first because the sale clears the rolls; afterwards both would be
  // zero.
  const Vec3 middle = MOutputReelController->GetRollsMiddleWorldPoint();
  const int rollCount = MOutputReelController->RollCount();
  {
    // The money and the rope a sale pays land together: a kill never keeps one without the other.
    PrefUtility::Together together;
    // Clearing the rolls calls back into OnRollSell, so the sound and onRollsSellable(false) come
    // before the save below.
    MOutputReelController->SellRolls(static_cast<float>(multiplier));
  }
  // Paid first, then the rolls stored as gone: a kill in between can only leave them to be sold again.
  Save();
  onRollsSold.Raise(rollCount, ScreenPointOf(middle));
  if (HapticUtility::Instance) HapticUtility::Instance->Haptic(kSellHapticPulses, false, false);
}

bool RopeSystemController::IsTouchHeld() {
  // Stays false unless a listener sets it.
  bool held = false;
  onTouchHeldAsked.Raise(held);
  return held;
}

Vec3 RopeSystemController::ScreenPointOf(const Vec3& world) const {
  const Camera* camera = Camera::Main(scene());
  // Without a camera the world point is returned unchanged.
  if (!camera) return world;
  // The canvas covers the screen, so canvas units stand for pixels.
  const Rect canvas = Canvas::CanvasRect();
  return camera->WorldToScreenPoint(world, Vec2(canvas.width, canvas.height));
}

void RopeSystemController::SellRollsWithMultiplier(int multiplier) {
  SellRolls(multiplier);
}

// ---------------------------------------------------------------- observers

void RopeSystemController::OnTouchDown(Vec2) {
  // A touch gives one step at once; holding adds more through FixedUpdate.
  SpeedClick();
}

// Nothing to undo on release: the multiplier eases back by itself.
void RopeSystemController::OnTouchUp() {}

void RopeSystemController::OnSell() {
  SellRolls(1);
}

void RopeSystemController::OnRollCreated(int) {}

void RopeSystemController::OnRollPartCreated() {
  // Also reached when saved rolls are restored, so listeners hear of them before anything new is
  // wound.
  onRollsSellable.Raise(true);
}

void RopeSystemController::OnRollSell() {
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlaySell();
  onRollsSellable.Raise(false);
}

void RopeSystemController::OnMoneyAdd() {
  onMoneyAdded.Raise();
}

}  // namespace lumora
