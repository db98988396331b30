// Bakes the game's font into the distance atlas the clients read at start, so neither the window nor the
// page spends its first frames baking it. Run by the build: lumora-fontbake <font.ttf> <out.atlas>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "platform/gl/FontAtlas.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumora-fontbake <font.ttf> <out.atlas>\n");
    return 2;
  }
  lumora::FontAtlas atlas;
  if (!atlas.Load(argv[1]) || !atlas.Save(argv[2])) return 1;
  lumora::Log::Info("fontbake: " + std::string(argv[2]) + ", " + std::to_string(atlas.Width()) + " x " +
                    std::to_string(atlas.Height()));
  return 0;
}
