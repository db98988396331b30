/*
 * Knits one garment at a time: a press starts a sequence that makes stitches at a steady rate,
 * each one taking rope from the wallet, moving the needle and refreshing the sell price. The
 * sequence asks the menu whether a touch is still down and ends when none is. Initialize reads the
 * save, but the garment is built later, by the first Activate or SetItem; leaving the mode only
 * hides it. Progress is written whenever knitting stops, a stitch is undone, a garment is made or
 * the mode is left.
 */
#include "knitting/KnittingSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/FactoryKnitting.h"
#include "knitting/GarmentValue.h"
#include "knitting/KnitItem.h"
#include "knitting/KnittingReel.h"
#include "knitting/MenuKnitting.h"
#include "monetisation/EventManager.h"
#include "persistence/FileSystemHelper.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveSystem.h"
#include "presentation/FactoryEffect.h"
#include "presentation/HapticUtility.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

// A stitch due at a time the frame clock lands on exactly is not put off a frame by rounding.
constexpr double kDueTolerance = 1e-6;

const GameConfigManager* Config() {
  return GameConfigManager::Instance;
}

const Material* LevelMaterial(int level) {
  return Config() ? Config()->GetRopeReelLevelElement(level).RopeMaterial : nullptr;
}

// Without a map the result is -1, which is below the index of every reel, so a refresh locks them,
// while the price counts it as level 0.
int CurrentMaxRopeLevel() {
  const MainLevelManager* levels = MainLevelManager::Instance;
  if (!levels || !levels->ActiveRopeSystem) return -1;
  return levels->ActiveRopeSystem->GetCurrentMaxRopeLevel();
}

