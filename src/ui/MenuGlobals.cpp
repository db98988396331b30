#include "ui/MenuGlobals.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphics.h"
#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"

namespace lumora {

void MenuGlobals::OnDestroy() {
  if (Instance == this) Instance = nullptr;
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

}  // namespace lumora
