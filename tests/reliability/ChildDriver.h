#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::test {

// A lumora-driver process on pipes: lines in, one JSON answer a line out. It can be killed at any moment
// (SIGKILL) the way a phone's system kills an app, and started again on the same data folder.
class ChildDriver {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr std::chrono::milliseconds kAnswerTimeout{60000};

  struct Options {
    std::filesystem::path dataFolder;
    uint64_t seed = 1;
    // A program (and its options) the driver runs under, e.g. fiu-run -x -c '...'.
    std::vector<std::string> wrapper;
    // NAME=VALUE entries added to (or replacing those of) this process's environment.
    std::vector<std::string> environment;
    // Where the child's stderr goes (appended); empty keeps ours.
    std::filesystem::path stderrFile;
  };

  // The driver built beside the tests ($LUMORA_DRIVER); empty when the variable is not set.
  static std::filesystem::path DriverPath();

  explicit ChildDriver(Options options);
  ~ChildDriver();
  ChildDriver(const ChildDriver&) = delete;
  ChildDriver& operator=(const ChildDriver&) = delete;

  bool Start(std::string* error);
  bool Running() const { return pid_ > 0; }

  // Writes one command line; false when the child no longer reads.
  bool Send(std::string_view line);
  // The next whole line of output, waiting at most `timeout`; nullopt on timeout or end of output.
  std::optional<std::string> ReceiveLine(std::chrono::milliseconds timeout);
  // The next line parsed as JSON; nullopt when none came or it is not one JSON value.
  std::optional<Json> Receive(std::chrono::milliseconds timeout = kAnswerTimeout);
  std::optional<Json> Ask(std::string_view line);
  // Asks `state` and returns the state object, or nullopt.
  std::optional<Json> State();

  // SIGKILL now, then reaps the process and returns its wait status (-1 when none ran). Lines it wrote
  // before dying stay readable by ReceiveLine.
  int Kill();
  // Sends quit and waits; the exit status, or -1 when it did not end by itself within the timeout.
  int Quit();
  // Waits for the process to end; its raw wait status, or -1.
  int Wait();

 private:
  bool FillBuffer(std::chrono::steady_clock::time_point deadline);
  void CloseFds();

  Options options_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string buffer_;
  bool endOfOutput_ = false;
};

}  // namespace lumora::test
