/*
 * Dresses one reel for its level, hangs its strand between two parents and keeps its stretching
 * and price label up to date. Initialize comes first: it records the level that later price
 * lookups use, then moves the strand's ends out of the reel's own hierarchy. The group then drives
 * it from outside, toggling the label as the rotor turns and refreshing its value on a slower
 * beat. Destroy ends its use and takes the moved ends with it.
 */
#include "rope/InputReelController.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/VerletRope.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"
#include "persistence/PrefUtility.h"
#include "rope/InputReelGroup.h"
#include "rope/ReelSlot.h"
#include "rope/RotationFixer.h"

namespace lumora {

void InputReelController::Initialize(InputReelGroup* mGroup, ReelSlot* sitPoint, int level, bool withFx) {
  const GameConfigManager* config = GameConfigManager::Instance;
  const Material* material = config ? config->GetRopeReelLevelElement(level).RopeMaterial : nullptr;
  if (MRopeRenderer) MRopeRenderer->setSharedMaterial(material);
  if (MReelRenderer) MReelRenderer->setSharedMaterial(material);
  RopeLevel = level;

  // Both ends must be seated before the lean below, which measures the strand between their final
  // positions.
  if (TopTip && mGroup && mGroup->TopRotatorParent) {
    TopTip->gameObject().SetParent(&mGroup->TopRotatorParent->gameObject());
    TopTip->setLocalPosition(Vec3(0.0f));
  }
  if (BottomTip && sitPoint && sitPoint->SitPoint) {
    BottomTip->gameObject().SetParent(&sitPoint->SitPoint->gameObject());
    BottomTip->setLocalPosition(Vec3(0.0f));
    BottomTip->setLocalRotation(QuatIdentity());
  }
  if (TopTip && BottomTip) {
    // Leans the strand's top an eighth of a unit toward its spool so the strands fan out.
    const Vec3 delta = BottomTip->position() - TopTip->position();
    const float length = glm::length(delta);
    // The guard avoids dividing by zero when the ends coincide. Otherwise the lean depends on the
    // slope: a delta of (3, -4, 0) has length 5, so d.x is 0.6 and the top moves 0.075 along x.
    const Vec3 d = length < 0.00001f ? Vec3(0.0f) : delta / length;
    TopTip->setPosition(TopTip->position() + Vec3(kTopTipPull * d.x, 0.0f, kTopTipPull * d.z));
  }

  if (withFx) StartSequence(IGrow());
  if (mGroup) {
    SetStretchingScaleForMultiplier(mGroup->SpeedMultiplier, mGroup->AutoClickMultiplier);
    SetReelMesh(mGroup->ReelMeshIndex);
  }
}

Sequence InputReelController::IGrow() {
  if (!ReelMesh) co_return;
  ReelMesh->setLocalScale(Vec3(0.0f));
  // All three axes start at zero and grow alike, so x alone tells when the mesh has reached full
  // size.
  while (ReelMesh->localScale().x < 1.0f) {
    ReelMesh->setLocalScale(MoveTowards(ReelMesh->localScale(), Vec3(1.0f), kGrowSpeed * Time::deltaTime()));
    co_await NextFrame();
  }
  ReelMesh->setLocalScale(Vec3(1.0f));
  co_await NextFrame();
}

void InputReelController::SetReelMesh(int index) {
  if (ObjReels.empty()) return;
  // An index out of range takes the nearest mesh: with three meshes, 7 shows the last and -1 the
  // first.
  const int chosen = std::clamp(index, 0, static_cast<int>(ObjReels.size()) - 1);
  for (int i = 0; i < static_cast<int>(ObjReels.size()); ++i)
    if (ObjReels[i]) ObjReels[i]->SetActive(i == chosen);
}

int InputReelController::ActiveReelMeshIndex() const {
  for (int i = 0; i < static_cast<int>(ObjReels.size()); ++i)
    if (ObjReels[i] && ObjReels[i]->activeSelf()) return i;
  return 0;
}

float InputReelController::StretchingScaleFor(int product) {
  if (product <= 1) return 1.1f;
  if (product <= 5) return 0.8f;
  if (product <= 10) return 0.4f;
  if (product <= 15) return 0.2f;
  if (product <= 30) return 0.1f;
  return 1.0f;
}

void InputReelController::SetStretchingScaleForMultiplier(int speedMultiplier, int clickMultiplier) {
  // The factors count only as a product: speed 2 and auto-click 3 give 6, so 0.4. An auto-click
  // factor of 0 makes the product 0 and gives 1.1.
  stretchingScale_ = StretchingScaleFor(speedMultiplier * clickMultiplier);
  if (MRope) MRope->stretchingScale = stretchingScale_;
}

void InputReelController::SetPriceText(bool state) {
  if (!MRotationFixer) return;
  GameObject& label = MRotationFixer->gameObject();
  // Leaving early on an unchanged state keeps the repeated calls from reading the saved income
  // level.
  if (label.activeSelf() == state) return;
  label.SetActive(state);
  if (state) WritePrice(PrefUtility::GetIncomeLevel());
}

void InputReelController::RefreshPriceText(int incomeLevel) {
  if (MRotationFixer && MRotationFixer->gameObject().activeSelf()) WritePrice(incomeLevel);
}

void InputReelController::WritePrice(int incomeLevel) {
  const GameConfigManager* config = GameConfigManager::Instance;
  if (!config) return;
  const float gain = config->GetMoneyPointSingleRopeGain(RopeLevel, incomeLevel);
  // The starting value of -1 lets a first gain of zero or more through; after that the text is
  // built only for a new gain. Callers have already checked MRotationFixer.
  if (gain == shownPrice_) return;
  shownPrice_ = gain;
  MRotationFixer->SetText("$" + TextUtility::MoneyToString(gain, "0.0"));
}

const Material* InputReelController::GetMaterial() const {
  return MReelRenderer ? MReelRenderer->sharedMaterial() : nullptr;
}

void InputReelController::Destroy() {
  // Hidden at once and gone at the end of the frame: the next layout must not see them.
  Scene& s = scene();
  for (Transform* tip : {TopTip, BottomTip}) {
    if (!tip) continue;
    tip->gameObject().SetActive(false);
    s.Destroy(tip->gameObject());
  }
  // Cleared so that nothing reaches the dying ends through this reel during the rest of the frame.
  TopTip = nullptr;
  BottomTip = nullptr;
  gameObject().SetActive(false);
  s.Destroy(gameObject());
}

}  // namespace lumora
