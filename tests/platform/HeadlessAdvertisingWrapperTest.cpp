/*
 * Drives the headless ad wrapper through its event queue: initialisation and show results are
 * queued by one call and delivered by a later Pump, so the tests look at state both before and
 * after pumping. The fixture registers one initialised subscriber and one result handler, which
 * feed the counter and the vector that its tests read. The two tests without the fixture build
 * their own wrapper, to vary the seed and unavailable share or to leave the handler unset.
 */
#include "platform/headless/HeadlessAdvertisingWrapper.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

using Outcome = HeadlessAdvertisingWrapper::ScriptedOutcome;

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    ads_.SubscribeInitialized([this] { ++initialisedCalls_; });
    ads_.SetRewardedResultHandler([this](int code) { results_.push_back(code); });
  }
  // Initialize alone leaves the wrapper uninitialised; the Pump completes it. Tests that show ads
  // call this first, since a show made earlier reports 0.
  void Ready() {
    ads_.Initialize("0f9e8d7c6");
    ads_.Pump();
  }

  HeadlessAdvertisingWrapper ads_{7};
  int initialisedCalls_ = 0;
  std::vector<int> results_;
};

TEST_F(AdsTest, InitialisedArrivesOnTheNextPumpAndTheKeyStaysOutOfTheLog) {
  test::LogWatch log;
  EXPECT_FALSE(ads_.IsRewardedAvailable());
  ads_.Initialize("0f9e8d7c6");
  EXPECT_EQ(initialisedCalls_, 0);
  EXPECT_FALSE(ads_.IsInitialized());
  EXPECT_FALSE(ads_.IsRewardedAvailable());
  EXPECT_EQ(ads_.AppKey(), "0f9e8d7c6");
  ads_.Pump();
  EXPECT_EQ(initialisedCalls_, 1);
  EXPECT_TRUE(ads_.IsRewardedAvailable());
  // A repeated Initialize must not announce itself again, so the count stays at 1 after another
  // Pump.
  ads_.Initialize("0f9e8d7c6");
  ads_.Pump();
  EXPECT_EQ(initialisedCalls_, 1);
  EXPECT_EQ(log.All().find("0f9e8d7c6"), std::string::npos);
}

TEST_F(AdsTest, ScriptedOutcomeArrivesOnlyOnPump) {
  Ready();
  const std::tuple<Outcome, bool, int> cases[] = {
      {Outcome::Finished, true, 2},
      {Outcome::Skipped, true, 1},
      {Outcome::Failed, true, 0},
      {Outcome::Unavailable, false, 0},
  };
  // Failed and Unavailable both deliver code 0; what separates them is IsRewardedAvailable, which
  // is false only for Unavailable.
  for (const auto& [outcome, available, code] : cases) {
    SCOPED_TRACE(code);
    results_.clear();
    ads_.SetOutcome(outcome);
    EXPECT_EQ(ads_.IsRewardedAvailable(), available);
    ads_.ShowRewarded("spin");
    EXPECT_TRUE(results_.empty());
    ads_.Pump();
    EXPECT_EQ(results_, std::vector<int>{code});
    // An extra Pump shows that the result left the queue and is not delivered twice.
    ads_.Pump();
    EXPECT_EQ(results_.size(), 1u);
  }
  EXPECT_EQ(ads_.Requested(), (std::vector<std::string>{"spin", "spin", "spin", "spin"}));
}

TEST_F(AdsTest, ShowBeforeInitialisedFails) {
  ads_.ShowRewarded("early");
  ads_.Initialize("0f9e8d7c6");
  ads_.Pump();
  // One Pump covers both the early show and the initialisation, yet the show reports 0 and not the
  // 2 that a default show gives after Ready().
  EXPECT_EQ(results_, std::vector<int>{0});
  EXPECT_EQ(ads_.Requested(), std::vector<std::string>{"early"});
}

