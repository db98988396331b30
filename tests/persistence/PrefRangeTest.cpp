// Preference values a hand (or a damaged file) put out of their key's range are named in one log line
// each and read as the default; an upgrade level above what the map's prices allow reads as the highest
// level they do.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "frame/CoinManager.h"
#include "frame/GameConfigManager.h"
#include "persistence/PrefUtility.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Plants rows straight into the SQLite preference file, then boots the game on it and checks what
// PrefUtility answers and what the log says. The order matters: the row is written while no game
// has the store open, the log mark is taken before the boot, and the getters run afterwards. One
// test covers values that must be replaced and named in the log, the other covers values that must
// pass through silently.
class PrefRangeTest : public GameFixture {
 protected:
  // A row (SQL values: kind, ival, fval) in the store before the game opens it.
  void WriteRow(const std::string& key, const std::string& values) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // The table is created here because the game has not run yet; IF NOT EXISTS lets a test plant
    // several rows in turn. The values are pasted in as raw SQL, so a case can store NULL, text or
    // an infinite number, which the typed setters could not express.
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival "
        "INTEGER, "
        "fval REAL) WITHOUT ROWID; INSERT OR REPLACE INTO prefs VALUES('" +
        key + "', " + values + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  static size_t LinesNaming(const std::string& key, uint64_t from) {
    size_t n = 0;
    // rfind with position 0 is a prefix test, adding 1 for a match. The space after the key keeps
    // PREF_GIFT from also counting lines about PREF_GIFT_TIMER.
    for (const auto& line : Log::Since(from)) n += line.text.rfind("preferences: " + key + " ", 0) == 0;
    return n;
  }
};

// Codes for the kind column, kept as text because they are spliced into the SQL: an integer row
// uses ival, a float row uses fval.
constexpr const char* kInt = "0";
constexpr const char* kFloat = "1";

