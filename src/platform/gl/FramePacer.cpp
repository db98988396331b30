#include "platform/gl/FramePacer.h"

#include <algorithm>

namespace lumora {

void FramePacer::FramePresented(double now, bool changed, bool visible) {
  if (changed && visible) lastChange_ = now;
  idle_ = !visible || now - lastChange_ >= kSettleSeconds;
  const double period = idle_ ? kIdleFrameSeconds : kFrameSeconds;
  // Keep to a steady beat, but never try to catch up on frames a stall has already lost.
  nextDue_ = std::max(nextDue_ + period, now + period * 0.5);
  if (nextDue_ > now + period) nextDue_ = now + period;
}

double FramePacer::WaitSeconds(double now) const {
  return std::max(0.0, nextDue_ - now);
}

void FramePacer::Wake(double now) {
  // A busy pacer keeps its beat; an idle one answers the finger at once.
  if (idle_) nextDue_ = std::min(nextDue_, now);
  lastChange_ = now;
  idle_ = false;
}

}  // namespace lumora
