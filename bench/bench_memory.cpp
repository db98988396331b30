// Resident memory of a game left running: the headless driver and the window client (off-screen, on the
// virtual clock, as `--frames` plays) on a full map of twelve reels, a finger tapping the play area once a
// second, for 100 hours of game time; the resident and peak set sizes are read at 1, 10 and 100 hours.
// Each run is a child process of its own. "sell" sells the rolls every game minute; "keep" never sells,
// so the rolls pile up on the output reel, which tells what an unsold roll costs. Every roll winds on at
// every step, so a keeping run slows as they pile up: it plays 10 hours unless told otherwise.
//
//   bench_memory [--hours H] [--keep-hours H] [--only driver|client] [--draw-every S]
//
// The client draws one frame in every S seconds of game time (60 by default) and only plays the others:
// what it keeps grows with what is drawn, not with how often, and a software rasteriser drawing every
// frame of 100 hours would take a day. Prints one JSON object a line per reading.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FullMap.h"
#include "driver/Driver.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "frame/MainLevelManager.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "rope/RopeSystemController.h"

#ifdef LUMORA_HAS_DESKTOP
#include "platform/desktop/DesktopClient.h"
#include "platform/desktop/DesktopPlatform.h"
#endif

namespace {

struct Memory {
  double residentMb = 0.0;
  double peakMb = 0.0;
};

Memory ReadMemory() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) m.residentMb = std::atof(line.c_str() + 6) / 1024.0;
    if (line.rfind("VmHWM:", 0) == 0) m.peakMb = std::atof(line.c_str() + 6) / 1024.0;
  }
  return m;
}

std::filesystem::path FullMapFolder(const std::string& tag) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("lumora-bench-memory-" + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  lumora::bench::WriteFullRingSave(dir);
  // No offers or prompts covering the play area, so the same finger plays all hundred hours.
  std::ofstream(dir / "remote_config.json") << R"({"ShowPopup": false, "RateUsPopupAsTime": 1000000})";
  return dir;
}

struct Run {
  std::string who;   // driver or client
  bool sell = true;  // sells every game minute
  double keepHours = 0.0;
};

// Plays `hours` of game time a second at a time; `second` plays one, `sell` presses the sell button,
// `events` counts the analytics events sent so far. Prints a reading at 1, 10, 100 ... hours, at the keeping
// runs' end and at the end.
void Play(const Run& run, double hours, const std::function<void()>& second,
          const std::function<void()>& sell, const std::function<uint64_t()>& events) {
  const long long seconds = static_cast<long long>(hours * 3600.0);
  double nextReading = 1.0;
  for (long long s = 1; s <= seconds; ++s) {
    second();
    if (run.sell && s % 60 == 0) sell();
    const double played = static_cast<double>(s) / 3600.0;
    // The keeping runs' end is read in every run, to compare them at the same hour.
    const bool atKeepEnd = s == static_cast<long long>(run.keepHours * 3600.0);
    if (played + 1e-9 >= nextReading || s == seconds || atKeepEnd) {
      const Memory m = ReadMemory();
      std::printf(
          "{\"who\":\"%s\",\"play\":\"%s\",\"hours\":%.3g,\"rss_mb\":%.2f,\"peak_mb\":%.2f,\"rolls\":%d,"
          "\"events\":%llu}\n",
          run.who.c_str(), run.sell ? "sell" : "keep", played, m.residentMb, m.peakMb,
          lumora::bench::FullMap::Rolls(), static_cast<unsigned long long>(events()));
      std::fflush(stdout);
      while (nextReading <= played + 1e-9) nextReading *= 10.0;
    }
  }
}

void PlayDriver(const Run& run, double hours) {
  const auto dir = FullMapFolder("driver");
  lumora::HeadlessGame::Options options;
  options.dataFolder = dir;
  options.logToStderr = false;
  {
    lumora::Driver driver(options);
    driver.Execute("advance 1");
    Play(
        run, hours,
        [&driver] {
          driver.Execute("down MenuGame.Touch");
          driver.Execute("up MenuGame.Touch");
          driver.Execute("advance 1");
        },
        [&driver] { driver.Execute("press MenuGame.OnClick_Sell"); },
        [&driver] { return driver.game().platform().Analytics().NextSeq(); });
  }
  std::filesystem::remove_all(dir);
}

#ifdef LUMORA_HAS_DESKTOP
void PlayClient(const Run& run, double hours, double drawEvery) {
  const auto dir = FullMapFolder("client");
  lumora::ClientOptions options;
  options.dataDir = dir.string();
  options.frames = 1;  // scripted: off-screen, on the virtual clock
  {
    lumora::DesktopClient client(options);
    if (!client.Start()) {
      std::fprintf(stderr, "bench_memory: the client could not start (no GL context)\n");
      std::exit(3);
    }
    const lumora::Vec2 playArea(static_cast<float>(options.windowWidth) * 0.5f,
                                static_cast<float>(options.windowHeight) * 0.3f);
    const int framesPerSecond = 60;
    const long long drawPeriod = std::max<long long>(1, static_cast<long long>(drawEvery * framesPerSecond));
    long long frame = 0;
    client.Advance(1.0);
    Play(
        run, hours,
        [&] {
          client.PointerDown(playArea);
          client.PointerUp(playArea);
          for (int f = 0; f < framesPerSecond; ++f, ++frame) {
            if (frame % drawPeriod == 0) {
              client.Frame(lumora::DesktopClient::kVirtualFrameSeconds);
            } else {
              client.Tick(lumora::DesktopClient::kVirtualFrameSeconds);
            }
          }
        },
        [&] {
          // The sell button's centre, as the driver's press finds it.
          const lumora::Button* button = lumora::UIInput::FindButton(client.scene(), "MenuGame.OnClick_Sell");
          if (!button || !button->gameObject().activeInHierarchy()) return;
          const lumora::Vec2 centre = lumora::UIRectOf(button->gameObject()).Center();
          client.CanvasPointerDown(centre);
          client.CanvasPointerUp(centre);
        },
        [&client] { return client.platform().Analytics().NextSeq(); });
  }
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  double hours = 100.0;
  double keepHours = 10.0;
  double drawEvery = 60.0;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--hours" && i + 1 < argc) {
      hours = std::atof(argv[++i]);
    } else if (arg == "--keep-hours" && i + 1 < argc) {
      keepHours = std::atof(argv[++i]);
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--draw-every" && i + 1 < argc) {
      drawEvery = std::atof(argv[++i]);
    } else {
      std::fprintf(
          stderr,
          "usage: bench_memory [--hours H] [--keep-hours H] [--only driver|client] [--draw-every S]\n");
      return 2;
    }
  }
  lumora::Log::SetEchoToStderr(false);
  std::vector<Run> runs;
  for (const char* who : {"driver", "client"})
    for (bool sell : {true, false})
      if (only.empty() || only == who) runs.push_back(Run{who, sell, keepHours});
  // Every run in a child of its own, all at once: each one's memory is its own.
  std::vector<pid_t> children;
  for (const Run& run : runs) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      const double played = run.sell ? hours : std::min(hours, keepHours);
      if (run.who == "driver") {
        PlayDriver(run, played);
      } else {
#ifdef LUMORA_HAS_DESKTOP
        PlayClient(run, played, drawEvery);
#else
        std::fprintf(stderr, "bench_memory: built without the window client\n");
        _exit(3);
#endif
      }
      std::fflush(stdout);
      _exit(0);
    }
    children.push_back(pid);
  }
  int failed = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return failed ? 1 : 0;
}
