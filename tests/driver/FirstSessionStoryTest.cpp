// A player's first session through the driver's lines alone: tap, earn, buy, merge, upgrade, sell, collect
// the rope that opens the second map, go there and back, leave, and find everything as it was.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFixture.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
using test::GameFixture;

class FirstSessionStoryTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteDataFile("remote_config.json", R"({"IsNewMapEnable": true})");
    Boot();
    ASSERT_EQ(Run("advance 1")["ok"], true);
  }

  void Press(const std::string& name) {
    const Json answer = Run("press " + name);
    ASSERT_EQ(answer["ok"], true) << name << " -> " << answer.dump();
  }
  static bool Shown(const Json& state, const std::string& button) {
    return state["buttons"].value(button, false);
  }

  // One second of an eager player: three taps, then whatever the screen offers. Offers are closed
  // unseen, so nothing but the player's own money pays for the progress.
  // Returns the state it acted on.
  Json PlayASecond() {
    for (int tap = 0; tap < 3; ++tap) {
      Run("down MenuGame.Touch");
      Run("up");
    }
    Run("advance 1");
    Json s = State();
    if (s["mode"] == "KNITTING") {
      Press("MenuKnitting.OnClick_Home");
      return s;
    }
    if (!s["popup"].is_null()) {
      if (Shown(s, "RateUs.OnClick_Close"))
        Press("RateUs.OnClick_Close");
      else if (Shown(s, "popup.OnClick_Close"))
        Press("popup.OnClick_Close");
      return s;
    }
    for (int upgrade : {1, 0, 2})
      if (s["upgrades"][upgrade]["status"] == "READY") {
        Press("MenuGame.UpgradeButtons[" + std::to_string(upgrade) + "].OnClick");
        if (upgrade == 1) ++merges;
        if (upgrade == 2) ++incomeUpgrades;
      }
    if (s["rolls"].get<int>() >= 2 && Shown(s, "MenuGame.OnClick_Sell")) {
      Press("MenuGame.OnClick_Sell");
      ++sales;
    }
    return s;
  }

  // What a player would call their progress.
  static Json Progress(const Json& s) {
    return Json{{"map", s["map"]},
                {"money", s["money"]},
                {"rope", s["rope"]},
                {"totalRope", s["totalRope"]},
                {"reels", s["reels"]},
                {"slots", s["slots"]},
                {"addLevel", s["addLevel"]},
                {"mergeLevel", s["mergeLevel"]},
                {"incomeLevel", s["incomeLevel"]},
                {"reelSkin", s["reelSkin"]}};
  }

  int merges = 0, incomeUpgrades = 0, sales = 0;
};

TEST_F(FirstSessionStoryTest, FromAnEmptySaveToTheSecondMapAndBack) {
  Json s = State();
  ASSERT_EQ(s["money"], 15.0);
  ASSERT_TRUE(s["reels"].empty());

  // The first reel, from the guide's first step.
  Press("MenuGame.UpgradeButtons[0].OnClick");
  EXPECT_EQ(State()["reels"], Json::array({0}));

  int seconds = 0;
  while (PlayASecond()["totalRope"].get<double>() < 5000.0 && seconds < 4 * 3600) ++seconds;
  s = State();
  ASSERT_GE(s["totalRope"].get<double>(), 5000.0) << "after " << seconds << " s";
  EXPECT_GT(merges, 0);
  EXPECT_GT(incomeUpgrades, 0);
  EXPECT_GT(sales, 0);
  EXPECT_EQ(s["tutorial"]["step"], "DONE");
  EXPECT_EQ(s["labels"].value("MenuGame.TxtNewMapFill", ""), "");  // the progress panel gives way
  for (int i = 0; i < 10 && !State()["popup"].is_null(); ++i) PlayASecond();

  const Json map0 = Progress(State());
  Press("MenuGame.OnClick_NextMap");
  for (int i = 0; i < 20 && State()["map"] != 1; ++i) Run("advance 0.5");
  s = State();
  ASSERT_EQ(s["map"], 1);
  EXPECT_TRUE(s["reels"].empty()) << "a new map starts with an empty ring";
  EXPECT_GE(s["money"].get<double>(), map0["money"].get<double>()) << "money is the player's, not the map's";
  Press("MenuGame.UpgradeButtons[0].OnClick");
  Run("advance 1");
  const Json map1Reels = State()["reels"];
  EXPECT_EQ(map1Reels.size(), 1u);
  EXPECT_NE(Run("file InputReelSave1.json")["text"], nullptr) << "map 1 keeps its own save file";

  Press("MenuGame.OnClick_PreviousMap");
  for (int i = 0; i < 20 && State()["map"] != 0; ++i) Run("advance 0.5");
  s = State();
  ASSERT_EQ(s["map"], 0);
  EXPECT_EQ(s["reels"], map0["reels"]);
  EXPECT_EQ(s["addLevel"], map0["addLevel"]);

  const Json before = Progress(State());
  ASSERT_EQ(Run("restart")["ok"], true);
  Run("advance 1");
  Json after = Progress(State());
  // Rolls still on the output reel are not kept, and the rotor goes on paying while it turns.
  EXPECT_GE(after["money"].get<double>(), before["money"].get<double>());
  after["money"] = before["money"];
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace lumora
