// The game without a window, driven one command a line on stdin, one JSON answer a line on stdout.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "driver/Driver.h"
#include "engine/persistence/DataFolder.h"
#include "engine/persistence/FolderLock.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: lumora-driver [--data-dir DIR] [--remote-config FILE] [--seed N] [--quiet]\n"
               "                     [--simulation-without-sync]\n"
               "Commands are listed in docs/driver.md.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> dataDir;
  lumora::HeadlessGame::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--data-dir" && hasValue) {
      dataDir = argv[++i];
    } else if (arg == "--remote-config" && hasValue) {
      options.remoteConfig = std::filesystem::path(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      try {
        options.seed = std::stoull(argv[++i]);
      } catch (const std::exception&) {
        std::fprintf(stderr, "lumora-driver: --seed takes a whole number\n");
        return 2;
      }
    } else if (arg == "--simulation-without-sync") {
      options.simulationWithoutSync = true;
    } else if (arg == "--quiet") {
      options.logToStderr = false;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "lumora-driver: unknown argument %s\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  options.dataFolder = lumora::ResolveDataFolder(dataDir);
  if (options.dataFolder.empty()) {
    std::fprintf(stderr, "lumora-driver: no usable data folder\n");
    return 1;
  }

  // Held to the end of the process, across the driver's own restarts and kills, which are one process.
  std::string lockError;
  const auto lock = lumora::FolderLock::Take(options.dataFolder, &lockError);
  if (!lock) {
    std::fprintf(stderr, "%s\n", lockError.c_str());
    return 1;
  }

  lumora::Driver driver(options);
  std::string line;
  while (!driver.QuitRequested() && std::getline(std::cin, line)) {
    const auto answer = driver.Execute(line);
    // Text from files and logs may hold bytes that are not UTF-8; they are replaced, never fatal.
    std::cout << answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n'
              << std::flush;
  }
  return 0;
}
