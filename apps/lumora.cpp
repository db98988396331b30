// The game in a window, for players: the same game and engine as the driver, with SDL2 and GL.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/ClientOptions.h"
#include "platform/desktop/DesktopClient.h"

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
  int code = 1;
  {
    lumora::DesktopClient client(*parsed.options);
    if (client.Start()) code = client.Run();
  }
  SDL_Quit();
  return code;
}
