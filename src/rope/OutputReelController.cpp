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
  if (IncomingRopesParent) IncomingRopesParent->TurnInWorld(incomingTurn_(-amount));
  RotationToRoll += amount * kRollWindRatio;
  if (RollRotatorParent) RollRotatorParent->TurnInWorld(rollTurn_(amount * kRollWindRatio));
  if (RotationToRoll > kFillStepAngle) FillStep();
}

void OutputReelController::FillStep() {
  RotationToRoll = 0.0f;
  // One step can only outrun the first-roll rule at speeds no bonus reaches; start the roll then.
  if (Rolls.empty()) AddRoll();
  const int count = RollCount();
  const int first = count >= LineCount() ? count - LineCount() : 0;
  for (int i = first; i < count; ++i) {
    LiveRoll(i)->AddFill();
    BuryUnder(i);
  }
  rollsChanged_ = true;
  if (MObserver) MObserver->OnRollPartCreated();
  if (!Rolls.empty() && Rolls.back()->IsFilled()) AddRoll();
  RefreshMoneyText();
}

void OutputReelController::BuryUnder(int index) {
  // Each line's rolls are larger than the last's and wind over them: once a roll is full, the one under it
  // is out of sight for good.
  if (index >= LineCount() && LiveRoll(index)->IsFilled()) LiveRoll(index - LineCount())->SetBuried(true);
}

void OutputReelController::SettleBuriedRolls(int rollsAfter) {
  // The fill steps reach the last line and bury the line under it: rolls before those two lines' worth
  // never change again. A roll left unburied (only a damaged save makes one) keeps itself and the rolls
  // after it in the scene, so the records stay the oldest rolls in order.
  const int keep = 2 * LineCount();
  size_t settled = 0;
  while (settled < Rolls.size() && static_cast<int>(settledRolls_.size() + settled) < rollsAfter - keep &&
         Rolls[settled]->IsBuried()) {
    CustomRoll* roll = Rolls[settled];
    settledRolls_.Add(*roll, roll->transform().localPosition());
    if (FactoryRope::Instance) {
      FactoryRope::Instance->ReleaseRoll(roll);
    } else {
      roll->gameObject().SetActive(false);
      scene().Destroy(roll->gameObject());
    }
    ++settled;
  }
  if (settled == 0) return;
  Rolls.erase(Rolls.begin(), Rolls.begin() + static_cast<std::ptrdiff_t>(settled));
  // The roll it copied from is gone; it is past every fill step, so it never asks for it again.
  if (!Rolls.empty()) Rolls.front()->PreviousRoll = nullptr;
}

void OutputReelController::AddRoll() {
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory) return;
  const int i = RollCount();
  SettleBuriedRolls(i + 1);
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
  const size_t total = static_cast<size_t>(RollCount());
  const size_t settle = total > line ? total - line : 0;
  SettledSums& s = settled_;
  const bool valid = s.count <= settle && s.config == config && s.incomeLevel == incomeLevel;
  if (!valid) s = SettledSums{0, config, incomeLevel, 0.0f, 0.0f};
  for (; s.count < settle && s.count < settledRolls_.size(); ++s.count) {
    s.money += settledRolls_.GetPriceValue(s.count, incomeLevel);
    s.length += settledRolls_.FillPropotion(s.count);
  }
  for (; s.count < settle; ++s.count) {
    const CustomRoll* roll = LiveRoll(static_cast<int>(s.count));
    s.money += roll->GetPriceValue(incomeLevel);
    s.length += roll->FillPropotion();
  }
}

float OutputReelController::CalculateMoney() const {
  if (RollCount() == 0) return 0.0f;
  // One read of the income level for all parts: it cannot change within the sum.
  const int incomeLevel = PrefUtility::GetIncomeLevel();
  SettleSums(incomeLevel);
  // The kept sums reach past the settled records, so the rest are rolls in the scene.
  float money = settled_.money;
  for (int i = static_cast<int>(settled_.count); i < RollCount(); ++i)
    money += LiveRoll(i)->GetPriceValue(incomeLevel);
  return money;
}

float OutputReelController::CalculateLength() const {
  if (RollCount() == 0) return 0.0f;
  SettleSums(PrefUtility::GetIncomeLevel());
  float length = settled_.length;
  for (int i = static_cast<int>(settled_.count); i < RollCount(); ++i) length += LiveRoll(i)->FillPropotion();
  return length;
}

Vec3 OutputReelController::GetRollsMiddleWorldPoint() const {
  if (RollCount() == 0) return Vec3(0.0f);
  Vec3 sum(0.0f);
  // A settled roll stood under the rotator where its record says, as a roll in the scene still does.
  for (size_t i = 0; i < settledRolls_.size(); ++i) {
    const Vec3& local = settledRolls_.LocalPosition(i);
    sum += RollRotatorParent ? RollRotatorParent->TransformPoint(local) : local;
  }
  for (const CustomRoll* roll : Rolls) sum += roll->transform().position();
  return sum / static_cast<float>(RollCount());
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
  rollsChanged_ = rollsChanged_ || RollCount() > 0;
  Rolls.clear();
  settledRolls_.Clear();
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
  rolls.reserve(static_cast<size_t>(RollCount()));
  for (size_t i = 0; i < settledRolls_.size(); ++i) rolls.push_back(settledRolls_.ToSaveRecord(i));
  for (const CustomRoll* roll : Rolls) rolls.push_back(roll->ToSaveRecord());
  return rolls;
}

void OutputReelController::FromSave(const std::vector<DataRoll>& rolls) {
  if (RollCount() > 0) {
    Log::Error("OutputReelController: the reel already holds rolls; the saved ones are not added");
    return;
  }
  for (const DataRoll& saved : rolls) {
    if (saved.Parts.empty()) continue;
    const int before = RollCount();
    AddRoll();
    if (RollCount() == before) continue;
    Rolls.back()->Restore(saved);
    // Each full roll hides the one it winds over, as it did when it was wound; the buried ones then
    // settle as the next rolls come, as they did while winding.
    BuryUnder(RollCount() - 1);
  }
  if (RollCount() > 0) {
    if (MObserver) MObserver->OnRollPartCreated();
    RefreshMoneyText();
  }
  rollsChanged_ = false;
}

size_t OutputReelController::ReserveGrowth() {
  FactoryRope* factory = FactoryRope::Instance;
  if (!factory || !MSystem || MSystem->RopesCount() <= 0) return 0;
  const auto started = std::chrono::steady_clock::now();
  // Two lines' worth are in the scene at most, and one more roll while the next line starts.
  const size_t reserved = static_cast<size_t>(std::max(kReservedRolls, 2 * LineCount() + 2));
  const size_t inUse = Rolls.size();
  Rolls.reserve(inUse + reserved);
  if (RollRotatorParent) {
    GameObject& rotator = RollRotatorParent->gameObject();
    rotator.ReserveChildren(rotator.children().size() + reserved);
  }
  const std::vector<const Material*> materials = MSystem->GetCurrentMaterials();
  settledRolls_.Reserve(kReservedSettledRolls, std::max<size_t>(materials.size(), 1));
  const auto type = static_cast<FactoryRope::eRope>(MSystem->CurrentRopeType());
  const size_t made = factory->ReserveRolls(type, materials, reserved, inUse);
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
