// Rewarded advertisements: grants only on finished, counts its events, survives reloads once started.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "monetisation/AdvertisingManager.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Fixture for rewarded advertisements against the headless wrapper. A test scripts an outcome with
// the driver's "ad" command, requests a placement, advances the game so that the result can
// arrive, then checks the reward callback and the analytics events logged since a mark.
class AdvertisingTest : public GameFixture {
 protected:
  void SetUp() override { BootAndStart(); }

  std::vector<std::string> EventNamesSince(uint64_t seq) {
    std::vector<std::string> names;
    for (const auto& e : game().platform().Analytics().EventsSince(seq)) names.emplace_back(e.name);
    return names;
  }
  // The count of events so far serves as the mark; take it before the request whose events are
  // wanted.
  uint64_t NextEvent() { return game().platform().Analytics().Events().size(); }

  // Asks for an advertisement, lets its result arrive, and tells whether the reward ran.
  bool Request(const std::string& placement) {
    // The callback holds a reference to this local, so the result has to arrive during the advance
    // below, before the method returns.
    bool granted = false;
    AdvertisingManager::Instance->ShowRewarded(placement, [&granted] { granted = true; });
    EXPECT_FALSE(granted) << "a result never arrives inside the request";
    game().Advance(0.1);
    return granted;
  }
};

TEST_F(AdvertisingTest, OnlyAFinishedAdvertisementGrants) {
  struct Case {
    const char* outcome;
    bool granted;
  } cases[] = {{"finished", true}, {"skipped", false}, {"failed", false}, {"unavailable", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(std::string("ad ") + c.outcome)["ok"]);
    EXPECT_EQ(Request("RW_Bonus_XMoney_Button"), c.granted) << c.outcome;
    // The indicator must be gone after every outcome, not just after a finished advertisement.
    EXPECT_FALSE(AdvertisingManager::Instance->objIndicator->activeSelf()) << c.outcome;
  }
  // Requests that end without a reward are recorded too, the unavailable one included.
  EXPECT_EQ(State()["adsRequested"].size(), 4u);
}

TEST_F(AdvertisingTest, CountsHierarchicalAndPopupEvents) {
  uint64_t mark = NextEvent();
  Request("RW_Bonus_XMoney_Popup");
  // Each longer prefix of the placement name is counted, from RW_Bonus up to the full name. The
  // Popup ending adds RW_Popup, which the ScaleSlot placement below does not get.
  EXPECT_EQ(EventNamesSince(mark),
            (std::vector<std::string>{"RW_Total", "RW_Bonus", "RW_Bonus_XMoney", "RW_Bonus_XMoney_Popup",
                                      "RW_Popup", "RW_Shown"}));
  mark = NextEvent();
  Request("RW_Bonus_ScaleSlot");
  EXPECT_EQ(EventNamesSince(mark),
            (std::vector<std::string>{"RW_Total", "RW_Bonus", "RW_Bonus_ScaleSlot", "RW_Shown"}));
}

TEST_F(AdvertisingTest, NotReadyShowsTheNoticeAndGrantsNothing) {
  Run("ad unavailable");
  // Counted before the request, so that the growth comes from the notice, which must still exist
  // after the 0.1 seconds that Request advances.
  const size_t objects = game().scene().ObjectCount();
  const uint64_t mark = NextEvent();
  EXPECT_FALSE(Request("RW_Upgrade_Income"));
  EXPECT_GT(game().scene().ObjectCount(), objects) << "the floating notice was made";
  for (const auto& name : EventNamesSince(mark)) EXPECT_NE(name, "RW_Shown");
}

TEST_F(AdvertisingTest, RequestBeforeTheWrapperIsReadyIsNotReady) {
  Run("restart");
  bool granted = false;
  game().Frame();  // start-up has asked the wrapper to start; it answers on a later frame
  AdvertisingManager::Instance->ShowRewarded("RW_RopeSell", [&granted] { granted = true; });
  game().Advance(0.2);
  EXPECT_FALSE(granted);
  // The wrapper did become ready during the advance, yet the earlier request still grants nothing:
  // it is refused, not held back until later.
  EXPECT_TRUE(AdvertisingManager::IsAdsInitialized);
}

TEST_F(AdvertisingTest, OddResultCodesAreIgnoredAndAResultGrantsOnce) {
  bool granted = false;
  // A flag alone could not show a second grant, so the calls are counted as well.
  int grants = 0;
  Run("ad unavailable");
  game().platform().Ads().SetOutcome(HeadlessAdvertisingWrapper::ScriptedOutcome::Finished);
  AdvertisingManager::Instance->ShowRewarded("RW_Knit_Sell", [&] {
    granted = true;
    ++grants;
  });
  game().platform().Ads().QueueRawResult(7);
  game().platform().Ads().QueueRawResult(2);
  game().Advance(0.1);
  EXPECT_TRUE(granted);
  EXPECT_EQ(grants, 1) << "the first finished result spends the reward; the queued one finds nothing";
}

TEST_F(AdvertisingTest, TheWrapperStartsOncePerProcess) {
  // Taken after the boot in SetUp, so the start-up message of that first boot cannot satisfy the
  // last check. A scene reload keeps the wrapper's ready state, while a restart clears it.
  const uint64_t mark = Log::NextNumber();
  game().scene().ReloadAsync();
  game().Advance(0.1);
  EXPECT_TRUE(Logged("Advertising ALREADY initialized", mark));
  EXPECT_TRUE(Request("RW_Upgrade_MergeRopes")) << "a reload keeps the ready wrapper";
  Run("restart");
  game().Advance(0.1);
  EXPECT_TRUE(Logged("Advertising NOT initialized", mark)) << "a new process starts it again";
}

}  // namespace
}  // namespace lumora
