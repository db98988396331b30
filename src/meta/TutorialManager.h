#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

class RopeSystemController;

// The first-play guide on the rope map: the first reel, the speed-up hint, the sell button at 10 money and
// the first merge. It only points; every button stays usable throughout.
class TutorialManager final : public Component {
 public:
  enum class eStep { NONE, ADD_FIRST_REEL, EARN_10, PAUSE, CAN_MERGE, MERGE, DONE };
  enum class eArrow { ADD_ROPE, MERGE };
  static inline TutorialManager* Instance = nullptr;
  // What the guide points at on the rope map's HUD: an arrow shown or hidden, the speed-up hint, and the
  // sell button (shown, and with its arrow).
  static inline ObserverList<eArrow, bool> onArrow;
  static inline ObserverList<bool> onSpeedUpHint;
  static inline ObserverList<bool, bool> onSellButton;
  static constexpr float kSellMoney = 10.0f;
  static constexpr double kMoneyCheckPeriod = 0.25;
  static constexpr double kHintSeconds = 2.0;
  static constexpr double kMergeCheckPeriod = 0.15;

  TutorialManager() { Instance = this; }
  void OnDestroy() override;

  // From the level manager each time it starts a map.
  void CheckTutorial();

  eStep Step() const { return step_; }
  static std::string_view StepName(eStep step);

  bool IsTutorialActive = false;

 private:
  Sequence ITutorial();
  static bool CanAffordMerge();
  static void SetMergeArrow(bool shown);

  eStep step_ = eStep::NONE;
  SequenceId running_ = 0;
};

}  // namespace lumora
