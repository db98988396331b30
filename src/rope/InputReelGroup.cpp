/*
 * Keeps a ring of reels on a set of slots and turns its rotation into money. Changes to the ring
 * follow one path: the levels are copied out, LayOut destroys the reels and builds new ones, then
 * the rope type and result rope are brought in line. A merge is the exception in time: its reels
 * fly together over several frames while the count already shows the result, so operations that
 * rebuild the ring finish it first. Rotate adds up degrees and calls Pay past the payment angle,
 * while a separate sequence refreshes the income and price labels. Initialize must run before the
 * rest, since it gathers the slots.
 */
#include "rope/InputReelGroup.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Graphics.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "frame/TextUtility.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "presentation/FactoryEffect.h"
#include "presentation/HapticUtility.h"
#include "presentation/InGameAudioManager.h"
#include "rope/BaseMoveStrategy.h"
#include "rope/CustomResultRope.h"
#include "rope/IncomeRule.h"
#include "rope/InputReelController.h"
#include "rope/MoneyPoint.h"
#include "rope/ReelSlot.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

// Compared with world positions, so merging reels meet at the scene's origin wherever the group
// stands.
const Vec3 kMeetingPoint(0.0f);

float RingAngle(int i, int n) {
  // Four places give 0, 90, 180 and 270 degrees. Callers loop while i is below n, so n is never
  // zero here.
  return 360.0f / static_cast<float>(n) * static_cast<float>(i);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void InputReelGroup::OnEnable() {
  // Stopping everything first keeps a second label loop from running beside the new one.
  StopAllSequences();
  StartSequence(IPerSec());
  // A disable cut the merge sequence short: its reels carry on from where they stopped.
  if (mergeInterrupted_) {
    mergeInterrupted_ = false;
    mergeSequence_ = StartSequence(IMerge(true));
  }
}

void InputReelGroup::OnDisable() {
  // Only a mark is left here. The merge state itself stays, so a save made while disabled still
  // holds the merged ring.
  if (IsMerging) mergeInterrupted_ = true;
}

void InputReelGroup::Initialize(RopeSystemController* system, int index) {
  MSystem = system;
  MObserver = system;
  Index = index;
  const GameConfigManager* config = GameConfigManager::Instance;
  CountToMerge = config ? config->CountToMerge : 2;
  if (CountToMerge < 1) {
    Log::Error("InputReelGroup: CountToMerge " + std::to_string(CountToMerge) + " is below 1; using 1");
    CountToMerge = 1;
  }
  SpeedMultiplier = 1;
  AutoClickMultiplier = 0;
  if (MoneyPoint) MoneyPoint->Initialize();
  MoveStrategy = gameObject().GetComponentInChildren<BaseMoveStrategy>(true);
  ReelSlots.clear();
  gameObject().GetComponentsInChildren<ReelSlot>(ReelSlots, true);
  if (ReelSlots.empty()) Log::Error("InputReelGroup: " + gameObject().name() + " has no reel slot");
  // Needs the slots gathered above, because the count is clamped to how many there are. Without
  // slot buying every slot opens.
  SetSlotCount(config && config->IsSlotAddEnabled ? config->MinSlotCount : ReelSlotsTotalCount());
  SetReelMeshIndex(0);
}

void InputReelGroup::FromSave(const DataInputReelGroup& record) {
  // Finishing first lets the merge's callback run against the ring it belongs to, not the loaded
  // one.
  CompleteMerge();
  SetReelMeshIndex(record.ReelMeshIndex);

  std::vector<int> levels;
  levels.reserve(record.InputReels.size());
  for (const DataInputReel& r : record.InputReels) {
    if (r.ReelLevel < 0) {
      Log::Error("InputReelGroup: saved reel level " + std::to_string(r.ReelLevel) +
                 " is not a level; skipped");
      continue;
    }
    levels.push_back(r.ReelLevel);
  }

  const GameConfigManager* config = GameConfigManager::Instance;
  const bool variable = config && config->IsSlotAddEnabled;
  // All slots is the default. With slot buying on, a save without usable reels opens MinSlotCount,
  // and one with reels uses its own count if that is above zero.
  int slots = ReelSlotsTotalCount();
  if (variable)
    slots = levels.empty() ? config->MinSlotCount : (record.SlotCount > 0 ? record.SlotCount : slots);
  if (slots < static_cast<int>(levels.size())) {
    // A file whose slot count cannot seat its own reels: keep the reels.
    Log::Error("InputReelGroup: saved slot count " + std::to_string(slots) + " is below its " +
               std::to_string(levels.size()) + " reels; opening more slots");
    slots = static_cast<int>(levels.size());
  }
  // Zeroed before SetSlotCount, which would otherwise refuse a count below the old ring's and
  // rebuild that ring from its levels.
  InputReelCount = 0;
  DestroyAllReels();
  SetSlotCount(slots);

  // Counted again because SetSlotCount cannot open more slots than the group has, whatever the
  // save asks for.
  const int seats = ReelSlotsActiveCount();
  if (static_cast<int>(levels.size()) > seats) {
    Log::Error("InputReelGroup: the save holds " + std::to_string(levels.size()) + " reels for " +
               std::to_string(seats) + " slots; the rest are left out");
    levels.resize(seats);
  }
  LayOut(levels, -1);
  // Three reels give 2, which is TRIPLE. An empty ring gives -1, which is not used:
  // RefreshResultRope returns before it asks for a rope.
  CurrentRopeType = static_cast<FactoryRope::eRope>(InputReelCount - 1);
  RefreshResultRope();
}

DataRopeSystem InputReelGroup::ToSaveRecord() const {
  // A merge is paid for when it starts; its animation only shows it, so the file holds the merged ring.
  const std::vector<int> levels = IsMerging ? MergedLevels() : NotedLevels();
  std::vector<DataInputReel> reels;
  reels.reserve(levels.size());
  for (const int level : levels) reels.emplace_back(level);
  // The skin the group gives its reels: kept on an empty rotor too, and already the new one while a won
  // skin is still flying to the reels.
  DataRopeSystem data;
  data.InputReelGroups.emplace_back(Index, ReelMeshIndex, std::move(reels), ReelSlotsActiveCount());
  return data;
}

// ---------------------------------------------------------------- reels and slots

bool InputReelGroup::IsOrdinary(int level) const {
  const GameConfigManager* config = GameConfigManager::Instance;
  return config && level >= 0 && level < config->RopeReelMaterialsCount();
}

std::vector<int> InputReelGroup::NotedLevels() const {
  std::vector<int> levels;
  // One place more than the ring holds, so AddInputReel can append its new level without growing
  // the buffer.
  levels.reserve(Ropes.size() + 1);
  for (const InputReelController* reel : Ropes) levels.push_back(reel->RopeLevel);
  return levels;
}

void InputReelGroup::DestroyAllReels() {
  for (InputReelController* reel : Ropes) reel->Destroy();
  Ropes.clear();
  priceLabelsIdle_ = kPriceLabelsUnset;
}

void InputReelGroup::ClearFill() {
  for (ReelSlot* slot : ReelSlots) slot->SetFree();
}

// `levels` must be a copy made beforehand, since the reels that hold those values are destroyed
// before the new ones are built.
void InputReelGroup::LayOut(const std::vector<int>& levels, int fxIndex) {
  ClearFill();
  DestroyAllReels();
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory && !levels.empty()) Log::Error("InputReelGroup: no rope factory; the ring stays empty");
  const int n = static_cast<int>(levels.size());
  for (int i = 0; factory && i < n; ++i) {
    // The lookup also marks the slot filled, so the next reel cannot get the same one.
    ReelSlot* slot = GetClosestLocalAngle(RingAngle(i, n), false);
    if (!slot) continue;
    if (InputReelController* reel = factory->InputReel(this, slot, levels[i], i == fxIndex))
      Ropes.push_back(reel);
  }
  // Counts the reels really built, not the levels asked for, so a missing slot or a failed
  // template cannot leave the count above the list.
  InputReelCount = static_cast<int>(Ropes.size());
  // The new reels' labels are set at the next step.
  priceLabelsIdle_ = kPriceLabelsUnset;
}