TEST_F(PrefRangeTest, BadValuesAreNamedOnceAndReadAsTheDefault) {
  // Looked up when called, because the table of cases is built before the game, and with it the
  // configuration, has started.
  const auto highestAdd = [] { return GameConfigManager::Instance->HighestAddLevel(); };
  const auto highestIncome = [] { return GameConfigManager::Instance->HighestIncomeLevel(); };
  // Both sides are functions so that they run after the boot. The cases separate two sorts of
  // excess: an add level of 1000000000 comes down to the highest level, while an income level of
  // 4611686018427387904 (2^62), which no 32-bit integer can hold, falls back to 0. For money,
  // 1e308 is finite as a double but beyond the range of a float, and SQLite reads 9e999 as
  // infinity.
  struct Case {
    const char* key;
    std::string values;  // kind, ival, fval
    std::function<double()> read;
    std::function<double()> expected;
  } cases[] = {
      {"PREF_MONEY", std::string(kFloat) + ", NULL, 1e308", PrefUtility::GetMoney, [] { return 15.0; }},
      {"PREF_MONEY", std::string(kFloat) + ", NULL, 9e999", PrefUtility::GetMoney, [] { return 15.0; }},
      {"PREF_MONEY", std::string(kFloat) + ", NULL, NULL", PrefUtility::GetMoney, [] { return 15.0; }},
      {"PREF_MONEY", std::string(kFloat) + ", NULL, 'lots'", PrefUtility::GetMoney, [] { return 15.0; }},
      {"PREF_MONEY", std::string(kFloat) + ", NULL, -20", PrefUtility::GetMoney, [] { return 15.0; }},
      {"PREF_ROPE", std::string(kInt) + ", 5, NULL", PrefUtility::GetRope, [] { return 0.0; }},
      {"PREF_ADD_ROPE_LEVEL", std::string(kInt) + ", -5, NULL", PrefUtility::GetAddLevel, [] { return 0.0; }},
      {"PREF_ADD_ROPE_LEVEL", std::string(kInt) + ", 1000000000, NULL", PrefUtility::GetAddLevel,
       [&] { return highestAdd(); }},
      {"PREF_INCOME_UPGRADE_LEVEL", std::string(kInt) + ", 4611686018427387904, NULL",
       PrefUtility::GetIncomeLevel, [] { return 0.0; }},
      {"PREF_INCOME_UPGRADE_LEVEL", std::string(kInt) + ", 1000000, NULL", PrefUtility::GetIncomeLevel,
       [&] { return highestIncome(); }},
      {"PREF_GIFT", std::string(kInt) + ", 1000000000, NULL", PrefUtility::GetGift, [] { return 0.0; }},
      // The gift box starts a fresh countdown in its place.
      {"PREF_GIFT_TIMER", std::string(kInt) + ", -7, NULL", PrefUtility::GetGiftTimer,
       [] { return std::min(PrefUtility::GetGiftTimer(), GameConfigManager::Instance->GiftBoxTimer); }},
      {"PREF_MAP_UPGRADE_LEVEL", std::string(kInt) + ", 99, NULL", PrefUtility::GetMapLevel,
       [] { return 4.0; }},
      {"PREF_SOUND", std::string(kInt) + ", 'on', NULL", [] { return double(PrefUtility::GetSoundState()); },
       [] { return 1.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.values);
    // All cases share one data folder, so the previous store and its side files must go before the
    // next row is planted.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      std::filesystem::remove_all(entry.path());
    WriteRow(c.key, c.values);
    // Taken before the boot, since starting the game may already read the bad value and log it.
    const uint64_t mark = Log::NextNumber();
    BootAndStart();
    game().Advance(1.0);
    // The gift timer is counting down, so its case has no fixed figure: it compares the reading
    // with the smaller of itself and GiftBoxTimer, which holds for any reading up to that limit.
    EXPECT_EQ(c.read(), c.expected());
    EXPECT_EQ(LinesNaming(c.key, mark), 1u) << "named once, however often it is read";
    // What the game shows and charges is a number a player can meet.
    EXPECT_TRUE(std::isfinite(CoinManager::Instance->Money));
    const GameConfigManager& config = *GameConfigManager::Instance;
    // Prices are computed from the levels as read, so a level that slipped through unbounded could
    // show up here as an infinite or negative price.
    for (float price : {config.GetAddRopePrice(PrefUtility::GetAddLevel()),
                        config.GetIncomePrice(PrefUtility::GetIncomeLevel())}) {
      EXPECT_TRUE(std::isfinite(price));
      EXPECT_GE(price, 0.0f);
    }
    // Shuts the game down so that the next pass can delete and rewrite the store without it being
    // open.
    driver_.reset();
  }
}

TEST_F(PrefRangeTest, GoodValuesReadAsStoredWithoutALine) {
  WriteRow("PREF_MONEY", std::string(kFloat) + ", NULL, 123.5");
  WriteRow("PREF_ADD_ROPE_LEVEL", std::string(kInt) + ", 7, NULL");
  WriteRow("PREF_GIFT", std::string(kInt) + ", 4, NULL");
  // A boolean is stored as an integer, and -1 counts as a good value: it reads false without a log
  // line, unlike the text 'on' in the cases above.
  WriteRow("PREF_SOUND", std::string(kInt) + ", -1, NULL");
  const uint64_t mark = Log::NextNumber();
  BootAndStart();
  EXPECT_FLOAT_EQ(PrefUtility::GetMoney(), 123.5f);
  EXPECT_EQ(PrefUtility::GetAddLevel(), 7);
  EXPECT_EQ(PrefUtility::GetGift(), 4);
  EXPECT_FALSE(PrefUtility::GetSoundState()) << "a negative boolean reads false";
  // The prefix leaves the key open, so a complaint about any PREF_ key fails the test, not just
  // one about the four planted here.
  for (const auto& line : Log::Since(mark))
    EXPECT_NE(line.text.rfind("preferences: PREF_", 0), 0u) << line.text;
}

}  // namespace
}  // namespace lumora
