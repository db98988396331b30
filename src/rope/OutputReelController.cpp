#include "rope/OutputReelController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Graphics.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "rope/CustomResultRope.h"
#include "rope/CustomRoll.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

const Vec3 kWorldUp(0.0f, 1.0f, 0.0f);
const Vec3 kWorldRight(1.0f, 0.0f, 0.0f);

void TurnAboutWorldAxis(Transform& t, const Vec3& axis, float degrees) {
  t.setRotation(AngleAxis(degrees, axis) * t.rotation());
}

}  // namespace

void OutputReelController::Initialize(RopeSystemController* system) {
  MSystem = system;
  MObserver = system;
  if (MaxLineCount < 1) {
    Log::Error("OutputReelController: MaxLineCount " + std::to_string(MaxLineCount) + " is below 1; using 1");
    MaxLineCount = 1;
  }
  SetReelMeshIndex(0);
}

void OutputReelController::SetReelMeshIndex(int index) {
  if (ObjReels.empty()) return;
  const int chosen = std::clamp(index, 0, static_cast<int>(ObjReels.size()) - 1);
  for (int i = 0; i < static_cast<int>(ObjReels.size()); ++i)
    if (ObjReels[i]) ObjReels[i]->SetActive(i == chosen);
}

int OutputReelController::ActiveReelMeshIndex() const {
  for (int i = 0; i < static_cast<int>(ObjReels.size()); ++i)
    if (ObjReels[i] && ObjReels[i]->activeSelf()) return i;
  return 0;
}

void OutputReelController::RefreshResultRope() {
  if (InputRope) {
    InputRope->SetActive(false);
    scene().Destroy(*InputRope);
    InputRope = nullptr;
  }
  if (!MSystem || !IncomingRopesParent || !FactoryRope::Instance || MSystem->RopesCount() <= 0) return;
  // Called at a map load and whenever the reels change: the moments the rope of new rolls can change.
  ReserveGrowth();
  const auto type = static_cast<FactoryRope::eRope>(MSystem->CurrentRopeType());
  if (auto* rope = FactoryRope::Instance->CustomResultRope(
          type, MSystem->GetCurrentMaterials(), IncomingRopesParent, Vec3(0.0f), kResultRopeLength))
    InputRope = &rope->gameObject();
}

void OutputReelController::Rotate(float amount) {
  if (RotationToRoll > kFirstRollAngle && Rolls.empty()) {
    AddRoll();
    if (MObserver) MObserver->OnRollPartCreated();
    RefreshMoneyText();
  }
  if (IncomingRopesParent) TurnAboutWorldAxis(*IncomingRopesParent, kWorldUp, -amount);
  RotationToRoll += amount * kRollWindRatio;
  if (RollRotatorParent) TurnAboutWorldAxis(*RollRotatorParent, kWorldRight, amount * kRollWindRatio);
  if (RotationToRoll > kFillStepAngle) FillStep();
}

void OutputReelController::FillStep() {
  RotationToRoll = 0.0f;
  // One step can only outrun the first-roll rule at speeds no bonus reaches; start the roll then.
  if (Rolls.empty()) AddRoll();
  const int count = RollCount();
  const int first = count >= LineCount() ? count - LineCount() : 0;
  for (int i = first; i < count; ++i) {
    Rolls[i]->AddFill();
    // Each line's rolls are larger than the last's and wind over them: once a roll is full, the one
    // under it is out of sight for good.
    if (i >= LineCount() && Rolls[i]->IsFilled()) Rolls[i - LineCount()]->SetBuried(true);
  }
  rollsChanged_ = true;
  if (MObserver) MObserver->OnRollPartCreated();
  if (!Rolls.empty() && Rolls.back()->IsFilled()) AddRoll();
  RefreshMoneyText();
}

void OutputReelController::AddRoll() {
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory) return;
  const int i = RollCount();
  const int line = LineCount();
  const float startX = RollStartPointParent ? RollStartPointParent->localPosition().x : 0.0f;
  const float x = startX + static_cast<float>(i % line) * kRollSpacing;
  const float scale = 1.0f + kLineScaleStep * static_cast<float>(i / line);
  CustomRoll* previous = (i % line != 0 && !Rolls.empty()) ? Rolls.back() : nullptr;
  CustomRoll* roll = factory->CustomRoll(MSystem, RollRotatorParent, Vec3(x, 0.0f, 0.0f), previous, scale);
  if (!roll) return;
  Rolls.push_back(roll);
  rollsChanged_ = true;
  if (MObserver) MObserver->OnRollCreated(RollCount());
}

void OutputReelController::SettleSums(int incomeLevel) const {
  const void* config = GameConfigManager::Instance;
  const size_t line = static_cast<size_t>(LineCount());
  const size_t settle = Rolls.size() > line ? Rolls.size() - line : 0;
  SettledSums& s = settled_;
  const bool valid = s.count <= settle && (s.count == 0 || Rolls[s.count - 1] == s.last) &&
                     s.config == config && s.incomeLevel == incomeLevel;
  if (!valid) s = SettledSums{0, nullptr, config, incomeLevel, 0.0f, 0.0f};
  for (; s.count < settle; ++s.count) {
    s.money += Rolls[s.count]->GetPriceValue(incomeLevel);
    s.length += Rolls[s.count]->FillPropotion();
  }
  s.last = s.count > 0 ? Rolls[s.count - 1] : nullptr;
}

