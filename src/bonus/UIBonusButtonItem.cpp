/*
 * Drives one bonus button, with `id` selecting both the idle animation and the BonusManager call
 * made on a click. The animation is built once in Start and loops until the object goes; Refresh
 * is separate and concerns the add-slots button alone.
 */
#include "bonus/UIBonusButtonItem.h"

#include <algorithm>
#include <string>

#include "bonus/BonusManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphics.h"
#include "frame/MainLevelManager.h"
#include "rope/InputReelGroup.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

// FastBeyond360 is needed for a full turn: the start and end angles are the same orientation, so a
// shortest-way rotation would not move.
TweenHandle LocalTurn(Transform& icon) {
  return Tweens::LocalRotate(icon, Vec3(0, 0, -360), 0.5f, RotateMode::FastBeyond360).SetEase(Ease::InFlash);
}

}  // namespace

void UIBonusButtonItem::Start() {
  BuildIdleAnimation();
}

void UIBonusButtonItem::BuildIdleAnimation() {
  if (!trnIcon) return;
  Transform& icon = *trnIcon;
  auto sequence = Tweens::Sequence(scene());
  sequence.AppendInterval(static_cast<float>(kIdlePause));
  // Each bonus adds its own wait to the shared 5 s pause, so the buttons do not all move together:
  // x-speed first stirs at 5.2 s, add-slots at 5.4 s, auto-click at 6 s. An unknown id only gets
  // the pause.
  switch (id) {
    // Two yoyo loops shrink the icon and bring it back, so each round ends at the scale it began
    // with.
    case AUTO_CLICK:
      sequence.AppendInterval(1.0f).Append(
          Tweens::Scale(icon, Vec3(0.2f), 0.4f).SetEase(Ease::InFlash).SetLoops(2, LoopType::Yoyo));
      break;
    case X_MONEY:
      sequence.AppendInterval(0.5f).Append(
          Tweens::PunchRotation(icon, Vec3(0, 0, 20), 0.4f, 10, 1).SetEase(Ease::InFlash));
      break;
    case X_SPEED:
      sequence.AppendInterval(0.2f).Append(
          Tweens::PunchPosition(icon, Vec3(10, 0, 0), 0.4f, 10, 1).SetEase(Ease::InFlash));
      break;
    case SPECIAL_ROPE:
      sequence.AppendInterval(0.8f).Append(LocalTurn(icon));
      break;
    case SCALE_SLOT:
      sequence.AppendInterval(0.4f).Append(LocalTurn(icon));
      break;
    default:
      break;
  }
  sequence.Build().SetLoops(-1).SetLink(gameObject());
}

void UIBonusButtonItem::OnClick() {
  BonusManager* bonus = BonusManager::Instance;
  if (!bonus) return;
  switch (id) {
    case AUTO_CLICK:
      return bonus->OnAutoClick();
    case X_MONEY:
      return bonus->OnXMoney();
    case X_SPEED:
      return bonus->OnSpeedUp();
    case SPECIAL_ROPE:
      return bonus->OnAddSpecialRope();
    case SCALE_SLOT:
      return bonus->OnScaleSlot();
    default:
      return;
  }
}

void UIBonusButtonItem::Refresh() {
  if (id != SCALE_SLOT) return;
  const RopeSystemController* map =
      MainLevelManager::Instance ? MainLevelManager::Instance->ActiveRopeSystem : nullptr;
  if (!map) return;
  const int slots = map->ReelSlotsActiveCount();
  // Without a reel group the slot total is unknown, so the general maximum stands in for it.
  const int total =
      map->MInputReelGroup ? map->MInputReelGroup->ReelSlotsTotalCount() : InputReelGroup::kMaxActiveSlots;
  // The ring cannot grow past its slots: the bonus would bring nothing.
  const int most = std::min(InputReelGroup::kMaxActiveSlots, total);
  if (slots >= most) {
    gameObject().SetActive(false);
    return;
  }
  // The bonus is shown as two more slots, capped at the limit: with a limit of 10, 7 slots show
  // "X9" and 9 show "X10".
  if (txtMultiplier) txtMultiplier->text = "X" + std::to_string(std::min(slots + 2, most));
}

}  // namespace lumora
