#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/services/AnalyticsSdk.h"

namespace lumora {

// The one component through which the game reports what the player does: counter events, the
// publisher's events with the balance and merge level, and level completed (also sent by token to
// the attribution SDK).
class EventManager final : public Component {
 public:
  static inline EventManager* Instance = nullptr;

  // Counter events. Each value is what is sent; it equals the identifier except for three.
  static constexpr std::string_view Click_AddRope = "Click_AddRope";
  static constexpr std::string_view Click_MergeRopes = "Click_MergeRopes";
  static constexpr std::string_view Click_IncomeUpgrade = "Click_IncomeUpgrade";
  static constexpr std::string_view Click_MyRope = "Click_MyRope";
  static constexpr std::string_view Click_Knit = "Click_Knit";
  static constexpr std::string_view Click_Knit_Sell = "Click_Knit_Sell";
  static constexpr std::string_view Click_Knit_Dress = "Click_Knit_Dress";
  static constexpr std::string_view Click_Knit_Share = "Click_Knit_Share";
  static constexpr std::string_view Click_Next_Map = "Click_Next_Map";
  static constexpr std::string_view Click_Prev_Map = "Click_Prev_Map";
  static constexpr std::string_view Knit_Finish = "Knit_Finish";
  static constexpr std::string_view Popup_Shown = "Offer_Popup_Shown";
  static constexpr std::string_view Popup_Closed = "Offer_Popup_Closed";
  static constexpr std::string_view RW = "RW_Total";
  static constexpr std::string_view RW_Shown = "RW_Shown";
  static constexpr std::string_view RW_Popup = "RW_Popup";
  static constexpr std::string_view RW_RopeSell = "RW_RopeSell";
  static constexpr std::string_view RW_Upgrade = "RW_Upgrade";
  static constexpr std::string_view RW_Upgrade_AddRope = "RW_Upgrade_AddRope";
  static constexpr std::string_view RW_Upgrade_AddRope_Menu = "RW_Upgrade_AddRope_Menu";
  static constexpr std::string_view RW_Upgrade_AddRope_Button = "RW_Upgrade_AddRope_Button";
  static constexpr std::string_view RW_Upgrade_AddRope_Button_X = "RW_Upgrade_AddRope_Button_X";
  static constexpr std::string_view RW_Upgrade_MergeRopes = "RW_Upgrade_MergeRopes";
  static constexpr std::string_view RW_Upgrade_MergeRopes_X = "RW_Upgrade_MergeRopes_X";
  static constexpr std::string_view RW_Upgrade_Income = "RW_Upgrade_Income";
  static constexpr std::string_view RW_Upgrade_Income_X = "RW_Upgrade_Income_X";
  static constexpr std::string_view RW_Bonus = "RW_Bonus";
  static constexpr std::string_view RW_Bonus_AutoClick = "RW_Bonus_AutoClick";
  static constexpr std::string_view RW_Bonus_AutoClick_Button = "RW_Bonus_AutoClick_Button";
  static constexpr std::string_view RW_Bonus_AutoClick_Popup = "RW_Bonus_AutoClick_Popup";
  static constexpr std::string_view RW_Bonus_XSpeed = "RW_Bonus_XSpeed";
  static constexpr std::string_view RW_Bonus_XSpeed_Button = "RW_Bonus_XSpeed_Button";
  static constexpr std::string_view RW_Bonus_XSpeed_Popup = "RW_Bonus_XSpeed_Popup";
  static constexpr std::string_view RW_Bonus_XMoney = "RW_Bonus_XMoney";
  static constexpr std::string_view RW_Bonus_XMoney_Button = "RW_Bonus_XMoney_Button";
  static constexpr std::string_view RW_Bonus_XMoney_Popup = "RW_Bonus_XMoney_Popup";
  static constexpr std::string_view RW_Bonus_SpecialRope = "RW_Bonus_SpecialRope";
  static constexpr std::string_view RW_Bonus_SpecialRope_Button = "RW_Bonus_SpecialRope_Button";
  static constexpr std::string_view RW_Bonus_SpecialRope_Popup = "RW_Bonus_SpecialRope_Popup";
  static constexpr std::string_view RW_Bonus_ExtraRope = "RW_Bonus_ExtraRope";
  static constexpr std::string_view RW_Bonus_ScaleSlot = "RW_Bonus_ScaleSlot";
  static constexpr std::string_view RW_Bonus_Rope_Popup = "RW_Bonus_Rope_Popup";
  static constexpr std::string_view RW_Knit = "RW_Knit";
  static constexpr std::string_view RW_Knit_MoreRope_Popup = "RW_Knit_MoreRope_Popup";
  static constexpr std::string_view RW_Knit_Sell = "RW_Knit_Sell";
  static constexpr std::string_view RW_Knit_Model = "RW_Knit_Model";
  static constexpr std::string_view RW_Knit_Model_Popup = "RW_Knit_Model_Popup";
  static constexpr std::string_view RW_Knit_Model_Button = "RW_Knit_Model_Button";
  static constexpr std::string_view RW_Knit_Model_Button_ = "RW_Knit_Model_Button_";

  static constexpr int kCounterCount = 49;
  static constexpr double kTransactionPeriod = 120.0;

  EventManager();
  void Awake() override;
  void OnDestroy() override;

  void Event(std::string_view name);
  // Sends every prefix of the name (split at "_") that is a known identifier, then the whole name.
  void Event(std::string_view name, bool isRecursion);
  void QuilloEvent(std::string_view name, ParameterBag bag);
  void QuilloMoneyEvent(std::string_view type, float amount);
  void LevelCompleted(int level);
  void QuilloTransactionEvent();

  // Identifier -> sent name, for every counter constant.
  std::map<std::string, std::string, std::less<>> events;
  int quilloMoneyEventCounter = 0;

  static bool CarriesBalance(std::string_view name);
};

}  // namespace lumora
