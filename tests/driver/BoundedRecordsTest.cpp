// What the driver and the headless services keep in memory stays bounded however long the game runs:
// the newest events, sounds, pulses and shares are kept, numbered over the whole run; the analytics file
// keeps every event.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/RecentRecords.h"
#include "frame/CoinManager.h"
#include "monetisation/AdvertisingManager.h"
#include "monetisation/EventManager.h"
#include "presentation/GameClips.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Pushes more records than the limits allow, first into a bare RecentRecords and then through the
// analytics, audio, haptics and advertising of a running game, and checks which ones remain and
// how they are numbered. Numbers count the whole stream, so they go on rising while the oldest
// records drop out. The last test applies the same idea to the stores left behind by repeated
// kills.
TEST(RecentRecordsTest, KeepsTheNewestAndNumbersThemOverTheWholeStream) {
  RecentRecords<int> records(4);
  for (int i = 0; i < 10; ++i) records.Push(i);
  EXPECT_EQ(records.Total(), 10u);
  // Ten pushes into room for four drop 0 to 5, so the first number kept is 10 - 4 = 6. The index
  // operator counts from the oldest kept record, while At takes the number in the whole stream.
  EXPECT_EQ(records.First(), 6u);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], 6);
  EXPECT_EQ(records.back(), 9);
  EXPECT_EQ(records.At(7), 7);
  std::vector<int> kept(records.begin(), records.end());
  EXPECT_EQ(kept, (std::vector<int>{6, 7, 8, 9}));
  records.clear();
  EXPECT_TRUE(records.empty());
  // Clearing also starts the numbering again from 0.
  EXPECT_EQ(records.Total(), 0u);
}

class BoundedRecordsTest : public GameFixture {
 protected:
  void SetUp() override { BootAndStart(); }
};

TEST_F(BoundedRecordsTest, EventsKeepABoundedWindowAndTheFileKeepsThemAll) {
  HeadlessAnalytics& analytics = game().platform().Analytics();
  const size_t kept = HeadlessAnalytics::kKeptEvents;
  // The start has already sent events, so the count is taken relative to this number.
  const uint64_t before = analytics.NextSeq();
  for (size_t i = 0; i < kept + 500; ++i) EventManager::Instance->Event(EventManager::Click_Knit);
  const uint64_t total = analytics.NextSeq();
  ASSERT_EQ(total, before + kept + 500);
  EXPECT_EQ(analytics.Events().size(), kept);

  const auto all = Run("events 0")["events"];
  ASSERT_EQ(all.size(), kept) << "the oldest have made room";
  EXPECT_EQ(all.front()["seq"], total - kept);
  EXPECT_EQ(all.back()["seq"], total - 1);
  // The number given is included, so total - 3 returns total - 3, total - 2 and total - 1.
  EXPECT_EQ(Run("events " + std::to_string(total - 3))["events"].size(), 3u);

  std::ifstream file(folder_.path() / HeadlessAnalytics::kEventsFile);
  size_t lines = 0;
  for (std::string line; std::getline(file, line);) ++lines;
  EXPECT_EQ(lines, total) << "the file keeps every event";
}

TEST_F(BoundedRecordsTest, SoundsPulsesAndPlacementsStayBoundedAndAreReportedOnce) {
  HeadlessAudioDevice& audio = game().platform().Audio();
  RecordingHaptics& haptics = game().platform().Haptics();
  State();  // the report starts from here
  const size_t plays = HeadlessAudioDevice::kKeptPlays + 100;
  for (size_t i = 0; i < plays; ++i) {
    audio.Play(0, GameClip::Pop, 1.0f);
    haptics.Play(HapticPreset::LightImpact);
  }
  EXPECT_EQ(audio.Plays().size(), HeadlessAudioDevice::kKeptPlays);
  EXPECT_EQ(haptics.Pulses().size(), RecordingHaptics::kKeptPulses);
  auto s = State();
  EXPECT_EQ(s["sounds"].size(), HeadlessAudioDevice::kKeptPlays) << "what was kept since the last report";
  EXPECT_EQ(s["haptics"].size(), RecordingHaptics::kKeptPulses);
  audio.Play(1, GameClip::Whoosh, 0.5f);
  s = State();
  ASSERT_EQ(s["sounds"].size(), 1u);
  EXPECT_EQ(s["sounds"][0]["clip"], "Whoosh");
  EXPECT_TRUE(State()["sounds"].empty());

  // The last index is kKeptPlacements + 9, which is odd while the limit is even; with an odd limit
  // the last placement would be RW_Popup.
  for (size_t i = 0; i < AdvertisingManager::kKeptPlacements + 10; ++i)
    AdvertisingManager::Instance->ShowRewarded(i % 2 ? "RW_Shown" : "RW_Popup", nullptr);
  const auto& placements = AdvertisingManager::RequestedPlacements();
  EXPECT_EQ(placements.size(), AdvertisingManager::kKeptPlacements);
  EXPECT_EQ(placements.back(), "RW_Shown");
}

TEST_F(BoundedRecordsTest, ALoopOfKillsKeepsOnlyTheNewestAbandonedStoresAndLosesNothing) {
  for (int i = 0; i < 12; ++i) {
    // The coin is added right before the kill with no frame between, so the balance must survive
    // without an orderly shutdown.
    CoinManager::Instance->AddCoin(1);
    const float money = CoinManager::Instance->Money;
    ASSERT_EQ(Run("kill")["ok"], true);
    game().Advance(0.1);
    EXPECT_EQ(State()["money"], money);
  }
  EXPECT_LE(game().AbandonedStores(), 4u);
}

}  // namespace
}  // namespace lumora
