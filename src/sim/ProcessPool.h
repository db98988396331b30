#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumora {

// Children run one simulation each: the game keeps process-wide state (service slots, manager
// instances, the clock), so runs side by side need processes, not threads.
struct ChildJob {
  std::vector<std::string> argv;  // argv[0] is the program
  std::filesystem::path log;      // the child's stdout and stderr
};

struct ChildResult {
  bool started = false;
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  double cpuSeconds = 0;
};

// Runs every job, at most `parallel` at a time; `done` is called as each one ends.
std::vector<ChildResult> RunChildren(const std::vector<ChildJob>& jobs, int parallel,
                                     const std::function<void(size_t, const ChildResult&)>& done);

// This program, for starting copies of itself.
std::filesystem::path SelfExecutable();

int AvailableCores();

}  // namespace lumora
