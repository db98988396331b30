// Without a renderer the game skips the work that only changes the picture; what it decides must not
// change. One seed is played twice through the same commands, with and without a renderer attached, and
// the answers, the state and the data folder must come out byte for byte the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/Driver.h"
#include "engine/persistence/AtomicFile.h"
#include "support/StandInRenderer.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

struct Outcome {
  std::vector<std::string> answers;
  std::string state;
  std::map<std::string, std::string> files;
};

// A player who taps, buys what is ready, sells, takes every offer and opens the gift box, for `seconds`.
Outcome Play(bool drawn, double seconds) {
  test::TempFolder folder;
  test::StandInRenderer renderer;
  HeadlessGame::Options options;
  options.dataFolder = folder.path();
  options.seed = 7;
  options.logToStderr = false;
  if (drawn) options.renderer = &renderer;
  Outcome out;
  {
    Driver driver(options);
    auto send = [&](const std::string& line) { out.answers.push_back(driver.Execute(line).dump()); };
    send("ad finished");
    for (double t = 0; t < seconds; t += 0.5) {
      const Json s = driver.Execute("state buttons popup")["state"];
      const Json& buttons = s["buttons"];
      auto pressable = [&](const char* name) { return buttons.value(name, false); };
      if (s["popup"].is_object()) {
        send(pressable("popup.OnClick_Claim") ? "press popup.OnClick_Claim" : "press popup.OnClick_Close");
      }
      for (int i = 2; i >= 0; --i) {
        const std::string name = "MenuGame.UpgradeButtons[" + std::to_string(i) + "].OnClick";
        if (pressable(name.c_str())) send("press " + name);
      }
      for (const char* name : {"MenuGame.OnClick_Sell", "UIGiftButton.OnTapButton", "RateUs.OnClick_Close"})
        if (pressable(name)) send(std::string("press ") + name);
      send("down MenuGame.Touch");
      send("advance 0.25");
      send("up MenuGame.Touch");
      send("advance 0.25");
    }
    out.state = driver.Execute("state")["state"].dump();
    out.answers.push_back(driver.Execute("events")["events"].dump());
    send("restart");
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // Left out: the log, the device's advertising identifier (new in every folder) and the preference
    // file, whose pages depend on when SQLite wrote them (its values are in the state).
    if (name == "lumora.log" || name == "advertising_id" || name.rfind("prefs.sqlite3", 0) == 0 ||
        !entry.is_regular_file())
      continue;
    out.files[name] = ReadWholeFile(entry.path(), nullptr).value_or("?");
  }
  return out;
}

TEST(DrawnOutcomeTest, TheSameSeedPlaysTheSameWithAndWithoutARenderer) {
  const Outcome drawn = Play(true, 600);
  const Outcome headless = Play(false, 600);
  ASSERT_EQ(drawn.answers.size(), headless.answers.size());
  for (size_t i = 0; i < drawn.answers.size(); ++i)
    ASSERT_EQ(drawn.answers[i], headless.answers[i]) << "answer " << i;
  EXPECT_EQ(drawn.state, headless.state);
  ASSERT_EQ(drawn.files.size(), headless.files.size());
  for (const auto& [name, text] : drawn.files) {
    auto other = headless.files.find(name);
    ASSERT_NE(other, headless.files.end()) << name;
    EXPECT_TRUE(text == other->second) << name << " differs";
  }
  EXPECT_GE(drawn.files.size(), 3u);
}

}  // namespace
}  // namespace lumora
