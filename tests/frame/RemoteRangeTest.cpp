// Remote values of the right kind but outside what the game can play with keep their defaults, each with
// one line naming the key; a warning that repeats is written once and counted.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "engine/Log.h"
#include "engine/RepeatedLines.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Boots the whole game on a remote_config.json written by the test, then judges the outcome by the
// fields and by the number of log lines.
class RemoteRangeTest : public GameFixture {
 protected:
  // Counts matching lines, not matches, so a line that holds the text twice adds one. Take `from`
  // with Log::NextNumber() before the action, or lines of an earlier boot are counted too.
  static size_t LinesWith(const std::string& text, uint64_t from) {
    size_t n = 0;
    for (const auto& line : Log::Since(from)) n += line.text.find(text) != std::string::npos;
    return n;
  }
};

// Every case boots a fresh game with a single bad key. CountToMerge appears twice because its
// range is closed on both sides.
TEST_F(RemoteRangeTest, AbsurdValuesKeepTheirDefaultsWithOneLineEach) {
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"BaseAddRopePrice", "-100"},
      {"IncrementalMergePrice", "-5"},
      {"BaseIncomePrice", "-1e6"},
      {"ExponentialIncomePrice", "0.5"},
      {"BaseMoneyPointGain", "-1"},
      {"BaseRollPartGain", "-3"},
      {"IncomeMultiplierMoneyPointGain", "-2"},
      {"DefaultRotatingSpeed", "0"},
      {"KnitItemPrice4", "-50"},
      {"KnitSpeed", "0"},
      {"CountToMerge", "1000000"},
      {"CountToMerge", "1"},
      {"UpgradeOfferPeriod", "0"},
      {"PopupPeriod", "0"},
      {"PopUpTimeFirst", "-1"},
      {"GiftBoxTimer", "0"},
      {"SellBonusReaskTimeOnAfterDeclined", "0"},
      {"MinSlotCount", "40"},
      {"IdleRotatingSpeedMultiplier", "-0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // A key without a row fails here, which tells a misspelt case from a range check that did not
    // fire.
    const GameConfigManager::RemoteValue* row = GameConfigManager::FindRemoteValue(c.key);
    ASSERT_NE(row, nullptr);
    const uint64_t mark = Log::NextNumber();
    WriteDataFile("remote_config.json", std::string("{\"") + c.key + "\": " + c.value + "}");
    BootAndStart();
    // The space after the key keeps a longer key with the same beginning, such as KnitItemPrice40
    // for KnitItemPrice4, from matching.
    EXPECT_EQ(LinesWith(std::string("remote config: ") + c.key + " ", mark), 1u);
    EXPECT_EQ(LinesWith("using the default", mark), 1u) << "only the absurd key is named";
    // The field holds the default: a price, gain or timer the game can play with.
    const GameConfigManager& config = *GameConfigManager::Instance;
    // A manager that was never initialised has read no remote values, so its fields are the
    // defaults to compare with. Instance is a single static pointer, so it is pointed back at the
    // booted manager after the extra one has been created and told to go.
    GameConfigManager copy;
    copy.OnDestroy();
    GameConfigManager::Instance = const_cast<GameConfigManager*>(&config);
    EXPECT_EQ(config.GetAddRopePrice(3), copy.GetAddRopePrice(3));
    EXPECT_EQ(config.GetMergePrice(3), copy.GetMergePrice(3));
    EXPECT_EQ(config.GetIncomePrice(3), copy.GetIncomePrice(3));
    EXPECT_EQ(config.GetMoneyPointSingleRopeGain(2, 1), copy.GetMoneyPointSingleRopeGain(2, 1));
    EXPECT_EQ(config.GetRollSingleRopeGain(2, 1), copy.GetRollSingleRopeGain(2, 1));
    EXPECT_EQ(config.GetKnitItemPrices(4), 100);
    EXPECT_EQ(config.CountToMerge, copy.CountToMerge);
    EXPECT_EQ(config.UpgradeOfferPeriod, copy.UpgradeOfferPeriod);
    EXPECT_EQ(config.PopupPeriod, copy.PopupPeriod);
    EXPECT_EQ(config.DefaultRotatingSpeed, copy.DefaultRotatingSpeed);
    // Ends this case's game before the next one writes its file and boots.
    driver_.reset();
  }
}

