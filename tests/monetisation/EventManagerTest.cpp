// Analytics: counter names, the hierarchical form, publisher events and level completed.
#include <gtest/gtest.h>

#include <variant>

#include "frame/CoinManager.h"
#include "monetisation/EventManager.h"
#include "persistence/PrefUtility.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Checks the analytics the game emits by booting a real game, calling EventManager and reading
// back the records the platform's analytics service kept. Names() turns a burst of sends into a
// list of record names, and Number() turns one parameter into a double for comparison. The coin
// balance, merge level and game clock are shared with the running game, so the expected amounts
// follow from the calls made earlier in the same test.
class EventManagerTest : public GameFixture {
 protected:
  void SetUp() override { BootAndStart(); }
  const RecentRecords<AnalyticsRecord>& Events() { return game().platform().Analytics().Events(); }
  std::vector<std::string> Names(std::function<void()> send) {
    // Remembers where the list ended, so the names returned are those added by send(). Earlier
    // records must stay in place meanwhile, or the index would point at the wrong one.
    const size_t from = Events().size();
    send();
    std::vector<std::string> names;
    for (size_t i = from; i < Events().size(); ++i) names.emplace_back(Events()[i].name);
    return names;
  }
  static double Number(const AnalyticsRecord& r, const char* key) {
    const auto* v = r.params.Find(key);
    // A missing key or a non-numeric value gives NAN, which equals nothing, so a comparison in a
    // test fails instead of matching by accident. Integers are widened to double, so callers need
    // not know how a number was stored.
    if (!v) return NAN;
    if (const double* d = std::get_if<double>(v)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
    return NAN;
  }
};

TEST_F(EventManagerTest, TheTableHoldsEveryCounterWithThreeRenamed) {
  const EventManager& em = *EventManager::Instance;
  EXPECT_EQ(em.events.size(), 49u);
  EXPECT_EQ(em.events.at("Popup_Shown"), "Offer_Popup_Shown");
  EXPECT_EQ(em.events.at("Popup_Closed"), "Offer_Popup_Closed");
  EXPECT_EQ(em.events.at("RW"), "RW_Total");
  // The trailing underscore belongs to the name: a button number is appended to it, as in
  // RW_Knit_Model_Button_4 in the next test.
  EXPECT_EQ(em.events.at("RW_Knit_Model_Button_"), "RW_Knit_Model_Button_");
}

TEST_F(EventManagerTest, HierarchicalNames) {
  EventManager& em = *EventManager::Instance;
  using V = std::vector<std::string>;
  // One call sends a record per known prefix, shortest first and the full name last. The bare RW
  // prefix goes out under its renamed form, RW_Total.
  EXPECT_EQ(Names([&] { em.Event("RW_Bonus_XMoney_Button", false); }),
            (V{"RW_Total", "RW_Bonus", "RW_Bonus_XMoney", "RW_Bonus_XMoney_Button"}));
  // Not every prefix counts: RW_Bonus_Rope sends nothing here, so the list goes from RW_Bonus
  // straight to the full name.
  EXPECT_EQ(Names([&] { em.Event("RW_Bonus_Rope_Popup", false); }),
            (V{"RW_Total", "RW_Bonus", "RW_Bonus_Rope_Popup"}));
  EXPECT_EQ(Names([&] { em.Event("RW_Knit_Model_Button_4", false); }),
            (V{"RW_Total", "RW_Knit", "RW_Knit_Model", "RW_Knit_Model_Button", "RW_Knit_Model_Button_4"}));
  EXPECT_EQ(Names([&] { em.Event("Click_AddRope", false); }), (V{"Click_AddRope"}));
}

TEST_F(EventManagerTest, PublisherEventsCarryTheBalanceWhereTheyShould) {
  EventManager& em = *EventManager::Instance;
  // A new game holds 15 coins, so this makes the balance 100.
  CoinManager::Instance->AddCoin(85);
  PrefUtility::SetMergeLevel(3);
  em.QuilloEvent("popup_shown", ParameterBag().Set("activity_name", "xmoney"));
  const AnalyticsRecord popup = Events().back();
  EXPECT_EQ(popup.params.Find("balance"), nullptr);
  EXPECT_EQ(popup.level, 3);
  // The 1.0 passed in is a placeholder: the record must carry the real balance, 100.
  em.QuilloEvent("booster_used", ParameterBag().Set("booster_name", "xmoney").Set("balance", 1.0));
  EXPECT_DOUBLE_EQ(Number(Events().back(), "balance"), 100.0) << "balance is set again when present";
  CoinManager::Instance->AddCoin(-50);
  // The coins were already taken, so final_amount is the current balance, 100 - 50 = 50. The event
  // reports the change and does not apply it again.
  em.QuilloMoneyEvent("Merge_Upgrade", -50);
  const AnalyticsRecord money = Events().back();
  EXPECT_EQ(money.name, "money");
  EXPECT_DOUBLE_EQ(Number(money, "amount"), -50);
  EXPECT_DOUBLE_EQ(Number(money, "final_amount"), 50);
  EXPECT_DOUBLE_EQ(Number(money, "level"), 3);
}

TEST_F(EventManagerTest, LevelCompletedSendsAttributionTokensForLevelsTwoToSix) {
  EventManager& em = *EventManager::Instance;
  // Levels 3 and 6 share a token, so a token does not identify a level.
  struct Case {
    int level;
    std::string token;
  } cases[] = {{2, "a1b2c3"}, {3, "d4e5f6"}, {4, "g7h8i9"}, {5, "j0k1l2"}, {6, "d4e5f6"}, {7, ""}, {1, ""}};
  for (const Case& c : cases) {
    const size_t from = Events().size();
    em.LevelCompleted(c.level);
    // Stops before indexing past the end if nothing was sent.
    ASSERT_GE(Events().size(), from + 1);
    EXPECT_EQ(Events()[from].name, "level_completed");
    if (c.token.empty()) {
      EXPECT_EQ(Events().size(), from + 1) << c.level;
    } else {
      ASSERT_EQ(Events().size(), from + 2) << c.level;
      EXPECT_EQ(Events()[from + 1].token, c.token);
    }
  }
}

TEST_F(EventManagerTest, TransactionEventEveryTwoMinutesCountsFromOneEachLoad) {
  CoinManager::Instance->AddCoin(10);
  CoinManager::Instance->AddCoin(-4);
  auto countTransactions = [&] {
    std::vector<AnalyticsRecord> out;
    for (const auto& e : Events())
      if (e.name == "play_transaction") out.push_back(e);
    return out;
  };
  game().Advance(119.5);
  EXPECT_TRUE(countTransactions().empty());
  // The clock now stands at 119.5 + 121 = 240.5 seconds, past the marks at 120 and 240, hence two
  // records. Their "minute" is a running count, 1 and 2, not elapsed minutes.
  game().Advance(121);
  const auto sent = countTransactions();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_DOUBLE_EQ(Number(sent[0], "minute"), 1);
  EXPECT_DOUBLE_EQ(Number(sent[1], "minute"), 2);
  EXPECT_DOUBLE_EQ(Number(sent[0], "total_earn"), 10);
  // Spending is summed with its sign, so it stays negative; the balance is 15 + 10 - 4 = 21.
  EXPECT_DOUBLE_EQ(Number(sent[0], "total_spend"), -4);
  EXPECT_DOUBLE_EQ(Number(sent[0], "balance"), 21);
}

}  // namespace
}  // namespace lumora
