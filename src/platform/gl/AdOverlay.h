#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/services/AdvertisingWrapper.h"
#include "engine/ui/RectTransform.h"

namespace lumora {

// The test advertisement shown over the game: it counts down, then offers its close button (the reward
// is earned) in place of the skip button, which ends it early with no reward. It takes every finger while
// it is open.
class AdOverlay {
 public:
  static constexpr double kCountdownSeconds = 5.0;

  void Open(std::string_view placement);
  bool IsOpen() const { return open_; }
  const std::string& Placement() const { return placement_; }
  // Real seconds since the advertisement opened.
  void Advance(double realSeconds);
  double Elapsed() const { return elapsed_; }
  bool CanClose() const { return open_ && elapsed_ >= kCountdownSeconds; }
  // Whole seconds left on the countdown, as the overlay shows them (0 once it can close).
  int SecondsLeft() const;

  // Canvas rectangles of the two buttons.
  static Rect SkipRect();
  static Rect CloseRect();

  // A press lands on whatever button is under it; the release there ends the advertisement with the
  // button's result. A release elsewhere, or on the close button before it is offered, does nothing.
  void PointerDown(Vec2 canvasPoint);
  std::optional<RewardedResult> PointerUp(Vec2 canvasPoint);
  // The finger was taken away: whatever it pressed stays unpressed.
  void PointerCancel() { pressed_ = Target::None; }

 private:
  enum class Target { None, Skip, Close };
  Target TargetAt(Vec2 p) const;

  std::string placement_;
  double elapsed_ = 0.0;
  bool open_ = false;
  Target pressed_ = Target::None;
};

}  // namespace lumora
