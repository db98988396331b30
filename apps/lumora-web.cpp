// The game in a browser page. The page script mounts the persistent data folder before main runs; main
// boots the game and hands the frames to the page. lumora_driver answers the driver's line protocol;
// lumora_pause and lumora_resume are the page leaving and coming back to the screen.
#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "WebDriver.h"
#include "engine/Log.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/WebClient.h"

namespace {

std::unique_ptr<lumora::WebClient> client;
std::unique_ptr<lumora::WebDriver> driver;
std::string answer;  // stays valid until the next call, for the page to copy

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumora_driver(const char* line) {
  if (!driver) {
    answer = R"({"ok":false,"error":"the game is not running"})";
    return answer.c_str();
  }
  try {
    answer = driver->Execute(line ? line : "").dump();
  } catch (const std::exception& e) {
    lumora::Log::Error(std::string("driver: ") + e.what());
    answer = nlohmann::ordered_json{{"ok", false}, {"error", e.what()}}.dump();
  }
  return answer.c_str();
}

// The page script calls these as the page is hidden or put away, and shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_pause() {
  if (client) client->Pause();
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumora_resume() {
  if (client) client->Resume();
}

int main() {
  lumora::WebClient::Options options;
  options.dataFolder = std::string(lumora::BrowserStorage::kDataFolder);
  client = std::make_unique<lumora::WebClient>(options);
  if (!client->Start()) {
    lumora::Log::Error("web: the game could not start in this browser");
    EM_ASM({
      if (Module.lumoraFailed) Module.lumoraFailed();
    });
    return 1;
  }
  driver = std::make_unique<lumora::WebDriver>(*client);
  client->RunInPage();
  return 0;
}