float OutputReelController::CalculateMoney() const {
  if (Rolls.empty()) return 0.0f;
  // One read of the income level for all parts: it cannot change within the sum.
  const int incomeLevel = PrefUtility::GetIncomeLevel();
  SettleSums(incomeLevel);
  float money = settled_.money;
  for (size_t i = settled_.count; i < Rolls.size(); ++i) money += Rolls[i]->GetPriceValue(incomeLevel);
  return money;
}

float OutputReelController::CalculateLength() const {
  if (Rolls.empty()) return 0.0f;
  SettleSums(PrefUtility::GetIncomeLevel());
  float length = settled_.length;
  for (size_t i = settled_.count; i < Rolls.size(); ++i) length += Rolls[i]->FillPropotion();
  return length;
}

Vec3 OutputReelController::GetRollsMiddleWorldPoint() const {
  if (Rolls.empty()) return Vec3(0.0f);
  Vec3 sum(0.0f);
  for (const CustomRoll* roll : Rolls) sum += roll->transform().position();
  return sum / static_cast<float>(Rolls.size());
}

void OutputReelController::ClearRolls() {
  for (CustomRoll* roll : Rolls) {
    if (FactoryRope::Instance) {
      FactoryRope::Instance->ReleaseRoll(roll);
      continue;
    }
    roll->gameObject().SetActive(false);
    scene().Destroy(roll->gameObject());
  }
  rollsChanged_ = rollsChanged_ || !Rolls.empty();
  Rolls.clear();
  // Pooled rolls come back in the same order: sums of the old ones must not pass for the new ones.
  settled_ = {};
  RotationToRoll = 0.0f;
  if (MObserver) MObserver->OnRollSell();
}

float OutputReelController::SellRolls(float multiplier) {
  const float money = CalculateMoney();
  const float length = CalculateLength();
  ClearRolls();
  ReserveGrowth();
  const float earned = money * multiplier;
  if (CoinManager::Instance) CoinManager::Instance->AddCoin(earned);
  if (EventManager::Instance) EventManager::Instance->QuilloMoneyEvent("Sell_Rope", earned);
  const GameConfigManager* config = GameConfigManager::Instance;
  const float perRoll = config ? config->LengthMultiplierGainPerRoll : 12.0f;
  if (CoinManager::Instance) CoinManager::Instance->AddRope(length * perRoll);
  RefreshMoneyText();
  return money;
}

std::vector<DataRoll> OutputReelController::ToSaveRecord() const {
  std::vector<DataRoll> rolls;
  rolls.reserve(Rolls.size());
  for (const CustomRoll* roll : Rolls) rolls.push_back(roll->ToSaveRecord());
  return rolls;
}

void OutputReelController::FromSave(const std::vector<DataRoll>& rolls) {
  if (!Rolls.empty()) {
    Log::Error("OutputReelController: the reel already holds rolls; the saved ones are not added");
    return;
  }
  for (const DataRoll& saved : rolls) {
    if (saved.Parts.empty()) continue;
    AddRoll();
    if (!Rolls.empty()) Rolls.back()->Restore(saved);
  }
  // Each full roll hides the one it winds over, as it did when it was wound.
  for (int i = LineCount(); i < RollCount(); ++i)
    if (Rolls[i]->IsFilled()) Rolls[i - LineCount()]->SetBuried(true);
  if (!Rolls.empty()) {
    if (MObserver) MObserver->OnRollPartCreated();
    RefreshMoneyText();
  }
  rollsChanged_ = false;
}

size_t OutputReelController::ReserveGrowth() {
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory || !MSystem || MSystem->RopesCount() <= 0) return 0;
  const auto started = std::chrono::steady_clock::now();
  const size_t inUse = Rolls.size();
  Rolls.reserve(inUse + kReservedRolls);
  if (RollRotatorParent) {
    GameObject& rotator = RollRotatorParent->gameObject();
    rotator.ReserveChildren(rotator.children().size() + kReservedRolls);
  }
  const auto type = static_cast<FactoryRope::eRope>(MSystem->CurrentRopeType());
  const size_t made = factory->ReserveRolls(type, MSystem->GetCurrentMaterials(), kReservedRolls, inUse);
  if (made == 0) return 0;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  Log::Info("OutputReelController: " + std::to_string(made) + " idle rolls and parts made ready in " +
            std::to_string(took.count()) + " ms");
  return made;
}

void OutputReelController::RefreshMoneyText() {
  const float money = CalculateMoney();
  if (TxtCurrentMoney) TxtCurrentMoney->text = "$" + TextUtility::MoneyToString(money, "0");
  onRollsValueChanged.Raise(money);
}

}  // namespace lumora
