#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "driver/HeadlessGame.h"
#include "driver/HudState.h"

namespace lumora {

// The line protocol: one command in, one JSON object out, {"ok":true,...} or {"ok":false,"error":...}.
// Presses act as a player's finger would: only on what is shown, interactable and not covered.
class Driver {
 public:
  explicit Driver(HeadlessGame::Options options) : game_(std::move(options)) {}

  nlohmann::ordered_json Execute(std::string_view line);
  bool QuitRequested() const { return quit_; }
  HeadlessGame& game() { return game_; }

  nlohmann::ordered_json State();

 private:
  nlohmann::ordered_json Press(std::string_view name);
  nlohmann::ordered_json Pointer(bool down, const std::vector<std::string>& args);
  nlohmann::ordered_json Pref(std::string_view key);
  nlohmann::ordered_json File(std::string_view name);

  HeadlessGame game_;
  HudReportMarks hudMarks_;
  bool quit_ = false;
};

}  // namespace lumora