ReelSlot* InputReelGroup::GetClosestLocalAngle(float targetAngle, bool includeInactive) {
  const float r = glm::radians(targetAngle);
  // Angle 0 points along +z and 90 along +x. Distance is measured to this point on the unit circle
  // in the slots' local space.
  const Vec3 d(std::sin(r), 0.0f, std::cos(r));
  ReelSlot* best = nullptr;
  float bestDistance = 10000.0f;
  for (ReelSlot* slot : ReelSlots) {
    if (slot->IsFilled) continue;
    if (!includeInactive && !slot->gameObject().activeSelf()) continue;
    const float distance = glm::length(slot->transform().localPosition() - d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = slot;
    }
  }
  if (!best) {
    Log::Error("InputReelGroup: no free slot for angle " + std::to_string(targetAngle));
    return nullptr;
  }
  // Asking has a side effect: the slot stays taken until SetFree, so a caller that only wants to
  // look must free it.
  best->SetFilled();
  return best;
}

int InputReelGroup::ReelSlotsActiveCount() const {
  int active = 0;
  for (const ReelSlot* slot : ReelSlots)
    if (slot->gameObject().activeSelf()) ++active;
  return active;
}

void InputReelGroup::SetSlotCount(int count) {
  // Must come before the count is checked, as finishing a merge rebuilds the ring and may run a
  // callback that changes it.
  CompleteMerge();
  count = std::clamp(count, 0, ReelSlotsTotalCount());
  if (count < InputReelCount) {
    Log::Error("InputReelGroup: " + std::to_string(count) + " slots cannot seat " +
               std::to_string(InputReelCount) + " reels; keeping " + std::to_string(InputReelCount));
    count = InputReelCount;
  }
  // All slots are freed and hidden first, so the ring is spread evenly again rather than extended:
  // going from 3 to 4 moves the spacing from 120 to 90 degrees.
  for (ReelSlot* slot : ReelSlots) {
    slot->SetFree();
    slot->gameObject().SetActive(false);
  }
  // Inactive slots have to be included, since all of them were hidden just above.
  for (int i = 0; i < count; ++i)
    if (ReelSlot* slot = GetClosestLocalAngle(RingAngle(i, count), true)) slot->gameObject().SetActive(true);
  // The picks above left their slots marked filled. LayOut clears those marks before it seats
  // reels, here or at the next change.
  if (InputReelCount > 0) RegenarateAll();
}

