/*
 * Connects the shared driver commands to the game running in the page, taking the clock, scene,
 * input and records from the client and its platform. It adds a few facts to the state and one
 * command that finds a target on the page. The client is used without checks, so it must have been
 * started.
 */
#include "platform/web/WebDriver.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebPlatform.h"

namespace lumora {

using Json = DriverCommands::Json;

void WebDriver::Advance(double seconds) {
  client_.Advance(seconds);
}

double WebDriver::Clock() const {
  return client_.GameSeconds();
}

Scene& WebDriver::scene() {
  return client_.scene();
}

UIInput& WebDriver::input() {
  return client_.input();
}

const std::filesystem::path& WebDriver::DataFolder() {
  return client_.platform().DataFolder();
}

const HeadlessAnalytics& WebDriver::Analytics() {
  return client_.platform().Analytics();
}

const RecentRecords<AudioPlay>* WebDriver::SoundsPlayed() {
  // The records stay the platform's own; the pointer is good only while the platform lives.
  return &client_.platform().Audio().Plays();
}

const RecentRecords<HapticPulse>* WebDriver::PulsesPlayed() {
  return &client_.platform().Haptics().Pulses();
}

void WebDriver::AddHostState(Json& state) {
  state["adOpen"] = client_.platform().Ads().Overlay().IsOpen();
  state["frames"] = client_.Frames();
  state["soundOutput"] = client_.platform().Audio().HasOutput();
}

std::optional<Json> WebDriver::HostCommand(const DriverCommands::Words& w) {
  // An empty result says the command is not handled here. The first word is read unchecked, so the
  // caller must pass at least one.
  if (w[0] != "rect") return std::nullopt;
  if (w.size() < 2) return DriverCommands::Refuse("missing argument: name");
  return Where(w[1]);
}

std::string_view WebDriver::Refusal(DriverCommands::Optional command) const {
  if (command == DriverCommands::Optional::AdOutcome)
    return "the page shows test advertisements: answer them on the screen";
  return "reload the page instead";
}

Json WebDriver::Where(std::string_view name) {
  GameObject* target = DriverCommands::FindTarget(client_.scene(), name);
  if (!target) return DriverCommands::Refuse("unknown");
  if (!target->activeInHierarchy()) return DriverCommands::Refuse("hidden");
  const Rect rect = UIRectOf(*target);
  // Canvas y grows upwards, so the top edge is y + height: a target at y 100 with height 50 has
  // its top at 150 and its bottom at 100. CanvasToCss flips them, which makes the top the smaller
  // value and the height below positive.
  const Vec2 topLeft = client_.CanvasToCss({rect.x, rect.y + rect.height});
  const Vec2 bottomRight = client_.CanvasToCss({rect.x + rect.width, rect.y});
  Json a = DriverCommands::Ok();
  a["css"] = Json{{"x", topLeft.x},
                  {"y", topLeft.y},
                  {"width", bottomRight.x - topLeft.x},
                  {"height", bottomRight.y - topLeft.y}};
  return a;
}

}  // namespace lumora
