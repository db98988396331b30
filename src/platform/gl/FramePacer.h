#pragma once

namespace lumora {

// Decides how long the window client may sleep before its next frame. While anything on screen changes
// it keeps the display's rate; once the picture has been still for a moment it wakes only a few times a
// second (input wakes it at once, whatever this says), and a hidden window is ticked slowly too.
class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kIdleFrameSeconds = 1.0 / 8.0;
  static constexpr double kSettleSeconds = 0.5;

  // A frame was presented at `now` (seconds); `changed`: it differed from the one before.
  void FramePresented(double now, bool changed, bool visible);
  // Seconds to wait from `now` until the next frame is due; 0 when it is due already.
  double WaitSeconds(double now) const;
  // Input or a window event arrived: the pacer leaves idle, and an idle one is due at once.
  void Wake(double now);
  bool IsIdle() const { return idle_; }

 private:
  double nextDue_ = 0.0;
  double lastChange_ = 0.0;
  bool idle_ = false;
};

}  // namespace lumora