void InputReelGroup::RegenarateAll() {
  CompleteMerge();
  LayOut(NotedLevels(), -1);
  CurrentRopeType = static_cast<FactoryRope::eRope>(InputReelCount - 1);
  RefreshResultRope();
}

bool InputReelGroup::AddInputReel(bool withFx, int level) {
  if (level < 0) {
    Log::Error("InputReelGroup: refused a reel of level " + std::to_string(level));
    return false;
  }
  // This can be asked before the merge is finished because InputReelCount already counts the
  // merging reels as one.
  if (!IsReelAddable()) return false;
  CompleteMerge();
  std::vector<int> levels = NotedLevels();
  levels.push_back(level);
  const int n = static_cast<int>(levels.size());
  // The new level is last in the ring, so n - 1 is the reel that grows; -1 matches none.
  LayOut(levels, withFx ? n - 1 : -1);
  CurrentRopeType = static_cast<FactoryRope::eRope>(InputReelCount - 1);
  RefreshResultRope();
  return true;
}

bool InputReelGroup::RemoveInputReel(int levelToRemove) {
  if (InputReelCount <= 0) return false;
  CompleteMerge();
  std::vector<int> levels = NotedLevels();
  // Takes out every reel of this level, not just the first. With levels 1, 3, 1 and a request for
  // 1, only the 3 remains. The ring is rebuilt even when nothing matched.
  std::erase(levels, levelToRemove);
  LayOut(levels, -1);
  CurrentRopeType = static_cast<FactoryRope::eRope>(InputReelCount - 1);
  RefreshResultRope();
  return true;
}

bool InputReelGroup::AddReelSlot(int multiplier) {
  const int active = ReelSlotsActiveCount();
  if (multiplier <= 0 || active >= kMaxActiveSlots || active >= ReelSlotsTotalCount()) return false;
  SetSlotCount(std::min(active + multiplier, ReelSlotsTotalCount()));
  return true;
}

bool InputReelGroup::RemoveReelSlot() {
  const int active = ReelSlotsActiveCount();
  if (active <= 0) return false;
  // A slot is taken away only while one stands empty, so the reels still fit after the count drops
  // by one.
  if (InputReelCount >= active) {
    Log::Info("InputReelGroup: every slot holds a reel; no slot removed");
    return false;
  }
  SetSlotCount(active - 1);
  return true;
}

bool InputReelGroup::IsReelAddable() const {
  return InputReelCount < ReelSlotsActiveCount();
}

// ---------------------------------------------------------------- merging

bool InputReelGroup::IsMergable() const {
  return !ChooseMerge().Empty();
}

