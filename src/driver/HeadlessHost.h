#pragma once

#include <string_view>
#include <vector>

#include "driver/DriverCommands.h"
#include "driver/HeadlessGame.h"

namespace lumora {

// The headless game as the driver commands see it: every optional command, recorded sounds and pulses,
// advances of up to a week of game time.
class HeadlessHost : public DriverCommands::Host {
 public:
  explicit HeadlessHost(HeadlessGame::Options options) : game_(std::move(options)) {}

  HeadlessGame& game() { return game_; }

  double MaxAdvanceSeconds() const override;
  std::string_view MaxAdvanceText() const override { return "one week"; }
  void Advance(double seconds) override { game_.Advance(seconds); }
  double Clock() const override { return game_.VirtualSeconds(); }
  Scene& scene() override { return game_.scene(); }
  UIInput& input() override { return game_.input(); }
  const std::filesystem::path& DataFolder() override { return game_.platform().DataFolder(); }
  const HeadlessAnalytics& Analytics() override { return game_.platform().Analytics(); }
  const RecentRecords<AudioPlay>* SoundsPlayed() override { return &game_.platform().Audio().Plays(); }
  const RecentRecords<HapticPulse>* PulsesPlayed() override { return &game_.platform().Haptics().Pulses(); }
  void SetAdOutcome(HeadlessAdvertisingWrapper::ScriptedOutcome outcome) override;
  void Restart(double awaySeconds) override { game_.Restart(awaySeconds); }
  void Kill(double awaySeconds) override { game_.Kill(awaySeconds); }

 private:
  HeadlessGame game_;
};

}  // namespace lumora
