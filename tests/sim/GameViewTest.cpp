// The simulator reads the game without the state text; what it sees must be what the text says, look
// for look, or its bots would play a different game from the one the driver reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/JsonRemoteConfig.h"
#include "sim/Bot.h"
#include "sim/GameView.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

class GameViewTest : public test::GameFixture {};

TEST_F(GameViewTest, TheReadingAndTheStateTextAgreeThroughAPlayedGame) {
  const std::string remote = R"({"BaseAddRopePrice": 1, "IncrementalAddRopePrice": 0, "BaseMergePrice": 1,
                                 "IncrementalMergePrice": 0, "KnitButtonShowLevel": 2})";
  WriteDataFile("remote_config.json", remote);
  BootAndStart();
  JsonRemoteConfig config(remote);
  Bot bot(BotSettings{BotKind::Greedy, true, 0}, EconomyModel::FromRemote(config));
  int popups = 0, knitting = 0, mergedLevel = 0, purchases = 0;
  for (int look = 0; look < 300; ++look) {
    const double now = look * 1.0;
    const GameView read = GameView::Read(game().scene());
    const GameView text = GameView::FromState(driver().State(GameView::Keys()));
    ASSERT_TRUE(read == text) << "at " << now << " s: " << driver().State(GameView::Keys()).dump();
    popups += read.popupOpen;
    knitting += read.knitting;
    mergedLevel = std::max(mergedLevel, read.MaxReelLevel());
    for (const std::string& command : bot.Decide(read, now)) {
      const bool ok = Run(command).value("ok", false);
      bot.Answer(command, ok);
      purchases += ok && command.find("UpgradeButtons") != std::string::npos;
    }
    Run("advance 1");
  }
  // The looks covered what changes most in the view: offers, knitting, merged reels and purchases.
  EXPECT_GT(popups, 0);
  EXPECT_GT(knitting, 0);
  EXPECT_GT(mergedLevel, 0);
  EXPECT_GT(purchases, 10);
}

}  // namespace
}  // namespace lumora