MergeChoice InputReelGroup::ChooseMerge() const {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return {};
  // The buffer is kept between calls, so asking often whether a merge is possible does not
  // allocate each time.
  mergeScratch_.clear();
  for (const InputReelController* reel : Ropes) mergeScratch_.push_back(reel->RopeLevel);
  return MergeRule::Choose(mergeScratch_, CountToMerge, config->RopeReelMaterialsCount(),
                           InputReelCount >= ReelSlotsActiveCount());
}

std::vector<InputReelController*> InputReelGroup::GetMergable(int mergableCount) const {
  std::vector<InputReelController*> chosen;
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return chosen;
  const MergeChoice choice = MergeRule::Group(NotedLevels(), mergableCount, config->RopeReelMaterialsCount());
  return Taken(choice);
}

std::vector<InputReelController*> InputReelGroup::Taken(MergeChoice choice) const {
  std::vector<InputReelController*> chosen;
  // Takes the earliest matches in ring order: for levels 1, 2, 1, 1 and a choice of two at level
  // 1, the reels at positions 0 and 2. A count of zero yields an empty list.
  for (InputReelController* reel : Ropes)
    if (reel->RopeLevel == choice.Level && static_cast<int>(chosen.size()) < choice.Count)
      chosen.push_back(reel);
  return chosen;
}

bool InputReelGroup::MergeInputReel(std::function<void(int)> mergedCb) {
  if (IsMerging) return false;
  std::vector<InputReelController*> chosen = Taken(ChooseMerge());
  if (chosen.empty()) return false;

  // The state is complete before the sequence starts, because IMerge, FinishMerge and a save all
  // read it.
  IsMerging = true;
  merging_ = std::move(chosen);
  mergedCb_ = std::move(mergedCb);
  mergeNewLevel_ = merging_.front()->RopeLevel + 1;
  // The result counts at once: six reels with two merging give 6 + 1 - 2 = 5, so a reel can be
  // added during the animation.
  InputReelCount += 1 - static_cast<int>(merging_.size());
  ClearFill();
  // The spools leave their slots; they stay under the group so hiding the map hides them too.
  for (InputReelController* reel : merging_)
    if (reel->BottomTip) reel->BottomTip->gameObject().SetParent(&gameObject(), true);
  mergeSequence_ = StartSequence(IMerge(false));
  // With no sequence to carry the merge to its end, it is finished here. The IsMerging test keeps
  // one that has already ended from finishing twice.
  if (mergeSequence_ == 0 && IsMerging) FinishMerge();
  return true;
}

Sequence InputReelGroup::IMerge(bool resume) {
  // A resumed merge lets the frame of the enable pass before it moves anything or finishes.
  if (resume) co_await NextFrame();
  for (;;) {
    const float dt = Time::deltaTime();
    for (InputReelController* reel : merging_) {
      Transform* tip = reel->BottomTip;
      if (!tip) continue;
      // At 7.5 units per second a reel 3 units away comes within the arrival distance of 0.1 after
      // about 0.39 seconds.
      tip->setPosition(MoveTowards(tip->position(), kMeetingPoint, kMergeMoveSpeed * dt));
      tip->setLocalScale(MoveTowards(tip->localScale(), Vec3(0.0f), kMergeShrinkSpeed * dt));
      tip->Rotate(Vec3(1.0f, 0.0f, 0.0f), kMergeSpinSpeed * dt);
    }
    const Transform* last = merging_.empty() ? nullptr : merging_.back()->BottomTip;
    // Only the last reel taken decides the arrival; the others are not waited for. If it has no
    // tip there is nothing to wait for, and the merge ends at once.
    if (!last || glm::length(last->position() - kMeetingPoint) < kMergeArrivalDistance) break;
    co_await NextFrame();
  }
  // Cleared before FinishMerge, not after: its callback may start another merge, whose id would be
  // lost.
  mergeSequence_ = 0;
  FinishMerge();
}

void InputReelGroup::CompleteMerge() {
  if (!IsMerging) return;
  // The sequence has to stop before the finish, which destroys the reels it moves.
  StopSequence(mergeSequence_);
  FinishMerge();
}

std::vector<int> InputReelGroup::MergedLevels() const {
  std::vector<int> levels;
  levels.reserve(Ropes.size());
  for (const InputReelController* reel : Ropes)
    if (std::find(merging_.begin(), merging_.end(), reel) == merging_.end())
      levels.push_back(reel->RopeLevel);
  levels.push_back(mergeNewLevel_);
  return levels;
}

