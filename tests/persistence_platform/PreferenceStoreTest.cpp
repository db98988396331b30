/*
 * Tests the preference stores at three levels. A typed suite runs one shared contract against the
 * memory and the SQLite store; plain tests then cover what only a file can show, such as
 * reopening, killed processes, checkpoints and locked or missing files; a parameterized suite
 * damages the file before opening it. The file tests usually act on the store, then look from
 * outside through a second SQLite connection, the raw bytes, a reopened store or the log. A store
 * has to be closed or killed before its file is reopened or overwritten.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/persistence/MemoryPreferenceStore.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "persistence_platform/PersistenceTestSupport.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::LoggedErrorSince;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Runs statements on a second connection, as another tool poking at the file would.
void ExecOnSecondHandle(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Creating the file is allowed because the ForeignTable damage runs before any store has made
  // one.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message is copied before it is freed, and the result is asserted only after the handle is
  // closed, so a failing statement leaves no connection open on the file.
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << error;
}

// Returns an empty string when the open, the prepare or the step fails, so a comparison with a
// real mode name then fails as well.
std::string JournalModeOnSecondHandle(const fs::path& path) {
  sqlite3* db = nullptr;
  std::string mode;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return mode;
}

// ---- The behaviour every store shares ----

struct MemoryStore {
  static std::unique_ptr<PreferenceStore> Make(const fs::path&) {
    return std::make_unique<MemoryPreferenceStore>();
  }
};

struct SqliteStore {
  static std::unique_ptr<PreferenceStore> Make(const fs::path& folder) {
    std::string error;
    // OpenFile hands back its reason for failing as text. EXPECT is used because ASSERT needs a
    // function returning void; SetUp then stops the test if the store is null.
    auto store = SqlitePreferenceStore::OpenFile(folder / "prefs.sqlite3", &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
};

template <typename Store>
class PreferenceStoreContract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    store_ = Store::Make(folder_.path());
    ASSERT_TRUE(store_);
  }

  TempFolder folder_;
  // Declared after the folder so that it is destroyed first: the store closes its file before the
  // folder is removed.
  std::unique_ptr<PreferenceStore> store_;
};

struct StoreNames {
  // GoogleTest calls this for each type in StoreKinds, so a failure is reported under Memory or
  // Sqlite instead of a bare index.
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryStore> ? "Memory" : "Sqlite";
  }
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(PreferenceStoreContract, StoreKinds, StoreNames);

TYPED_TEST(PreferenceStoreContract, MissingKeyGivesTheDefault) {
  // The fixture is a template base class, so its members are found only through this->.
  PreferenceStore& store = *this->store_;
  EXPECT_FALSE(store.HasKey("PREF_MONEY"));
  EXPECT_EQ(store.GetInt("PREF_MONEY", 7), 7);
  EXPECT_EQ(store.GetFloat("PREF_MONEY", 15.0f), 15.0f);
}

TYPED_TEST(PreferenceStoreContract, ValuesRoundTripExactly) {
  PreferenceStore& store = *this->store_;
  const std::vector<int32_t> ints = {0, 1, -1, INT32_MIN, INT32_MAX, 123456789};
  // These values expose lossy storage. 1.0e-40f is subnormal, below FLT_MIN; 1.0e7f + 1.0f is
  // 10000001, which a float holds exactly but text with six or seven digits would round; 0.1f has
  // no exact binary form.
  const std::vector<float> floats = {0.0f,    0.1f,     -2.5f,   FLT_MAX,      -FLT_MAX,
                                     FLT_MIN, 1.0e-40f, 3.0e38f, 1.0e7f + 1.0f};
  // Everything is written before anything is read, so a store that mixed up two keys would be
  // caught too.
  for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store.GetInt("int" + std::to_string(i), 99), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(store.GetFloat("float" + std::to_string(i), 99.0f), floats[i]) << floats[i];
}

TYPED_TEST(PreferenceStoreContract, ReadingTheOtherKindGivesTheDefault) {
  PreferenceStore& store = *this->store_;
  store.SetInt("PREF_SOUND", 1);
  store.SetFloat("PREF_MONEY", 2.5f);
  // A read of the wrong kind does not convert: the stored int 1 is not returned as 1.0f. It must
  // not disturb the entry either, so the last two checks read both values back with the right
  // kind.
  EXPECT_EQ(store.GetFloat("PREF_SOUND", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("PREF_MONEY", -1), -1);
  EXPECT_TRUE(store.HasKey("PREF_SOUND"));
  EXPECT_TRUE(store.HasKey("PREF_MONEY"));
  EXPECT_EQ(store.GetInt("PREF_SOUND", -1), 1);
  EXPECT_EQ(store.GetFloat("PREF_MONEY", -1.0f), 2.5f);
}

TYPED_TEST(PreferenceStoreContract, OverwriteReplacesValueAndKind) {
  PreferenceStore& store = *this->store_;
  store.SetInt("k", 5);
  store.SetInt("k", 6);
  EXPECT_EQ(store.GetInt("k", 0), 6);
  // A key holds one value of one kind. Once the float is written the int 6 is gone, and GetInt
  // gives its default -3; writing an int again drops the float in the same way.
  store.SetFloat("k", 0.5f);
  EXPECT_EQ(store.GetFloat("k", 0.0f), 0.5f);
  EXPECT_EQ(store.GetInt("k", -3), -3);
  store.SetInt("k", 8);
  EXPECT_EQ(store.GetInt("k", 0), 8);
  EXPECT_EQ(store.GetFloat("k", -3.0f), -3.0f);
}

TYPED_TEST(PreferenceStoreContract, NonFiniteFloatIsRefusedAndOldValueKept) {
  PreferenceStore& store = *this->store_;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    // The good value is written again in every round and before the log position is taken, so the
    // errors found below come from the two refused writes.
    store.SetFloat("PREF_MONEY", 42.0f);
    const uint64_t since = Log::NextNumber();
    store.SetFloat("PREF_MONEY", bad);
    store.SetFloat("PREF_NEVER_SET", bad);
    EXPECT_TRUE(LoggedErrorSince(since, "PREF_MONEY")) << bad;
    EXPECT_TRUE(LoggedErrorSince(since, "PREF_NEVER_SET")) << bad;
    EXPECT_EQ(store.GetFloat("PREF_MONEY", 0.0f), 42.0f) << bad;
    EXPECT_FALSE(store.HasKey("PREF_NEVER_SET")) << bad;
  }
}

TYPED_TEST(PreferenceStoreContract, KeysAreComparedByExactBytes) {
  PreferenceStore& store = *this->store_;
  // Each key stores its index plus 100, so a wrong match shows which key was hit. Neighbours
  // differ by case, by a space or by one trailing character, and two contain quotes that must stay
  // data and not become SQL. The key with a NUL needs its length of 10 spelled out; if it were cut
  // at the NUL it would collide with the last key and read 111 instead of 110.
  const std::vector<std::string> keys = {"",
                                         "a",
                                         "A",
                                         "a ",
                                         " a",
                                         "PREF_MONEY",
                                         "PREF_MONEY1",
                                         "x' OR '1'='1",
                                         "k'); DROP TABLE prefs; --",
                                         "\xc3\xa9t\xc3\xa9",
                                         std::string("nul\0inside", 10),
                                         "nul"};
  for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i) + 100);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int32_t>(i) + 100) << i;
  // A default-constructed view is the empty key, not "no key".
  EXPECT_EQ(store.GetInt(std::string_view{}, -1), 100);
  // Writing through the null view and reading through "" must reach the same entry, replacing the
  // 100 stored for the first key.
  store.SetInt(std::string_view{}, 7);
  EXPECT_EQ(store.GetInt("", -1), 7);
}

// ---- The file store ----

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

  // Gives null when the store is of another type. Tests assert on it after Open, because a memory
  // store would satisfy most value checks while saving nothing. The pointer is borrowed and ends
  // with the store.
  static SqlitePreferenceStore* AsSqlite(const std::unique_ptr<PreferenceStore>& store) {
    return dynamic_cast<SqlitePreferenceStore*>(store.get());
  }

  TempFolder folder_;
  // Built from folder_, so it has to stay declared after it.
  fs::path path_ = folder_ / "prefs.sqlite3";
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
  {
    auto store = SqlitePreferenceStore::Open(path_);
    ASSERT_TRUE(AsSqlite(store));
    store->SetInt("PREF_MAP_UPGRADE_LEVEL", 3);
    store->SetFloat("PREF_MONEY", 1234.5f);
    // Written as a float and then as an int, so the reopened file must hold only the later kind.
    store->SetFloat("switched", 1.0f);
    store->SetInt("switched", 2);
  }
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  EXPECT_EQ(store->GetInt("PREF_MAP_UPGRADE_LEVEL", 0), 3);
  EXPECT_EQ(store->GetFloat("PREF_MONEY", 0.0f), 1234.5f);
  EXPECT_EQ(store->GetInt("switched", 0), 2);
  EXPECT_EQ(store->GetFloat("switched", -1.0f), -1.0f);
  EXPECT_TRUE(AsSqlite(store)->IntegrityOk());
}

TEST_F(SqlitePreferenceStoreTest, WritesSurviveAKilledProcess) {
  // The parent has no store open at this point. An SQLite connection must not be carried across a
  // fork, so each process opens its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No destructor, no checkpoint, no close: only what each write committed.
    auto store = SqlitePreferenceStore::Open(path_);
    store->SetInt("PREF_GIFT", 4);
    store->SetFloat("PREF_MONEY", 99.25f);
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that ended through _exit, and so was not killed, fails here before the file is
  // examined.
  ASSERT_TRUE(WIFSIGNALED(status));
  // SQLite normally removes the journal when the last connection closes cleanly. Finding it shows
  // that no such close happened, so the values read below have to be recovered from it.
  ASSERT_TRUE(fs::exists(fs::path(path_.string() + "-wal"))) << "the writes should still be in the journal";

  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  EXPECT_EQ(store->GetInt("PREF_GIFT", 0), 4);
  EXPECT_EQ(store->GetFloat("PREF_MONEY", 0.0f), 99.25f);
}

// A group's writes are read back at once, but reach the file only together: a process killed inside the
// group keeps none of them, one killed after it keeps all.
TEST_F(SqlitePreferenceStoreTest, AGroupOfWritesLandsWholeOrNotAtAll) {
  for (const bool killInside : {true, false}) {
    SCOPED_TRACE(killInside ? "killed inside the group" : "killed after it");
    // The second round must not see the first round's file, or PREF_KNIT_0 could already be there.
    // The store of the earlier round is gone by now, as it lives inside the loop body.
    fs::remove_all(folder_.path());
    fs::create_directories(folder_.path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = SqlitePreferenceStore::Open(path_);
      // Written before the group starts, so it commits on its own and must survive in both rounds.
      store->SetInt("PREF_GIFT", 1);
      store->BeginGroup();
      store->SetInt("PREF_KNIT_0", 1);
      store->SetInt("PREF_KNIT_1", 1);
      // Inside the open group the store has to answer with its own uncommitted write. The child
      // cannot report a test failure to the parent, so it exits normally with 2, and the
      // WIFSIGNALED check turns that into one.
      if (store->GetInt("PREF_KNIT_1", 0) != 1) ::_exit(2);
      if (!killInside) store->EndGroup();
      ::kill(::getpid(), SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the group's writes were not read back";
    auto store = SqlitePreferenceStore::Open(path_);
    EXPECT_EQ(store->GetInt("PREF_GIFT", 0), 1);
    // Killed inside the group, both keys read as the default 0; killed after EndGroup, both read
    // 1. A mixture would mean the group was split.
    EXPECT_EQ(store->GetInt("PREF_KNIT_0", 0), killInside ? 0 : 1);
    EXPECT_EQ(store->GetInt("PREF_KNIT_1", 0), killInside ? 0 : 1);
  }
}

// Write-ahead mode is recorded in the database file itself, which is why a separate connection can
// see what the store chose.
TEST_F(SqlitePreferenceStoreTest, UsesAWriteAheadJournal) {
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  store->SetInt("PREF_SOUND", 1);
  EXPECT_EQ(JournalModeOnSecondHandle(path_), "wal");
}

TEST_F(SqlitePreferenceStoreTest, CheckpointPutsEverythingInTheMainFile) {
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  for (int i = 0; i < 50; ++i) store->SetInt("key" + std::to_string(i), i);
  const fs::path journal = path_.string() + "-wal";
  // Shows that there is something to move: without this, the zero size after the checkpoint would
  // prove nothing.
  ASSERT_GT(fs::file_size(journal), 0u);

  store->Checkpoint();
  EXPECT_EQ(fs::file_size(journal), 0u);
  // The main file alone, without its journal, must hold every value.
  const fs::path copy = folder_ / "copy.sqlite3";
  // Taken while the store is still open, so closing it cannot have helped by moving the journal's
  // contents first.
  fs::copy_file(path_, copy);
  std::string error;
  auto reopened = SqlitePreferenceStore::OpenFile(copy, &error);
  ASSERT_TRUE(reopened) << error;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(reopened->GetInt("key" + std::to_string(i), -1), i);
}

struct DamageCase {
  const char* name;
  // Gets a path where nothing exists yet and has to leave a non-empty file there, which the test
  // checks before it opens the store.
  std::function<void(const fs::path&)> damage;
};

// GoogleTest finds this by argument lookup and prints the case by name; without it the struct
// would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedFileTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsKeptAsideAndAFreshStoreStarts) {
  GetParam().damage(path_);
  // Read before the store opens, to compare with the copy set aside later.
  const std::string damagedBytes = ReadFile(path_);
  ASSERT_FALSE(damagedBytes.empty());

  // Taken after the damage is done, since the TornPages case opens a store of its own and its log
  // lines must not count.
  const uint64_t since = Log::NextNumber();
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store)) << "fell back to memory";
  EXPECT_TRUE(LoggedErrorSince(since, path_.string()));

  const fs::path aside = path_.string() + ".damaged-1";
  ASSERT_TRUE(fs::exists(aside));
  // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data, as
  // EXPECT_EQ would.
  EXPECT_TRUE(ReadFile(aside) == damagedBytes) << "the damaged file was changed before it was moved aside";

  EXPECT_FALSE(store->HasKey("PREF_MONEY"));
  store->SetFloat("PREF_MONEY", 3.5f);
  EXPECT_EQ(store->GetFloat("PREF_MONEY", 0.0f), 3.5f);
  EXPECT_TRUE(AsSqlite(store)->IntegrityOk());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Garbage", [](const fs::path& p) { WriteFile(p, std::string(4096, '\xa5')); }},
        DamageCase{"BadHeader",
                   [](const fs::path& p) {
                     // The explicit length 16 keeps the closing NUL, which is part of SQLite's
                     // file signature. With 4080 filler bytes the file is 4096 long: the signature
                     // is right and the rest of the header is nonsense.
                     WriteFile(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
                   }},
        DamageCase{"TornPages",
                   [](const fs::path& p) {
                     {
                       // The inner block closes the store before the bytes are read. Closing the
                       // last connection moves the journal into the main file, so the 2000 rows
                       // are there to be overwritten.
                       auto store = SqlitePreferenceStore::Open(p);
                       for (int i = 0; i < 2000; ++i)
                         store->SetInt("a fairly long key " + std::to_string(i), i);
                     }
                     // Keeps the first page (header and schema) and tramples the rest.
                     std::string bytes = ReadFile(p);
                     // Requires more than 12288 bytes, so that a good part of the file lies beyond
                     // the first 4096 that are kept.
                     ASSERT_GT(bytes.size(), 3 * 4096u);
                     // Only the low byte of the product is stored: offset 4096 gives 0, 4097 gives
                     // 31, 4098 gives 62, and the pattern repeats every 256 bytes.
                     for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
                     WriteFile(p, bytes);
                   }},
        DamageCase{"ForeignTable",
                   [](const fs::path& p) {
                     // A healthy SQLite file whose prefs table has two text columns, where the
                     // store's own has four. The damage lies in the schema, so checking the file's
                     // bytes for corruption would not notice it.
                     ExecOnSecondHandle(p,
                                        "CREATE TABLE prefs(name TEXT, value TEXT); INSERT INTO prefs "
                                        "VALUES('theirs', 'kept');");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(SqlitePreferenceStoreTest, RepeatedDamageKeepsEveryEarlierCopy) {
  WriteFile(path_, std::string(4096, '1'));
  WriteFile(path_.string() + "-wal", std::string(4096, 'w'));
  auto first = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(first));
  // A journal of garbage beside the damaged file must not leak into the fresh store.
  EXPECT_FALSE(first->HasKey("PREF_MONEY"));
  EXPECT_TRUE(AsSqlite(first)->IntegrityOk());

  // Closes the fresh store so that its file can be overwritten with a second kind of garbage.
  first.reset();
  WriteFile(path_, std::string(4096, '2'));
  auto second = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(second));
  // The second copy has to take the next free number. Had it reused 1, the first copy would now
  // hold the digit 2 throughout.
  EXPECT_TRUE(ReadFile(path_.string() + ".damaged-1") == std::string(4096, '1'));
  EXPECT_TRUE(ReadFile(path_.string() + ".damaged-2") == std::string(4096, '2'));
}

// A folder in the store's place, or a link in its journal's, is kept aside like a damaged file and a
// fresh store starts; what the link points at is never written.
TEST_F(SqlitePreferenceStoreTest, AFolderOrALinkInTheStorePlaceIsKeptAside) {
  fs::create_directory(path_);
  WriteFile(folder_ / "outside", "outside");
  // Opening the journal through this link would write into the outside file, whose contents are
  // checked at the end.
  fs::create_symlink(folder_ / "outside", path_.string() + "-wal");
  const uint64_t since = Log::NextNumber();
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  store->SetInt("PREF_GIFT", 1);
  // Nothing pending means that the write reached the new file and is not merely held in memory.
  EXPECT_EQ(AsSqlite(store)->PendingChanges(), 0u);
  EXPECT_TRUE(fs::is_directory(path_.string() + ".damaged-1"));
  // The number goes before the -wal suffix, so the journal still carries its database's name plus
  // -wal. is_symlink does not follow the link, so this shows that the link itself was moved and
  // not its target.
  EXPECT_TRUE(fs::is_symlink(path_.string() + ".damaged-1-wal"));
  EXPECT_TRUE(LoggedErrorSince(since, ".damaged-1"));
  EXPECT_EQ(ReadFile(folder_ / "outside"), "outside");
}

// A store that cannot be opened says so once, keeps every change, and writes them all as soon as the file
// can be made: a later write tries again, and so does Maintain every 30 s.
TEST_F(SqlitePreferenceStoreTest, AStoreThatCannotBeOpenedKeepsItsChangesUntilItCan) {
  // SQLite creates a missing file but not a missing folder, so opening fails until the test makes
  // the folder.
  const fs::path nowhere = folder_ / "missing-folder" / "prefs.sqlite3";
  const uint64_t since = Log::NextNumber();
  auto store = SqlitePreferenceStore::Open(nowhere);
  ASSERT_TRUE(AsSqlite(store));
  EXPECT_TRUE(LoggedErrorSince(since, "progress is not being saved"));
  store->SetInt("PREF_GIFT", 2);
  store->SetFloat("PREF_MONEY", 40.0f);
  EXPECT_EQ(store->GetInt("PREF_GIFT", 0), 2);
  EXPECT_EQ(store->GetFloat("PREF_MONEY", 0.0f), 40.0f);
  EXPECT_EQ(AsSqlite(store)->PendingChanges(), 2u);
  // The store must not create the folder by itself, neither on opening nor on the two writes.
  EXPECT_FALSE(fs::exists(folder_ / "missing-folder"));
  size_t errors = 0;
  // Adds 1 for each error line. The failed open and both writes that could not land must together
  // give a single one.
  for (const Log::Line& line : Log::Since(since)) errors += line.isError;
  EXPECT_EQ(errors, 1u) << "said more than once";

  fs::create_directory(folder_ / "missing-folder");
  // The first call already retries, and it flushes both held changes without any new write to
  // trigger it.
  store->Maintain(0.0);
  EXPECT_EQ(AsSqlite(store)->PendingChanges(), 0u);
  store->SetInt("PREF_GIFT", 3);
  store.reset();
  auto reopened = SqlitePreferenceStore::Open(nowhere);
  EXPECT_EQ(reopened->GetInt("PREF_GIFT", 0), 3);
  // This value was set only while the file could not be opened, so it can have come only from the
  // held changes.
  EXPECT_EQ(reopened->GetFloat("PREF_MONEY", 0.0f), 40.0f);
}

TEST_F(SqlitePreferenceStoreTest, EditedRowsOutOfRangeReadAsTheDefault) {
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  // The columns are key, kind, int value and float value, with kind 0 for int and 1 for float.
  // 1099511627776 is 2 to the 40th, too wide for int32; 1e300 exceeds FLT_MAX and 9e999 becomes
  // infinity; the others hold text, NULL or a kind that is neither. The rows are added after the
  // store opened, so it has to look in the file to see them.
  ExecOnSecondHandle(path_,
                     "INSERT INTO prefs VALUES('wide', 0, 1099511627776, NULL);"
                     "INSERT INTO prefs VALUES('huge', 1, NULL, 1e300);"
                     "INSERT INTO prefs VALUES('infinite', 1, NULL, 9e999);"
                     "INSERT INTO prefs VALUES('words', 1, NULL, 'abc');"
                     "INSERT INTO prefs VALUES('empty', 0, NULL, NULL);"
                     "INSERT INTO prefs VALUES('unknown', 7, 1, 1.0);");
  for (const char* key : {"wide", "huge", "infinite", "words", "empty", "unknown"}) {
    // The row exists, so HasKey says yes even though neither getter can use its value.
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt(key, -5), -5) << key;
    EXPECT_EQ(store->GetFloat(key, -5.0f), -5.0f) << key;
  }
}

// A write that does not land (here: another connection holds the write lock) is kept, answered by reads,
// and written with the next write that gets through; the file never goes below what the game was told.
TEST_F(SqlitePreferenceStoreTest, AWriteThatFailsIsKeptAndLandsWithTheNextOne) {
  auto store = SqlitePreferenceStore::Open(path_);
  ASSERT_TRUE(AsSqlite(store));
  store->SetInt("PREF_MERGE_LEVEL", 1);
  store->SetFloat("PREF_MONEY", 10.0f);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Takes the write lock at once without changing anything. In write-ahead mode others can still
  // read, but a second writer is turned away.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const uint64_t since = Log::NextNumber();
  store->SetInt("PREF_MERGE_LEVEL", 2);
  store->SetFloat("PREF_MONEY", 20.0f);
  EXPECT_TRUE(LoggedErrorSince(since, "progress is not being saved"));
  EXPECT_EQ(store->GetInt("PREF_MERGE_LEVEL", 0), 2);
  EXPECT_EQ(store->GetFloat("PREF_MONEY", 0.0f), 20.0f);
  // Counts the two keys whose new values are held; the file still has 1 and 10.0.
  EXPECT_EQ(AsSqlite(store)->PendingChanges(), 2u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // With the lock gone, this write replaces the held 2 with 3 and carries the held money along, so
  // nothing stays pending.
  store->SetInt("PREF_MERGE_LEVEL", 3);
  EXPECT_EQ(AsSqlite(store)->PendingChanges(), 0u);
  EXPECT_EQ(store->GetInt("PREF_MERGE_LEVEL", 0), 3);
  store.reset();
  auto reopened = SqlitePreferenceStore::Open(path_);
  EXPECT_EQ(reopened->GetInt("PREF_MERGE_LEVEL", 0), 3);
  // 20.0 was set only during the lock and never written again by the test; reading 10.0 here would
  // mean the held change was lost.
  EXPECT_EQ(reopened->GetFloat("PREF_MONEY", 0.0f), 20.0f);
}

}  // namespace
}  // namespace lumora
