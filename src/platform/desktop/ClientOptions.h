#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

// What the window client was asked to do on its command line.
struct ClientOptions {
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr int kMinimumSide = 64;
  static constexpr int kMaximumSide = 8192;

  std::optional<std::string> dataDir;
  std::optional<std::filesystem::path> remoteConfig;
  int windowWidth = kDefaultWidth;
  int windowHeight = kDefaultHeight;
  // A phone's notch and home indicator to keep clear of, in window units: top, right, bottom, left.
  float safeTop = 0.0f, safeRight = 0.0f, safeBottom = 0.0f, safeLeft = 0.0f;
  // With frames > 0 the client renders that many frames on the virtual clock and exits.
  int frames = 0;
  std::filesystem::path screenshot;
  // After the scripted frames: what the screen shows and where (the driver's `layout` answer) as JSON.
  std::filesystem::path layout;
  uint64_t seed = 1;
  bool seedGiven = false;  // --seed on the line: played runs draw from it too, not only scripted ones
  // Scripted runs only: a tap on the button bound to `name` (the driver's names) once `seconds` of the
  // virtual clock have passed.
  struct Press {
    std::string name;
    double seconds = 0.0;
  };
  std::vector<Press> presses;
  bool help = false;

  bool IsScripted() const { return frames > 0; }
};

struct ParsedClientOptions {
  std::optional<ClientOptions> options;
  std::string error;  // why the line was refused, when options is empty
};

// Reads the arguments after the program name. Refuses unknown flags, missing values and values out of
// range with a message for the player.
ParsedClientOptions ParseClientOptions(const std::vector<std::string>& args);
const char* ClientUsage();

}  // namespace lumora
