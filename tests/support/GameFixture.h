#pragma once

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/Driver.h"
#include "engine/Log.h"
#include "support/TempFolder.h"

namespace lumora::test {

// The whole game, headless, in a fresh data folder. Write files (remote values, saves) before Boot().
class GameFixture : public ::testing::Test {
 protected:
  void TearDown() override { driver_.reset(); }

  void WriteDataFile(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name, std::ios::binary) << text;
  }
  std::string ReadDataFile(const std::string& name) {
    std::ifstream in(folder_.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Boot(uint64_t seed = 1) {
    HeadlessGame::Options options;
    options.dataFolder = folder_.path();
    options.seed = seed;
    options.logToStderr = false;
    driver_ = std::make_unique<Driver>(options);
  }
  // Boots and plays until start-up has finished.
  void BootAndStart(uint64_t seed = 1) {
    Boot(seed);
    game().Advance(0.1);
  }

  Driver& driver() { return *driver_; }
  HeadlessGame& game() { return driver_->game(); }
  nlohmann::ordered_json Run(const std::string& line) { return driver_->Execute(line); }
  nlohmann::ordered_json State() { return driver_->State(); }

  // True when a log line from `from` on contains `text`.
  static bool Logged(const std::string& text, uint64_t from = 0) {
    for (const auto& line : Log::Since(from))
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }

  TempFolder folder_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace lumora::test
