/*
 * Turns a press on a colour button into knitting with that button's rope level: the press starts
 * the active knitting system with ReelIndex and the release stops it. Initialize has to set
 * ReelIndex before Refresh, which locks the button while the highest rope level is below it.
 */
#include "knitting/UIKnitItemColor.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnittingSystem.h"

namespace lumora {
namespace {

KnittingSystem* Knitting() {
  return MainLevelManager::Instance ? MainLevelManager::Instance->ActiveKnittingSystem : nullptr;
}

}  // namespace

void UIKnitItemColor::Initialize(int reelIndex) {
  ReelIndex = reelIndex;
  if (imgSource && GameConfigManager::Instance)
    imgSource->sprite = GameConfigManager::Instance->GetRopeReelLevelElement(reelIndex).MaterialSprite;
}

void UIKnitItemColor::Refresh(int currentMaxRopeLevel) {
  if (Locked) Locked->SetActive(currentMaxRopeLevel < ReelIndex);
}

bool UIKnitItemColor::IsLocked() const {
  return Locked && Locked->activeSelf();
}

void UIKnitItemColor::OnTouchDown() {
  if (IsLocked()) return;
  IsTouchDown = true;
  if (KnittingSystem* knitting = Knitting()) knitting->StartKnitting(ReelIndex);
}

// The release skips the lock check, so a button that gets locked during a press still clears
// IsTouchDown and stops the knitting.
void UIKnitItemColor::OnTouchUp() {
  IsTouchDown = false;
  if (KnittingSystem* knitting = Knitting()) knitting->StopKnitting();
}

}  // namespace lumora
