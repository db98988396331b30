/*
 * Keeps the money and rope labels in step with the wallet by rewriting each one when CoinManager
 * signals a new total, and floats a "-1" at the rope counter when KnittingSystem reports rope
 * spent. The constructor subscribes all three callbacks; Initialize later decides whether the rope
 * counter is shown. A label that is not assigned is skipped.
 */
#include "ui/MenuGlobals.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"
#include "knitting/KnittingSystem.h"
#include "presentation/FactoryEffect.h"

namespace lumora {

MenuGlobals::MenuGlobals() {
  Instance = this;
  listening_.push_back(CoinManager::onMoneyChanged.Subscribe([this](float money) { SetGold(money); }));
  listening_.push_back(CoinManager::onRopeChanged.Subscribe([this](float rope) { SetRope(rope); }));
  listening_.push_back(KnittingSystem::onRopeSpent.Subscribe([this] { ShowRopeSpent(); }));
}

void MenuGlobals::OnDestroy() {
  // A newer instance may already have taken over the pointer, so it is cleared only while it still
  // names this one.
  if (Instance == this) Instance = nullptr;
  listening_.clear();
}

void MenuGlobals::Initialize() {
  const bool knit = GameConfigManager::Instance && GameConfigManager::Instance->IsKnitEnabled;
  if (ObjRope) ObjRope->SetActive(knit);
}

void MenuGlobals::SetGold(float gold) {
  if (txtGold) txtGold->text = "$" + TextUtility::MoneyToString(gold, "0");
}

void MenuGlobals::SetRope(float rope) {
  if (txtRope) txtRope->text = TextUtility::MoneyToString(rope, "0.0") + "m";
}

Transform* MenuGlobals::RopeTextPosition() const {
  return txtRope ? &txtRope->transform() : nullptr;
}

void MenuGlobals::ShowRopeSpent() {
  Transform* counter = RopeTextPosition();
  // The offset is a share of the canvas reference height: a height of 2000 would give -50.
  if (FactoryEffect::Instance && counter)
    FactoryEffect::Instance->UIRopeUsedText(&counter->gameObject(),
                                            Vec3(0.0f, -0.025f * Canvas::kReferenceHeight, 0.0f), "-1");
}

}  // namespace lumora
