#include "ui/MenuGame.h"

// Placeholder bodies so the game links while the HUD is being written; replaced as a whole.
namespace lumora {

void MenuGame::OnEnable() {}
void MenuGame::OnDisable() {}
void MenuGame::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
void MenuGame::Initialize() {}
void MenuGame::RefreshUpgrades() {}
void MenuGame::RefreshBonusUI() {}
void MenuGame::SellBtnFlow(int, Vec3) {}
void MenuGame::SetTapToSpeedUpVisibility(bool) {}
void MenuGame::SetBtnFlowVisibility(bool, bool) {}
void MenuGame::SetBtnFlowState(bool) {}
void MenuGame::SetSell5xButtonVisibility(bool) {}
bool MenuGame::GetSell5xButtonVisibility() const { return false; }
void MenuGame::SetSell5xFill(float) {}
void MenuGame::SetSell5xColor(Color) {}
void MenuGame::SetSell5xButtonText(int) {}
void MenuGame::SetSell5XPriceText(float) {}
void MenuGame::SetAutoClickUI(bool, int) {}
void MenuGame::SetPlayerRank(int) {}
UIBonusStateItem* MenuGame::GetUIBonusStateItem(int) const { return nullptr; }
GameObject* MenuGame::GetUIBonusButton(int) const { return nullptr; }
void MenuGame::OnClick_NextMap() {}
void MenuGame::OnClick_PreviousMap() {}
void MenuGame::OnClick_Sell() {}
void MenuGame::OnClick_Sell5X() {}
void MenuGame::OnClick_MyRopes() {}
void MenuGame::OnClick_Settings() {}
void MenuGame::OnClick_Knitting() {}
void MenuGame::OnClick_ExitSettings() {}
void MenuGame::OnClick_Ranking() {}
void MenuGame::OnDown_Touch(Vec2) {}
void MenuGame::OnUp_Touch() {}
void MenuGame::OnApplicationPause() {}

}  // namespace lumora
