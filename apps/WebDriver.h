#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "driver/DriverCommands.h"

namespace lumora {

class WebClient;

// The driver's line protocol against the game running in the page, so browser tests play the real game
// the way the headless tests do. The same commands and answers, except: `advance` steps the live game at
// once, ten minutes at most (the tab waits for it); `state` adds `adOpen`, `frames`, `paused` (the page is
// away from the screen) and `soundOutput` (whether the browser gave the page a sound output: `sounds` lists
// the clips started either way); `ad`,
// `restart`, `kill`, `quit` and `screen` are refused, since the page shows real test advertisements, a
// reload is the restart and the page's own size is the screen. `rect NAME` adds where the element is on
// the page (CSS pixels of the canvas element), so a test can tap it with a real finger.
class WebDriver final : private DriverCommands::Host {
 public:
  explicit WebDriver(WebClient& client) : client_(client) {}

  nlohmann::ordered_json Execute(std::string_view line) { return commands_.Execute(line); }
  nlohmann::ordered_json State() { return commands_.State(); }

 private:
  double MaxAdvanceSeconds() const override { return 600.0; }
  std::string_view MaxAdvanceText() const override { return "ten minutes in the page"; }
  void Advance(double seconds) override;
  double Clock() const override;
  Scene& scene() override;
  UIInput& input() override;
  const std::filesystem::path& DataFolder() override;
  const HeadlessAnalytics& Analytics() override;
  const RecentRecords<AudioPlay>* SoundsPlayed() override;
  const RecentRecords<HapticPulse>* PulsesPlayed() override;
  void AddHostState(DriverCommands::Json& state) override;
  void AddRectAnswer(DriverCommands::Json& answer, const Rect& canvas) override;
  std::string_view Refusal(DriverCommands::Optional command) const override;

  WebClient& client_;
  DriverCommands commands_{*this};
};

}  // namespace lumora
