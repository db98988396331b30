#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "driver/DriverCommands.h"
#include "driver/HeadlessHost.h"

namespace lumora {

// The line protocol over the headless game, with every command: scripted advertisement results,
// restarts and kills are what only a game on a virtual clock can offer.
class Driver {
 public:
  explicit Driver(HeadlessGame::Options options);

  nlohmann::ordered_json Execute(std::string_view line) { return commands_.Execute(line); }
  bool QuitRequested() const { return commands_.QuitRequested(); }
  HeadlessGame& game() { return host_.game(); }

  nlohmann::ordered_json State(const StateKeys& want = {}) { return commands_.State(want); }
  // The command set without its text (see DriverCommands).
  DriverCommands& commands() { return commands_; }

 private:
  HeadlessHost host_;
  DriverCommands commands_{host_};
};

}  // namespace lumora