TEST_F(AdsTest, RawCodesArriveAsSentInOrder) {
  Ready();
  // 7 and -1 lie outside the codes the scripted outcomes use and must reach the handler unmapped,
  // in queue order around the 2 from the show.
  ads_.QueueRawResult(7);
  ads_.ShowRewarded("a");
  ads_.QueueRawResult(-1);
  EXPECT_TRUE(results_.empty());
  ads_.Pump();
  EXPECT_EQ(results_, (std::vector<int>{7, 2, -1}));
}

TEST_F(AdsTest, HandlersMayCallBackDuringPump) {
  Ready();
  std::vector<int> second;
  // The first Pump gives 2 to this handler and the queued 7 to its replacement. The show asked for
  // here waits for the next Pump, where it arrives as 1 (Skipped). The lambda still uses its
  // captured this after the swap, so the wrapper must keep the running handler alive until it
  // returns.
  ads_.SetRewardedResultHandler([this, &second](int code) {
    results_.push_back(code);
    // Replaces the running handler and asks for another show.
    ads_.SetRewardedResultHandler([&second](int c) { second.push_back(c); });
    ads_.SetOutcome(Outcome::Skipped);
    ads_.ShowRewarded("again");
  });
  ads_.ShowRewarded("first");
  ads_.QueueRawResult(7);
  ads_.Pump();
  EXPECT_EQ(results_, std::vector<int>{2});
  EXPECT_EQ(second, std::vector<int>{7});
  EXPECT_EQ(ads_.PendingEvents(), 1u);
  ads_.Pump();
  EXPECT_EQ(second, (std::vector<int>{7, 1}));
}

TEST_F(AdsTest, SubscribingDuringTheInitialisedEventIsSafe) {
  int late = 0;
  ads_.SubscribeInitialized([this, &late] {
    ads_.SubscribeInitialized([&late] { ++late; });
    // The result is 2, not 0, so the wrapper already counts as initialised while its subscribers
    // run; the result itself waits for another Pump.
    ads_.ShowRewarded("from_init");
  });
  Ready();
  EXPECT_EQ(initialisedCalls_, 1);
  EXPECT_TRUE(results_.empty());
  ads_.Pump();
  EXPECT_EQ(results_, std::vector<int>{2});
}

TEST(HeadlessAdvertisingWrapper, UnavailableShareIsSeededAndProportional) {
  auto availability = [](uint64_t seed, double share) {
    HeadlessAdvertisingWrapper ads(seed, share);
    ads.Initialize("0f9e8d7c6");
    ads.Pump();
    std::vector<bool> answers;
    // Availability is drawn anew on each call, so 2000 calls give a sample. A share of 5.0 acts
    // like 1.0 and NaN like 0.0; a share of 0.2 should leave about 1600 of the 2000 available.
    for (int i = 0; i < 2000; ++i) answers.push_back(ads.IsRewardedAvailable());
    return answers;
  };
  auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  EXPECT_EQ(count(availability(1, 0.0)), 2000);
  EXPECT_EQ(count(availability(1, 1.0)), 0);
  EXPECT_EQ(count(availability(1, 5.0)), 0);
  EXPECT_EQ(count(availability(1, std::nan(""))), 2000);
  const auto half = availability(42, 0.5);
  EXPECT_NEAR(count(half), 1000, 150);
  EXPECT_EQ(half, availability(42, 0.5));
  EXPECT_NE(half, availability(43, 0.5));
  EXPECT_NEAR(count(availability(9, 0.2)), 1600, 150);
}

TEST(HeadlessAdvertisingWrapper, ResultWithNoHandlerIsLogged) {
  HeadlessAdvertisingWrapper ads(1);
  test::LogWatch log;
  ads.QueueRawResult(2);
  ads.Pump();
  EXPECT_EQ(log.CountContaining("no handler"), 1u);
}

}  // namespace
}  // namespace lumora
