// The simulator plans with the game's own rules: a change of one rule's input moves the game, played
// through the headless driver, and the bots' model alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/CoinManager.h"
#include "platform/headless/JsonRemoteConfig.h"
#include "sim/EconomyModel.h"
#include "sim/GameView.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

class SharedRulesTest : public test::GameFixture {
 protected:
  // A fresh game on `remote` with the ring `levels` saved on map 0, played for `seconds` after start.
  GameView Play(const std::string& remote, const std::vector<int>& levels, double seconds) {
    driver_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      std::filesystem::remove_all(entry.path());
    WriteDataFile("remote_config.json", remote);
    std::string reels;
    for (int level : levels)
      reels += (reels.empty() ? "" : ",") + std::string("{\"ReelLevel\":") + std::to_string(level) + "}";
    WriteDataFile("InputReelSave0.json", R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":12,)"
                                         R"("InputReels":[)" +
                                             reels + "]}]}");
    BootAndStart();
    Run("advance " + std::to_string(seconds));
    return GameView::FromState(Run("state")["state"]);
  }
  static EconomyModel Model(const std::string& remote) {
    JsonRemoteConfig config(remote);
    return EconomyModel::FromRemote(config);
  }
};

TEST_F(SharedRulesTest, MergeCountMovesTheGamesMergeAndTheModelsTogether) {
  const std::vector<int> ring = {0, 0, 1};
  for (const char* remote : {R"({"CountToMerge": 2})", R"({"CountToMerge": 3})", R"({"CountToMerge": 1})"}) {
    Play(remote, ring, 1);
    CoinManager::Instance->AddCoin(10000);
    Run("advance 0.5");
    EXPECT_EQ(Run("press MenuGame.UpgradeButtons[1].OnClick")["ok"], true) << remote;
    Run("advance 5");
    const GameView after = GameView::FromState(Run("state")["state"]);
    std::vector<int> expected = Model(remote).AfterMerge(ring, after.slots);
    if (expected.empty()) expected = ring;
    EXPECT_EQ(after.reels, expected) << remote;
  }
}

TEST_F(SharedRulesTest, AGainCoefficientMovesTheGamesIncomeAndTheModelsWeightAlike) {
  const struct {
    const char* base;
    const char* changed;
    int level;
    bool moneyPoint;  // the rate the HUD shows; else what the wound rolls are worth
  } cases[] = {
      {R"({"BaseMoneyPointGain": 100})", R"({"BaseMoneyPointGain": 300})", 1, true},
      {R"({"BaseMoneyPointGain": 100, "ExponentialMoneyPointGain": 2})",
       R"({"BaseMoneyPointGain": 100, "ExponentialMoneyPointGain": 3})", 3, true},
      {R"({"BaseRollPartGain": 1})", R"({"BaseRollPartGain": 4})", 1, false},
      {R"({"IncrementalRollPartGain": 1})", R"({"IncrementalRollPartGain": 10})", 2, false},
  };
  for (const auto& c : cases) {
    const auto gameFigure = [&](const char* remote) {
      const GameView view = Play(remote, {c.level}, 20);
      return c.moneyPoint ? view.incomePerSecond.value_or(0.0) : double(view.rollsValue);
    };
    const auto modelFigure = [&](const char* remote) {
      const EconomyModel model = Model(remote);
      return c.moneyPoint ? model.MoneyPointGain(c.level, 0) : model.RollGain(c.level, 0);
    };
    const double gameBase = gameFigure(c.base);
    ASSERT_GT(gameBase, 0) << c.base;
    const double gameRatio = gameFigure(c.changed) / gameBase;
    const double modelRatio = modelFigure(c.changed) / modelFigure(c.base);
    EXPECT_GT(modelRatio, 1.5) << c.changed;
    // The HUD rounds its rate to a tenth.
    EXPECT_NEAR(gameRatio, modelRatio, modelRatio * 0.01) << c.changed;
  }
}

}  // namespace
}  // namespace lumora