void InputReelGroup::FinishMerge() {
  mergeSequence_ = 0;
  mergeInterrupted_ = false;
  const int newLevel = mergeNewLevel_;
  // Read while merging_ and the old reels still exist, since both decide the result. The pointers
  // are dropped next, before LayOut destroys what they point to.
  const std::vector<int> levels = MergedLevels();
  merging_.clear();
  const int n = static_cast<int>(levels.size());
  LayOut(levels, n - 1);

  const GameConfigManager* config = GameConfigManager::Instance;
  if (FactoryEffect* fx = FactoryEffect::Instance; fx && config) {
    // One burst at the meeting point in the colour of the level used up, then a larger one at the
    // new reel in its own colour. MergedLevels puts that reel last, so it is the back of Ropes.
    fx->Merge(kMeetingPoint, config->GetRopeReelLevelElement(newLevel - 1).MergeColor, 0.6f);
    if (!Ropes.empty() && Ropes.back()->BottomTip)
      fx->Merge(Ropes.back()->BottomTip->position(), config->GetRopeReelLevelElement(newLevel).MergeColor,
                1.25f);
  }
  CurrentRopeType = static_cast<FactoryRope::eRope>(InputReelCount - 1);
  RefreshResultRope();
  // Cleared before the callback: what it starts (another merge, a new reel) sees a settled ring.
  std::function<void(int)> cb = std::move(mergedCb_);
  // A moved-from std::function may still hold something, so it is emptied explicitly. The local
  // copy lets the callback store a new one by starting another merge.
  mergedCb_ = nullptr;
  IsMerging = false;
  if (cb) cb(newLevel);
}

// ---------------------------------------------------------------- queries

std::vector<const Material*> InputReelGroup::GetCurrentMaterials() const {
  std::vector<const Material*> materials;
  materials.reserve(Ropes.size());
  GetCurrentMaterials(materials);
  return materials;
}

void InputReelGroup::GetCurrentMaterials(std::vector<const Material*>& out) const {
  out.clear();
  for (const InputReelController* reel : Ropes) out.push_back(reel->GetMaterial());
}

std::vector<int> InputReelGroup::GetCurrentRopeLevels() const {
  std::vector<int> levels;
  GetCurrentRopeLevels(levels);
  return levels;
}

void InputReelGroup::GetCurrentRopeLevels(std::vector<int>& out) const {
  // Special reels are left out, so the result can be shorter than Ropes and its positions need not
  // match the ring's.
  out.clear();
  for (const InputReelController* reel : Ropes)
    if (IsOrdinary(reel->RopeLevel)) out.push_back(reel->RopeLevel);
}

int InputReelGroup::ActiveReelMeshIndex() const {
  return Ropes.empty() ? 0 : Ropes.front()->ActiveReelMeshIndex();
}

// ---------------------------------------------------------------- looks

void InputReelGroup::SetReelMeshIndex(int index) {
  // Stored even with no reels, because each reel built later takes its mesh from here in
  // Initialize.
  ReelMeshIndex = index;
  for (InputReelController* reel : Ropes) reel->SetReelMesh(index);
}

void InputReelGroup::SetStretchingScaleForSpeedMultiplier(int multiplier) {
  // Both factors are kept because the reels need their product, and either one can change alone.
  SpeedMultiplier = multiplier;
  for (InputReelController* reel : Ropes)
    reel->SetStretchingScaleForMultiplier(SpeedMultiplier, AutoClickMultiplier);
}

void InputReelGroup::SetStretchingScaleForAutoclickMultiplier(int multiplier) {
  AutoClickMultiplier = multiplier;
  for (InputReelController* reel : Ropes)
    reel->SetStretchingScaleForMultiplier(SpeedMultiplier, AutoClickMultiplier);
}

void InputReelGroup::RefreshResultRope() {
  if (OutputRope) {
    // Hidden first so that the old rope is not seen together with its replacement before the
    // destruction takes effect.
    OutputRope->SetActive(false);
    scene().Destroy(*OutputRope);
    OutputRope = nullptr;
  }
  // No strands, no rope: the ring can only be empty again after a special rope ends.
  if (Ropes.empty() || !ResultRopesParent || !FactoryRope::Instance) return;
  if (auto* rope = FactoryRope::Instance->CustomResultRope(CurrentRopeType, GetCurrentMaterials(),
                                                           ResultRopesParent, Vec3(0.0f), kResultRopeLength))
    OutputRope = &rope->gameObject();
}

// ---------------------------------------------------------------- turning and paying

