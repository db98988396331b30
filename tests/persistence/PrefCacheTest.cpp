// PrefUtility keeps what its reads answered; whatever route changes the store, the next read answers what
// the store holds now, and a write of one key leaves the other keys' answers right.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/persistence/MemoryPreferenceStore.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "persistence/PrefUtility.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

class PrefCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override {
    Services::Current().prefs = nullptr;
    store_.reset();
  }

 public:
  // The routes below call these.
  std::filesystem::path File() const { return folder_.path() / "prefs.sqlite3"; }
  void Open() {
    store_ = SqlitePreferenceStore::Open(File());
    Services::Current().prefs = store_.get();
  }
  // The game quits, the file is changed while nobody has it open, and the game starts on it again.
  void RestartWithGift(int32_t gift) {
    Services::Current().prefs = nullptr;
    store_.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE prefs SET ival = " + std::to_string(gift) + " WHERE key = 'PREF_GIFT'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
    Open();
  }
  PreferenceStore& Store() { return *store_; }

 private:
  test::TempFolder folder_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_F(PrefCacheTest, ReadsFollowEveryRouteThatChangesTheStore) {
  struct Route {
    const char* name;
    std::function<void(PrefCacheTest&)> change;
    int32_t gift;  // what PREF_GIFT reads afterwards
    float money;   // what PREF_MONEY reads afterwards
  } routes[] = {
      {"PrefUtility write", [](PrefCacheTest&) { PrefUtility::SetGift(5); }, 5, 20.0f},
      {"grouped write",
       [](PrefCacheTest&) {
         PrefUtility::Together together;
         PrefUtility::SetGift(6);
         // Reads inside the group see it at once.
         EXPECT_EQ(PrefUtility::GetGift(), 6);
         PrefUtility::SetMoney(21.0f);
       },
       6, 21.0f},
      {"direct store write", [](PrefCacheTest& t) { t.Store().SetInt("PREF_GIFT", 7); }, 7, 20.0f},
      {"direct grouped store write",
       [](PrefCacheTest& t) {
         t.Store().BeginGroup();
         t.Store().SetInt("PREF_GIFT", 8);
         t.Store().SetFloat("PREF_MONEY", 22.0f);
         t.Store().EndGroup();
       },
       8, 22.0f},
      // The cache must not take the other key's write as the only change since it last looked.
      {"direct write, then a PrefUtility write of another key",
       [](PrefCacheTest& t) {
         t.Store().SetInt("PREF_GIFT", 9);
         PrefUtility::SetMoney(23.0f);
       },
       9, 23.0f},
      {"damaged value written past PrefUtility",
       [](PrefCacheTest& t) { t.Store().SetFloat("PREF_GIFT", 2.5f); }, 0, 20.0f},
      {"restart on the same folder", [](PrefCacheTest& t) { t.RestartWithGift(10); }, 10, 20.0f},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    PrefUtility::SetGift(1);
    PrefUtility::SetMoney(20.0f);
    // Read twice, so the second answer is a kept one.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(PrefUtility::GetGift(), 1);
      EXPECT_EQ(PrefUtility::GetMoney(), 20.0f);
    }
    const uint64_t from = Log::NextNumber();
    route.change(*this);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(PrefUtility::GetGift(), route.gift);
      EXPECT_EQ(PrefUtility::GetMoney(), route.money);
    }
    // A bad value is still named once, however often it is read.
    size_t named = 0;
    for (const auto& line : Log::Since(from)) named += line.text.rfind("preferences: PREF_GIFT ", 0) == 0;
    EXPECT_EQ(named, route.gift == 0 ? 1u : 0u);
  }
}

// The simulator keeps its preferences in memory: the same answers, the same following.
TEST(PrefCacheMemoryTest, ReadsFollowWritesPastPrefUtility) {
  MemoryPreferenceStore store;
  Services::Current().prefs = &store;
  PrefUtility::SetGift(1);
  EXPECT_EQ(PrefUtility::GetGift(), 1);
  EXPECT_EQ(PrefUtility::GetGift(), 1);
  store.SetInt("PREF_GIFT", 4);
  EXPECT_EQ(PrefUtility::GetGift(), 4);
  store.SetFloat("PREF_GIFT", 2.5f);
  EXPECT_EQ(PrefUtility::GetGift(), 0);
  PrefUtility::SetGift(3);
  EXPECT_EQ(PrefUtility::GetGift(), 3);
  Services::Current().prefs = nullptr;
}

}  // namespace
}  // namespace lumora