// The mark is taken before the first boot, so the count of one spans both the start-up and the
// reload. The value must still be the default of 2 after the reload, even though no second line is
// written.
TEST_F(RemoteRangeTest, AMapChangeDoesNotNameTheKeyAgain) {
  WriteDataFile("remote_config.json", R"({"CountToMerge": 0})");
  const uint64_t mark = Log::NextNumber();
  BootAndStart();
  GameManager::Instance->ReloadAsync();
  game().Advance(1.0);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(GameConfigManager::Instance->CountToMerge, 2);
  EXPECT_EQ(LinesWith("remote config: CountToMerge", mark), 1u);
}

// The edges belong to the ranges: a price of 0, an exponent of 1 and a period of 1 pass, while
// -100, 0.5 and 0 are refused above.
TEST_F(RemoteRangeTest, ValuesInsideTheirRangesAreTakenAtTheEdges) {
  WriteDataFile(
      "remote_config.json",
      R"({"BaseAddRopePrice": 0, "CountToMerge": 12, "ExponentialIncomePrice": 1, "UpgradeOfferPeriod": 1,
                    "KnitSpeed": 60, "IdleRotatingSpeedMultiplier": 0})");
  const uint64_t mark = Log::NextNumber();
  BootAndStart();
  const GameConfigManager& c = *GameConfigManager::Instance;
  EXPECT_EQ(c.BaseAddRopePrice, 0.0f);
  EXPECT_EQ(c.CountToMerge, 12);
  EXPECT_EQ(c.ExponentialIncomePrice, 1.0f);
  EXPECT_EQ(c.UpgradeOfferPeriod, 1);
  EXPECT_EQ(c.KnitSpeed, 60.0f);
  EXPECT_EQ(c.IdleRotatingSpeedMultiplier, 0.0f);
  // The bare prefix matches a refusal of any key, so zero lines means that all six values were
  // taken.
  EXPECT_EQ(LinesWith("remote config:", mark), 0u);
}

// The balance is first raised to about 0.9 of FLT_MAX, so adding another 0.5 would give infinity
// and each of the 950 calls is refused. The first refusal is written and 949 are held back, too
// few for a count line during the run. The restart then writes the remainder.
TEST_F(RemoteRangeTest, ARepeatedWarningIsWrittenOnceAndCountedWhenTheRunEnds) {
  BootAndStart();
  CoinManager::Instance->AddCoin(FLT_MAX * 0.9f);
  const uint64_t mark = Log::NextNumber();
  const size_t errors = Log::ErrorCount();
  for (int i = 0; i < 950; ++i) CoinManager::Instance->AddCoin(FLT_MAX * 0.5f);
  EXPECT_EQ(LinesWith("AddCoin refused", mark), 1u);
  EXPECT_GE(Log::ErrorCount(), errors + 950) << "every refusal still counts as an error";
  ASSERT_EQ(Run("restart")["ok"], true);
  EXPECT_EQ(LinesWith("AddCoin refused", mark), 2u);
  EXPECT_EQ(
      LinesWith("AddCoin refused: the balance would not be a finite number (repeated 949 more times)", mark),
      1u);
  // A new run writes its first refusal again.
  CoinManager::Instance->AddCoin(FLT_MAX);
  CoinManager::Instance->AddCoin(FLT_MAX);
  EXPECT_EQ(LinesWith("AddCoin refused", mark), 3u);
}

// Suppress returns false the first time it sees a line, which leaves the writing to the caller,
// and true for repeats. Count lines go through the callback and cover only the repeats since the
// previous one: 1000 + 9000 + 2345 = 12345.
TEST(RepeatedLinesTest, ALongRunWritesACountAtEachPowerOfTenAndTheRestAtTheEnd) {
  RepeatedLines repeats;
  std::vector<std::string> written;
  // Each view is copied into a string, because the text behind it need not outlive the call.
  const auto write = [&written](std::string_view line) { written.emplace_back(line); };
  EXPECT_FALSE(repeats.Suppress("disk full", write));
  EXPECT_FALSE(repeats.Suppress("other", write));
  for (int i = 0; i < 12345; ++i) EXPECT_TRUE(repeats.Suppress("disk full", write));
  // Each text has its own count. This single repeat reaches no threshold, so it stays unwritten
  // until Flush.
  EXPECT_TRUE(repeats.Suppress("other", write));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], "disk full (repeated 1000 more times)");
  EXPECT_EQ(written[1], "disk full (repeated 9000 more times)");
  repeats.Flush(write);
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[2], "disk full (repeated 2345 more times)");
  EXPECT_EQ(written[3], "other (repeated 1 more time)");
  EXPECT_FALSE(repeats.Suppress("disk full", write)) << "a flushed run forgets its causes";
}

}  // namespace
}  // namespace lumora
