#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

class UIBaseBonusFullPopup;

// Earnings while away (off unless `OfflineEarningsEnabled`): the game notes on the wall clock when it
// was last on screen, and at the next start or return pays a share of the income per second for the time
// away, through the welcome-back popup. What is due is stored before the popup opens and cleared in the
// step that pays it, so a game killed with the popup open pays it at the next start, and never twice.
class OfflineEarnings final : public Component {
 public:
  static inline OfflineEarnings* Instance = nullptr;
  // The welcome-back money was paid: the HUD looks again at what it can buy.
  static inline ObserverList<> onPaid;

  static constexpr std::string_view kPlacement = "RW_Offline_X2";
  // A kill gives no chance to note the leave: the time on screen is noted this often instead.
  static constexpr double kSeenPeriod = 5.0;

  OfflineEarnings() { Instance = this; }
  void OnDestroy() override;

  // Start-up has finished: pay what is due (or still due from a popup left open).
  void OnGameStart();
  // The game leaves the screen: note when, and what the map was earning.
  void OnLeave();
  // Back on screen after a leave.
  void OnReturn();

  // The amount waiting to be collected, if any.
  static std::optional<float> Pending();

 private:
  bool Enabled() const;
  void Arrive();
  void NoteSeen();
  void ShowPopup();
  void Pay(bool doubled);
  void AskDouble(UIBaseBonusFullPopup* popup);
  Sequence ISeen();

  bool away_ = false;
  bool started_ = false;
};

}  // namespace lumora