float WalletRope() {
  return CoinManager::Instance ? CoinManager::Instance->Rope : 0.0f;
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void KnittingSystem::Initialize() {
  IsItemFinished = false;
  IsKnitting = false;
  SetNeedleAnimating(false);
  SetShown(ObjTutorialArrow, false);
  KnittingReels.clear();
  gameObject().GetComponentsInChildren<KnittingReel>(KnittingReels, true);
  // A reel's place in the search order becomes its rope level, so reordering the reels in the
  // scene changes which rope each one knits.
  for (size_t i = 0; i < KnittingReels.size(); ++i) KnittingReels[i]->Initialize(static_cast<int>(i));
  if (!KnittingReels.empty()) SelectKnitReel(KnittingReels.front());
  saveData = SaveSystem::ReadKnitSystem();
}

void KnittingSystem::Activate() {
  isActive_ = true;
  if (!PrefUtility::GetIsKnitTutorialDone()) SetShown(ObjTutorialArrow, true);
  const int maxLevel = CurrentMaxRopeLevel();
  for (KnittingReel* reel : KnittingReels) reel->Refresh(maxLevel);
  // Without a garment, the loaded save or a fresh start supplies one. Later visits find the hidden
  // object and show it again with its progress intact.
  if (!MItem) {
    if (saveData) {
      CreateNewItem(saveData->ItemIndex, saveData->ItemKnitIndex, saveData->ReelIndexes);
    } else {
      CreateNewItem(0, 0, {});
    }
  } else {
    MItem->gameObject().SetActive(true);
    RefreshNeedlePos();
  }
  Refresh();
}

void KnittingSystem::Deactivate() {
  isActive_ = false;
  // Stopping the sequence from here skips its closing StopKnittingSub, so the flag, the save and
  // the needle are dealt with below.
  StopSequence(knittingSequence_);
  IsKnitting = false;
  SaveCurrent();
  SetNeedleAnimating(false);
  if (MItem) MItem->gameObject().SetActive(false);
}

void KnittingSystem::Refresh() {
  MenuKnitting* menu = MenuKnitting::Instance;
  // Fullness is tested first: a lack of rope does not matter when nothing is left to knit, so the
  // out-of-rope notice is hidden as well.
  if (IsFull()) {
    SetNeedleShown(false);
    SetRopePieceShown(false);
    if (menu) menu->SetRopeFinishedState(false, false);
    return;
  }
  SetNeedleShown(true);
  const bool ropeFinished = WalletRope() <= 1.0f;
  SetRopePieceShown(!ropeFinished);
  // The second argument keeps the offer popup closed; this call only brings the notice up to date.
  if (menu) menu->SetRopeFinishedState(ropeFinished, false);
}

void KnittingSystem::SetItem(int itemIndex) {
  const int index = FactoryKnitting::Instance ? FactoryKnitting::Instance->ClampIndex(itemIndex) : itemIndex;
  // The index is clamped before the comparison: in a list of 5, a request for 9 becomes 4, and if
  // garment 4 is already on the needle its progress is kept.
  if (index == ActiveItemIndex && MItem) return;
  DestroyCurrentItem();
  StopSequence(knittingSequence_);
  IsKnitting = false;
  SetNeedleAnimating(false);
  // The new garment starts at stitch 0 and is saved at once, which replaces the previous garment's
  // progress in the save.
  CreateNewItem(index, 0, {});
}

int KnittingSystem::GetItemSize() const {
  if (MItem) return MItem->StitchCount();
  // Before a garment exists, the saved list's length stands in for its size, because it holds an
  // entry for each stitch, knitted or not.
  if (saveData && !saveData->ReelIndexes.empty()) return static_cast<int>(saveData->ReelIndexes.size());
  return kDefaultItemSize;
}

void KnittingSystem::StartKnitting(Vec3 touchPos) {
  bool hitSomething = false;
  KnittingReel* reel = ReelUnderTouch(touchPos, &hitSomething);
  if (hitSomething) {
    // A press on a locked reel, or on an object that belongs to no reel, starts nothing; it does
    // not fall back to the selected reel.
    if (!reel || reel->IsLocked()) return;
    SelectKnitReel(reel);
    // The flag must be up before the sequence starts, because the stitch loop tests it first and
    // would end without a stitch.
    IsKnitting = true;
    StartKnittingSequence(reel->ReelIndex);
    return;
  }
  // A press that hits nothing knits with the reel selected last, which is the first reel after
  // Initialize.
  if (!SelectedKnittingReel) return;
  IsKnitting = true;
  StartKnittingSequence(SelectedKnittingReel->ReelIndex);
}

void KnittingSystem::StartKnitting(int reelIndex) {
  // Unlike a touch on a reel, this call leaves a sequence in progress alone, so the colour does
  // not change in the middle of it.
  if (IsKnitting) return;
  IsKnitting = true;
  StartKnittingSequence(reelIndex);
}

void KnittingSystem::StartKnittingSequence(int reelIndex) {
  // The old sequence goes first, so that two of them cannot spend rope side by side.
  StopSequence(knittingSequence_);
  knittingSequence_ = StartSequence(IKnitting(reelIndex));
  // A sequence cannot run on an inactive object; nothing is knitting then.
  if (!knittingSequence_) IsKnitting = false;
}

void KnittingSystem::StopKnitting() {
  StopSequence(knittingSequence_);
  // A sequence stopped from outside does not reach its own closing call, so it is made here.
  StopKnittingSub();
}

void KnittingSystem::StopKnittingSub() {
  IsKnitting = false;
  if (MNeedleAnimator) MNeedleAnimator->Play("Idle");
  SetNeedleAnimating(false);
  // The rope for each stitch is spent at once, so the stitches are kept as soon as the finger lifts, not
  // only when the player leaves knitting: a game closed from here must not lose what the rope paid for.
  SaveCurrent();
}

void KnittingSystem::Undo() {
  if (!MItem) return;
  if (FactoryEffect::Instance && Config())
    FactoryEffect::Instance->Knit(MItem->GetCurrentPosition(),
                                  Config()->GetRopeReelLevelElement(LastReelIndex).MergeColor,
                                  kUndoEffectScale);
  // Only the garment, the needle and the save change; the rope spent on the stitch stays spent.
  MItem->RemoveLast();
  RefreshNeedlePos();
  SaveCurrent();
}

void KnittingSystem::Sell(float multiplier) {
  // Worked out while the garment still exists, since CalculateMoney gives 0 without one.
  const float amount = CalculateMoney() * multiplier;
  if (CoinManager::Instance) CoinManager::Instance->AddCoin(amount);
  if (EventManager::Instance) EventManager::Instance->QuilloMoneyEvent("Sell_Knit", amount);
  onGarmentSold.Raise();
  if (HapticUtility::Instance) HapticUtility::Instance->Haptic(3, false, false);
  if (MenuKnitting::Instance) MenuKnitting::Instance->ActivateSellFlow();
  // Brings back what OnKnitItemFinished hid; CreateNewItem moves the needle but does not show it.
  SetRopePieceShown(true);
  SetNeedleShown(true);
  DestroyCurrentItem();
  CreateNewItem(ActiveItemIndex, 0, {});
}

float KnittingSystem::CalculateMoney() const {
  if (!Config() || !MItem) return 0.0f;
  // The price follows the best rope on the map at the moment of asking; the colours knitted and
  // the fill play no part in it.
  return GarmentValue::Price(Config()->RollGainCurve(), CurrentMaxRopeLevel(), PrefUtility::GetIncomeLevel(),
                             MItem->Price);
}

float KnittingSystem::Fill() const {
  return MItem ? MItem->GetFill() : 0.0f;
}

bool KnittingSystem::IsFull() const {
  // With 50 stitches, 49 give 0.98 and only the last one passes the limit. This stays exact up to
  // 1000 stitches, where 999 give 0.999, which is not above it; a larger garment would count as
  // full before its last stitch.
  return Fill() > kFullFill;
}

void KnittingSystem::SaveCurrent() {
  if (!MItem) return;
  SaveSystem::SaveKnitSystem(
      DataKnitSystem(ActiveItemIndex, MItem->CurrentIndex(), MItem->GetKnitItemReelIndexList()));
}

void KnittingSystem::DestroyCurrentItem() {
  if (!MItem) return;
  GameObject& old = MItem->gameObject();
  // Cleared before the object goes, so that no later call in this frame works on a garment about
  // to be destroyed.
  MItem = nullptr;
  // Hidden at once: the object itself goes at the end of the frame.
  old.SetActive(false);
  scene().Destroy(old);
}

void KnittingSystem::CreateNewItem(int index, int currentKnitIndex, const std::vector<int>& reelIndexes) {
  FactoryKnitting* factory = FactoryKnitting::Instance;
  ActiveItemIndex = factory ? factory->ClampIndex(index) : index;
  // Lets the confetti play again for the new garment.
  IsItemFinished = false;
  const Vec3 position = KnitItemPosition ? KnitItemPosition->position() : transform().position();
  MItem = factory ? factory->KnitItem(ActiveItemIndex, position, &gameObject(), currentKnitIndex, reelIndexes)
                  : nullptr;
  if (!MItem) Log::Error("KnittingSystem: garment " + std::to_string(ActiveItemIndex) + " could not be made");
  // The damaged save is kept before the save below replaces it.
  if (MItem && MItem->StoredProgressRefused()) FileSystemHelper::SetAside(SaveSystem::kKnitFile);
  RefreshUI();
  RefreshNeedlePos();
  // Even a fresh garment is saved, so the file matches what is shown; if none could be made,
  // SaveCurrent leaves the file as it is.
  SaveCurrent();
}

void KnittingSystem::RefreshNeedlePos() {
  if (!MItem) return;
  const Vec3 stitch = MItem->GetCurrentPosition();
  if (MNeedle) MNeedle->setPosition(stitch);
  if (MInputRopeTop) MInputRopeTop->setPosition(stitch);
  // The lower end of the rope starts at the reel last knitted with, and stays where it is if that
  // index has no reel.
  if (KnittingReel* reel = ReelAt(LastReelIndex); reel && MInputRopelBottom)
    MInputRopelBottom->setPosition(reel->transform().position());
}

void KnittingSystem::RefreshUI() {
  MenuKnitting* menu = MenuKnitting::Instance;
  // The price goes first, because the menu computes the multiplied price from it when the button
  // status is set.
  if (menu) menu->SetSellPrice(CalculateMoney());
  if (IsFull()) {
    if (menu) menu->SetSellPriceButtonStatus(true);
    // Sent at the last stitch, and also when a save holding a full garment is rebuilt. Further
    // attempts on a full garment do not get here, as Knit returns early.
    if (EventManager::Instance) EventManager::Instance->Event(EventManager::Knit_Finish);
    return;
  }
  if (menu) menu->SetSellPriceButtonStatus(false);
}

void KnittingSystem::Knit(int reelIndex) {
  LastReelIndex = reelIndex;
  const Material* material = LevelMaterial(reelIndex);
  // Rope pays for a stitch that was made, never for a garment with nothing left to knit.
  if (!MItem || !MItem->Knit({material, material})) return;
  const double now = Time::realtimeSinceStartup();
  // At 15 stitches per second a stitch comes about every 0.067 s, so roughly every fourth one
  // raises the text.
  if (now - LastFxTime > kRopeUsedTextPeriod) {
    LastFxTime = now;
    onRopeSpent.Raise();
  }
  if (CoinManager::Instance) CoinManager::Instance->AddRope(-KnitPrice);
  if (KnittingReel* reel = ReelAt(reelIndex)) reel->Rotate();
  RefreshUI();
  RefreshNeedlePos();
}

void KnittingSystem::SelectKnitReel(KnittingReel* reel) {
  SelectedKnittingReel = reel;
  for (KnittingReel* r : KnittingReels) r->SetSelectedState(false);
  if (reel) reel->SetSelectedState(true);
}

void KnittingSystem::OnRopeFinished() {
  SetRopePieceShown(false);
  if (MenuKnitting::Instance) MenuKnitting::Instance->SetRopeFinishedState(true, true);
}

void KnittingSystem::OnKnitItemFinished() {
  // The knitting loop calls this again at each step while a finger rests on a full garment; the
  // flag keeps the confetti to once per garment.
  if (IsItemFinished) return;
  IsItemFinished = true;
  SetRopePieceShown(false);
  SetNeedleShown(false);
  const Vec3 position = KnitItemPosition ? KnitItemPosition->position() : transform().position();
  if (FactoryEffect::Instance) FactoryEffect::Instance->Confetti(position);
}

Sequence KnittingSystem::IKnitting(int reelIndex) {
  // The first knitting started with the arrow on show completes the tutorial, and Activate then no
  // longer shows it.
  if (ObjTutorialArrow && ObjTutorialArrow->activeSelf()) {
    PrefUtility::SetIsKnitTutorialDone(true);
    ObjTutorialArrow->SetActive(false);
  }
  if (MInputReelRopeRenderer) MInputReelRopeRenderer->setSharedMaterial(LevelMaterial(reelIndex));
  // Read once per sequence, so a changed speed takes effect at the next press. 15 stitches per
  // second give a period of about 0.067 s.
  const double period = 1.0 / KnitSpeed();
  // Stitches follow a clock of their own, so the rate holds whatever the frame length.
  double due = Time::time();
  while (IsKnitting) {
    if (HasRopeFor(KnitPrice) && !IsFull()) {
      SetNeedleAnimating(true);
      Knit(reelIndex);
      if (HapticUtility::Instance) HapticUtility::Instance->Haptic(1, false, false);
    } else {
      // Both cases can hold at once: the last of the rope may also have made the last stitch. The
      // loop goes on while the finger stays down, so knitting resumes if rope arrives.
      if (IsFull()) OnKnitItemFinished();
      if (WalletRope() - KnitPrice <= 0.0f) OnRopeFinished();
      SetNeedleAnimating(false);
    }
    // Tested after the stitch, so even a short tap makes one.
    if (!MenuKnitting::Instance || !MenuKnitting::Instance->IsAnyTouchDown()) break;
    // Counting from the due time keeps a slightly late frame from shifting the rhythm: due at
    // 10.067 and reached at 10.080, the next is still 10.133. After a long frame ending at 10.2
    // the clock moves up to 10.2, so missed stitches are dropped rather than made in a burst.
    due = std::max(due + period, Time::time());
    // At least one frame passes between stitches, so a speed above the frame rate is held to one
    // stitch per frame.
    do {
      co_await NextFrame();
    } while (Time::time() + kDueTolerance < due);
  }
  StopKnittingSub();
  co_await NextFrame();
}

KnittingReel* KnittingSystem::ReelAt(int index) const {
  if (index < 0 || index >= static_cast<int>(KnittingReels.size())) return nullptr;
  return KnittingReels[static_cast<size_t>(index)];
}

KnittingReel* KnittingSystem::ReelUnderTouch(Vec3 touchPos, bool* hitSomething) const {
  *hitSomething = false;
  const Camera* camera = Camera::Main(scene());
  if (!camera) return nullptr;
  // The canvas covers the screen, so canvas units stand for pixels.
  const Rect canvas = Canvas::CanvasRect();
  const Vec2 screen(canvas.width, canvas.height);
  const Ray ray = camera->ScreenPointToRay(Vec2(touchPos.x, touchPos.y), screen);
  RaycastHit hit;
  // A null result has two meanings, told apart by the flag: false is empty space, true is an
  // object without a reel.
  if (!Physics::Raycast(scene(), ray, kRayLength, &hit)) return nullptr;
  *hitSomething = true;
  // The collider hit may sit on a child of the reel, so the search climbs through the parents.
  for (const Transform* t = hit.transform; t; t = t->parent())
    if (auto* reel = t->gameObject().GetComponent<KnittingReel>()) return reel;
  return nullptr;
}

float KnittingSystem::KnitSpeed() const {
  const float speed = Config() ? Config()->KnitSpeed : kDefaultKnitSpeed;
  // The speed is a divisor: zero would give an endless period, and a negative one no wait beyond
  // the next frame. NaN and infinity fail the first test.
  if (std::isfinite(speed) && speed > 0.0f) return speed;
  Log::Error("KnittingSystem: KnitSpeed " + std::to_string(speed) + " is not a speed; knitting at " +
             std::to_string(kDefaultKnitSpeed) + " stitches per second");
  return kDefaultKnitSpeed;
}

bool KnittingSystem::HasRopeFor(float cost) const {
  // The exact price is enough: 1 rope still buys a stitch costing 1.
  return WalletRope() - cost >= 0.0f;
}

void KnittingSystem::SetNeedleShown(bool shown) {
  if (MNeedle) MNeedle->gameObject().SetActive(shown);
}

void KnittingSystem::SetRopePieceShown(bool shown) {
  if (MInputReelRopeRenderer) MInputReelRopeRenderer->gameObject().SetActive(shown);
}

void KnittingSystem::SetNeedleAnimating(bool animating) {
  if (MNeedleAnimator) MNeedleAnimator->SetEnabled(animating);
}

}  // namespace lumora
