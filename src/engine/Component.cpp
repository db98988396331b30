/*
 * Forwards a component's timing and activity requests to its scene, which holds the sequences and
 * schedules and runs the hooks. The component itself keeps only flags and live counters. The scene
 * is reached through the owner, which is null until the component is attached, so a constructor
 * must not make these calls.
 */
#include "engine/Component.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace lumora {

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}

// The flag is stored even when no hook can run now; on an inactive or destroyed component that is
// all that happens. While a batch is open, the owner is queued instead.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& s = scene();
  if (destroyed_ || !owner_->activeInHierarchy()) return;
  if (s.batchDepth_ > 0) return s.AddToBatch(*owner_);
  if (!enabled) return s.DisableComponent(*this);
  // Not woken yet: its object is waking right now and will enable it after its Awake.
  if (awoken_) s.EnableComponent(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  return scene().StartSequence(*this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) {
  scene().StopSequence(*this, id);
}
void Component::StopAllSequences() {
  if (liveSequences_ > 0) scene().StopAllSequences(*this);
}
bool Component::IsSequenceRunning(SequenceId id) const {
  return scene().IsSequenceRunning(*this, id);
}

void Component::Schedule(std::string_view name, double delay, std::function<void()> method) {
  scene().AddSchedule(*this, name, delay, 0.0, std::move(method));
}
void Component::ScheduleRepeating(std::string_view name, double delay, double period,
                                  std::function<void()> method) {
  // Written as a negation so that NaN, which fails every comparison, is caught too. A period of 0
  // means a single run, just as Schedule passes it.
  if (!(period > 0.0) || !std::isfinite(period)) {
    Log::Error("ScheduleRepeating " + std::string(name) + " on " + owner_->name() +
               ": the period must be a positive number of seconds; it runs once");
    period = 0.0;
  }
  scene().AddSchedule(*this, name, delay, period, std::move(method));
}
bool Component::IsScheduled(std::string_view name) const {
  return scene().IsScheduled(*this, name);
}
void Component::CancelSchedule(std::string_view name) {
  scene().CancelSchedule(*this, name, false);
}
void Component::CancelAllSchedules() {
  if (liveSchedules_ > 0) scene().CancelSchedule(*this, {}, true);
}

}  // namespace lumora
