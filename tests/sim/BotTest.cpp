// What a bot presses on a given screen: offers are claimed only by bots that watch advertisements, and
// purchases follow the bot's rule.
#include <gtest/gtest.h>

#include "sim/Bot.h"

namespace lumora {
namespace {

using Commands = std::vector<std::string>;

GameView Screen() {
  GameView v;
  v.inGame = true;
  v.slots = 12;
  v.upgrades = {GameView::Upgrade{"READY", 10, false}, GameView::Upgrade{"LOCKED", 50, false},
                GameView::Upgrade{"LOCKED", 100, false}};
  for (int i = 0; i < 3; ++i) v.buttons[Bot::UpgradeButton(i)] = true;
  return v;
}

GameView Offer(bool closeShown) {
  GameView v = Screen();
  v.popupOpen = true;
  v.popupType = "UIBaseBonusFullPopup";
  v.popupTemplate = "Prf2xMoneyFirstOfferPopup";
  v.buttons["popup.OnClick_Claim"] = true;
  if (closeShown) v.buttons["popup.OnClick_Close"] = true;
  return v;
}

Bot Make(BotKind kind, bool ads) {
  return Bot(BotSettings{kind, ads, 0}, EconomyModel());
}

TEST(Bot, OnlyBotsThatWatchAdvertisementsClaimOffers) {
  struct Case {
    bool ads;
    bool closeShown;
    Commands expected;
  };
  const Case cases[] = {
      {false, true, {"press popup.OnClick_Close"}},
      {false, false, {}},
      {true, true, {"ad finished", "press popup.OnClick_Claim"}},
      {true, false, {"ad finished", "press popup.OnClick_Claim"}},
  };
  for (const Case& c : cases)
    for (BotKind kind : {BotKind::Idle, BotKind::Tapper, BotKind::Greedy}) {
      Bot bot = Make(kind, c.ads);
      EXPECT_EQ(bot.Decide(Offer(c.closeShown), 10), c.expected)
          << BotKindName(kind) << " ads " << c.ads << " close " << c.closeShown;
    }
}

TEST(Bot, AnOfferWhoseAdvertisementNeverComesIsClosed) {
  Bot bot = Make(BotKind::Greedy, true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bot.Decide(Offer(true), i).back(), "press popup.OnClick_Claim");
  EXPECT_EQ(bot.Decide(Offer(true), 3), Commands{"press popup.OnClick_Close"});
}

TEST(Bot, PurchasesFollowTheBotsRule) {
  // A full ring of first-level reels: no room for a reel, a merge makes room, income is dear.
  GameView full = Screen();
  full.reels.assign(12, 0);
  full.money = 80;
  full.upgrades = {GameView::Upgrade{"MAX", 20, false}, GameView::Upgrade{"READY", 60, false},
                   GameView::Upgrade{"LOCKED", 5000, false}};
  EXPECT_EQ(Make(BotKind::Greedy, false).Decide(full, 0), Commands{"press " + Bot::UpgradeButton(1)});

  // Two reels and money for anything: the cheapest for the idle bot, the best value for the greedy one.
  GameView two = Screen();
  two.reels = {0, 0};
  two.money = 1000;
  // Income doubles what both reels earn for a little more than one reel costs.
  two.upgrades = {GameView::Upgrade{"READY", 30, false}, GameView::Upgrade{"READY", 50, false},
                  GameView::Upgrade{"READY", 40, false}};
  EXPECT_EQ(Make(BotKind::Idle, false).Decide(two, 0), Commands{"press " + Bot::UpgradeButton(0)});
  EXPECT_EQ(Make(BotKind::Greedy, false).Decide(two, 0), Commands{"press " + Bot::UpgradeButton(2)});

  // Nothing is pressed that the screen does not offer.
  two.buttons.clear();
  EXPECT_TRUE(Make(BotKind::Idle, false).Decide(two, 0).empty());
}

}  // namespace
}  // namespace lumora
