#include "monetisation/EventManager.h"

#include <vector>

#include "engine/services/DeploymentSettings.h"
#include "engine/services/Services.h"
#include "frame/CoinManager.h"
#include "monetisation/AttributionTokens.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

double Balance() {
  return CoinManager::Instance ? CoinManager::Instance->Money : 0.0;
}

}  // namespace

EventManager::EventManager() {
  Instance = this;
  events = {
      {"Click_AddRope", std::string(Click_AddRope)},
      {"Click_MergeRopes", std::string(Click_MergeRopes)},
      {"Click_IncomeUpgrade", std::string(Click_IncomeUpgrade)},
      {"Click_MyRope", std::string(Click_MyRope)},
      {"Click_Knit", std::string(Click_Knit)},
      {"Click_Knit_Sell", std::string(Click_Knit_Sell)},
      {"Click_Knit_Dress", std::string(Click_Knit_Dress)},
      {"Click_Knit_Share", std::string(Click_Knit_Share)},
      {"Click_Next_Map", std::string(Click_Next_Map)},
      {"Click_Prev_Map", std::string(Click_Prev_Map)},
      {"Knit_Finish", std::string(Knit_Finish)},
      {"Popup_Shown", std::string(Popup_Shown)},
      {"Popup_Closed", std::string(Popup_Closed)},
      {"RW", std::string(RW)},
      {"RW_Shown", std::string(RW_Shown)},
      {"RW_Popup", std::string(RW_Popup)},
      {"RW_RopeSell", std::string(RW_RopeSell)},
      {"RW_Upgrade", std::string(RW_Upgrade)},
      {"RW_Upgrade_AddRope", std::string(RW_Upgrade_AddRope)},
      {"RW_Upgrade_AddRope_Menu", std::string(RW_Upgrade_AddRope_Menu)},
      {"RW_Upgrade_AddRope_Button", std::string(RW_Upgrade_AddRope_Button)},
      {"RW_Upgrade_AddRope_Button_X", std::string(RW_Upgrade_AddRope_Button_X)},
      {"RW_Upgrade_MergeRopes", std::string(RW_Upgrade_MergeRopes)},
      {"RW_Upgrade_MergeRopes_X", std::string(RW_Upgrade_MergeRopes_X)},
      {"RW_Upgrade_Income", std::string(RW_Upgrade_Income)},
      {"RW_Upgrade_Income_X", std::string(RW_Upgrade_Income_X)},
      {"RW_Bonus", std::string(RW_Bonus)},
      {"RW_Bonus_AutoClick", std::string(RW_Bonus_AutoClick)},
      {"RW_Bonus_AutoClick_Button", std::string(RW_Bonus_AutoClick_Button)},
      {"RW_Bonus_AutoClick_Popup", std::string(RW_Bonus_AutoClick_Popup)},
      {"RW_Bonus_XSpeed", std::string(RW_Bonus_XSpeed)},
      {"RW_Bonus_XSpeed_Button", std::string(RW_Bonus_XSpeed_Button)},
      {"RW_Bonus_XSpeed_Popup", std::string(RW_Bonus_XSpeed_Popup)},
      {"RW_Bonus_XMoney", std::string(RW_Bonus_XMoney)},
      {"RW_Bonus_XMoney_Button", std::string(RW_Bonus_XMoney_Button)},
      {"RW_Bonus_XMoney_Popup", std::string(RW_Bonus_XMoney_Popup)},
      {"RW_Bonus_SpecialRope", std::string(RW_Bonus_SpecialRope)},
      {"RW_Bonus_SpecialRope_Button", std::string(RW_Bonus_SpecialRope_Button)},
      {"RW_Bonus_SpecialRope_Popup", std::string(RW_Bonus_SpecialRope_Popup)},
      {"RW_Bonus_ExtraRope", std::string(RW_Bonus_ExtraRope)},
      {"RW_Bonus_ScaleSlot", std::string(RW_Bonus_ScaleSlot)},
      {"RW_Bonus_Rope_Popup", std::string(RW_Bonus_Rope_Popup)},
      {"RW_Knit", std::string(RW_Knit)},
      {"RW_Knit_MoreRope_Popup", std::string(RW_Knit_MoreRope_Popup)},
      {"RW_Knit_Sell", std::string(RW_Knit_Sell)},
      {"RW_Knit_Model", std::string(RW_Knit_Model)},
      {"RW_Knit_Model_Popup", std::string(RW_Knit_Model_Popup)},
      {"RW_Knit_Model_Button", std::string(RW_Knit_Model_Button)},
      {"RW_Knit_Model_Button_", std::string(RW_Knit_Model_Button_)},
  };
}

void EventManager::Awake() {
  if (!IsScheduled("QuilloTransactionEvent"))
    ScheduleRepeating("QuilloTransactionEvent", kTransactionPeriod, kTransactionPeriod,
                      [this] { QuilloTransactionEvent(); });
}

void EventManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void EventManager::Event(std::string_view name) {
  if (AnalyticsSdk* sdk = Services::Current().analytics) sdk->SendEvent(name, 0, nullptr);
}

void EventManager::Event(std::string_view name, bool /*isRecursion*/) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t cut = name.find('_', start);
    pieces.push_back(
        Trim(name.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start)));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  std::string prefix;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) prefix += '_';
    prefix += pieces[i];
    if (auto it = events.find(prefix); it != events.end()) {
      Event(it->second);
    } else if (i + 1 == pieces.size()) {
      Event(prefix);
    }
  }
}

bool EventManager::CarriesBalance(std::string_view name) {
  static constexpr std::string_view kNames[] = {"play_transaction", "upgrade",       "button_tapped",
                                                "area_changed",     "area_unlocked", "item_unlocked",
                                                "booster_used"};
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

void EventManager::QuilloEvent(std::string_view name, ParameterBag bag) {
  if (CarriesBalance(name)) bag.Set("balance", Balance());
  if (AnalyticsSdk* sdk = Services::Current().analytics)
    sdk->SendEvent(name, PrefUtility::GetMergeLevel(), &bag);
}

void EventManager::QuilloMoneyEvent(std::string_view type, float amount) {
  ParameterBag bag;
  bag.Set("amount", static_cast<double>(amount))
      .Set("final_amount", Balance())
      .Set("source", type)
      .Set("level", PrefUtility::GetMergeLevel());
  QuilloEvent("money", std::move(bag));
}

void EventManager::LevelCompleted(int level) {
  Services& services = Services::Current();
  if (services.analytics) services.analytics->LevelCompleted(level);
  const DeploymentSettings* s = services.settings;
  if (!s || !services.attribution) return;
  const std::string_view token = AttributionTokenFor(level, *s);
  if (!token.empty()) services.attribution->TrackEvent(token);
}

void EventManager::QuilloTransactionEvent() {
  ++quilloMoneyEventCounter;
  const CoinManager* wallet = CoinManager::Instance;
  ParameterBag bag;
  bag.Set("minute", quilloMoneyEventCounter)
      .Set("balance", Balance())
      .Set("total_earn", wallet ? static_cast<double>(wallet->totalEarn) : 0.0)
      .Set("total_spend", wallet ? static_cast<double>(wallet->totalSpend) : 0.0);
  QuilloEvent("play_transaction", std::move(bag));
}

}  // namespace lumora
