// The game in a window, for players: the same game and engine as the driver, with SDL2 and GL. A scripted
// run (--frames) leaves its last frame (--screenshot) and where everything on the screen lies (--layout).
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/LayoutCheck.h"
#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "platform/desktop/ClientOptions.h"
#include "platform/desktop/DesktopClient.h"
#include "presentation/Screenshot.h"

namespace {

bool WriteScreenshot(lumora::DesktopClient& client, const std::filesystem::path& file) {
  lumora::Screenshot::Image image;
  client.ReadFrame(image.rgba, image.width, image.height);
  if (!lumora::Screenshot::WritePng(file, image, lumora::Screenshot::PngSpeed::Fast)) return false;
  lumora::Log::Info("client: screenshot written to " + file.string());
  return true;
}

// The driver's `layout` answer for what the window shows now.
bool WriteLayout(lumora::DesktopClient& client, const std::filesystem::path& file) {
  nlohmann::ordered_json answer;
  answer["layout"] = lumora::LayoutCheck::ToJson(lumora::LayoutCheck::Check(client.scene()));
  std::string error;
  if (!lumora::WriteFileAtomically(file, answer.dump(2) + "\n", &error)) {
    lumora::Log::Error("client: layout not written to " + file.string() + ": " + error);
    return false;
  }
  lumora::Log::Info("client: layout written to " + file.string());
  return true;
}

int Play(const lumora::ClientOptions& options) {
  lumora::DesktopClient client(options);
  if (!client.Start()) return 1;
  const int code = client.Run();
  if (code != 0) return code;
  if (!options.screenshot.empty() && !WriteScreenshot(client, options.screenshot)) return 1;
  if (!options.layout.empty() && !WriteLayout(client, options.layout)) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const lumora::ParsedClientOptions parsed = lumora::ParseClientOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "lumora: %s\n%s", parsed.error.c_str(), lumora::ClientUsage());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(lumora::ClientUsage(), stdout);
    return 0;
  }
  const int code = Play(*parsed.options);
  SDL_Quit();
  return code;
}
