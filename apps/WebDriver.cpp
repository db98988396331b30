/*
 * Answers the driver commands' host calls from the live page client: time, scene and input come
 * straight from client_, while records and the data folder come from its platform. Nothing is
 * cached here, so each answer reflects the client at the moment of the call.
 */
#include "WebDriver.h"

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

// Never null here: the address is that of the audio's own record, not a copy.
const RecentRecords<AudioPlay>* WebDriver::SoundsPlayed() {
  return &client_.platform().Audio().Plays();
}

const RecentRecords<HapticPulse>* WebDriver::PulsesPlayed() {
  return &client_.platform().Haptics().Pulses();
}

void WebDriver::AddHostState(Json& state) {
  state["adOpen"] = client_.platform().Ads().Overlay().IsOpen();
  state["frames"] = client_.Frames();
  state["paused"] = client_.Paused();
  state["soundOutput"] = client_.platform().Audio().HasOutput();
}

void WebDriver::AddRectAnswer(Json& a, const Rect& rect) {
  // Canvas y grows upward and CSS y downward, so the top edge is y + height: a rect at (10, 20)
  // sized 100 by 50 converts (10, 70) and (110, 20).
  const Vec2 topLeft = client_.CanvasToCss({rect.x, rect.y + rect.height});
  const Vec2 bottomRight = client_.CanvasToCss({rect.x + rect.width, rect.y});
  a["css"] = Json{{"x", topLeft.x},
                  {"y", topLeft.y},
                  {"width", bottomRight.x - topLeft.x},
                  {"height", bottomRight.y - topLeft.y}};
}

std::string_view WebDriver::Refusal(DriverCommands::Optional command) const {
  if (command == DriverCommands::Optional::AdOutcome)
    return "the page shows test advertisements: answer them on the screen";
  if (command == DriverCommands::Optional::Screen) return "the page's own size is the screen: resize it";
  // Any command not matched above lands here, including one added to Optional later.
  return "reload the page instead";
}

}  // namespace lumora