void InputReelGroup::Rotate(float amount) {
  // Both parents take the very same turn, so the strands' tops and the result rope cannot drift
  // apart.
  const Quat& turn = ringTurn_(amount);
  if (ResultRopesParent) ResultRopesParent->Rotate(turn);
  if (MoveStrategy) MoveStrategy->Move(amount);
  if (TopRotatorParent) TopRotatorParent->Rotate(turn);
  MoneyTotalRotate += amount;

  const GameConfigManager* config = GameConfigManager::Instance;
  const float idle = config ? config->IdleRotatingSpeedMultiplier : 0.15f;
  // The 5% margin keeps a multiplier resting at the idle value on the idle side despite rounding:
  // an idle value of 0.15 gives a limit of 0.1575.
  const bool idling = MSystem && MSystem->RotateSpeedMultiplier() < idle * 1.05f;
  // The labels show or hide as the rotor starts or stops idling, and a new ring gets them set once; the
  // prices they show follow the income level in IPerSec.
  const int labelsIdle = idling ? 1 : 0;
  if (labelsIdle != priceLabelsIdle_) {
    priceLabelsIdle_ = labelsIdle;
    for (InputReelController* reel : Ropes) reel->SetPriceText(idling);
  }

  if (MoneyTotalRotate > kPaymentAngle) Pay();
}

void InputReelGroup::Pay() {
  // The scratch list is shared with IncomePerSecond, so each user refills it just before reading
  // it.
  GetCurrentRopeLevels(levelScratch_);
  // Without a money point the amount is 0, yet the sound, the observer call and the haptic still
  // happen.
  const float amount = MoneyPoint ? MoneyPoint->Collect(levelScratch_) : 0.0f;
  if (CoinManager::Instance) CoinManager::Instance->AddCoin(amount);
  if (EventManager::Instance) EventManager::Instance->QuilloMoneyEvent("Rotate", amount);
  if (InGameAudioManager::Instance) InGameAudioManager::Instance->PlayWhoosh();
  if (MObserver) MObserver->OnMoneyAdd();
  if (FactoryEffect::Instance && MoneyPoint) {
    const Vec3 at = MoneyPoint->transform().position() + Vec3(0.5f, 0.35f, 0.0f);
    FactoryEffect::Instance->Text(at, "+$" + TextUtility::MoneyToString(amount, "0"));
  }
  MoneyTotalRotate = 0.0f;
  if (HapticUtility::Instance) HapticUtility::Instance->Haptic(1, false, false);
}

// Uses the regulated speed, not the current one. At 180 degrees per second and a payment of 10 the
// rate is 10 per second.
float InputReelGroup::IncomePerSecond() {
  if (!MSystem || !MoneyPoint) return 0.0f;
  GetCurrentRopeLevels(levelScratch_);
  return IncomeRule::PerSecond(MSystem->GetSpeedRegulated(), MoneyPoint->CalculateMoney(levelScratch_));
}

Sequence InputReelGroup::IPerSec() {
  if (ObjPerSec) ObjPerSec->SetActive(false);
  // The label stays hidden through two waits, first for the game state and then for a first reel.
  // Neither is repeated later; only a new enable starts the sequence over.
  while (!GameManager::Instance || GameManager::Instance->GameState != GameManager::eState::GAME)
    co_await WaitSeconds(kPerSecPeriod);
  while (InputReelCount <= 0) co_await WaitSeconds(kPerSecPeriod);
  if (ObjPerSec) ObjPerSec->SetActive(true);
  // The label is written again only when the income moves: most beats it has not.
  float shownIncome = std::numeric_limits<float>::quiet_NaN();
  const Text* shownOn = nullptr;
  for (;;) {
    if (MSystem && MoneyPoint && TxtPerSec && MSystem->GetSpeed() > 0.0f) {
      const float income = IncomePerSecond();
      // The label itself is compared too, so one assigned later gets its text even if the income
      // has not moved.
      if (income != shownIncome || TxtPerSec != shownOn) {
        TxtPerSec->text = "$" + TextUtility::MoneyToString(income, "0.0") + "/s";
        shownIncome = income;
        shownOn = TxtPerSec;
      }
    }
    // The reels' price labels follow an income upgrade on the same beat.
    const int incomeLevel = PrefUtility::GetIncomeLevel();
    // Outside the speed test above, so prices are refreshed while the rotor stands still as well.
    for (InputReelController* reel : Ropes) reel->RefreshPriceText(incomeLevel);
    co_await WaitSeconds(kPerSecPeriod);
  }
}

}  // namespace lumora
