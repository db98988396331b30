#include "rope/RopeSystemController.h"

// Placeholder bodies so the game builds while the map is being written; replaced as a whole.
namespace lumora {

void RopeSystemController::FixedUpdate() {}
void RopeSystemController::Initialize(int index) {
  rotateSpeedMultiplier_ = 0.0f;
  index_ = index;
  isInitialized_ = true;
  IsEnabled = true;
}
void RopeSystemController::StartSystem() {}
void RopeSystemController::AddNewInputReel(int) {}
void RopeSystemController::RemoveInputReel(int) {}
void RopeSystemController::AddReelSlot(int) {}
void RopeSystemController::RemoveReelSlot() {}
void RopeSystemController::MergeInputReel(std::function<void(int, int)>) {}
void RopeSystemController::SetReelMeshIndex(int) {}
bool RopeSystemController::IsMergable() const { return false; }
bool RopeSystemController::IsReelAddable() const { return false; }
bool RopeSystemController::IsReelXAddable(int) const { return false; }
std::vector<const Material*> RopeSystemController::GetCurrentMaterials() const { return {}; }
std::vector<int> RopeSystemController::GetCurrentRopeLevels() const { return {}; }
int RopeSystemController::GetCurrentMaxRopeLevel() const { return -1; }
float RopeSystemController::GetSpeed() const { return 0; }
float RopeSystemController::GetSpeedRegulated() const { return 0; }
void RopeSystemController::ActivateBonusMoney(float) {}
void RopeSystemController::DeactivateBonusMoney() {}
void RopeSystemController::ActivateBonusSpeed(int) {}
void RopeSystemController::DeactivateBonusSpeed() {}
void RopeSystemController::ActivateBonusClick(int) {}
void RopeSystemController::DeactivateBonusClick() {}
void RopeSystemController::SellRolls(int) {}
void RopeSystemController::SellRollsWithMultiplier(int) {}
void RopeSystemController::SpeedClick() {}
void RopeSystemController::ReadFromSave() {}
void RopeSystemController::Refresh() {}
void RopeSystemController::OnTouchDown(Vec2) {}
void RopeSystemController::OnTouchUp() {}
void RopeSystemController::OnSell() {}
void RopeSystemController::OnRollCreated(int) {}
void RopeSystemController::OnRollPartCreated() {}
void RopeSystemController::OnRollSell() {}
void RopeSystemController::OnMoneyAdd() {}
bool RopeSystemController::IsMerging() const { return false; }
int RopeSystemController::ReelSlotsActiveCount() const { return 0; }
int RopeSystemController::RopesCount() const { return 0; }
int RopeSystemController::RollCount() const { return 0; }
int RopeSystemController::CurrentRopeType() const { return -1; }
Vec3 RopeSystemController::MoneyPointPosition() const { return Vec3(0.0f); }

}  // namespace lumora
