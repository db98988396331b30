#include "engine/persistence/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/persistence/DamagedFiles.h"
#include "engine/persistence/SqliteMemoryPool.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out a backup tool reading the file, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 500;
constexpr int64_t kKindInt = 0;
constexpr int64_t kKindFloat = 1;
constexpr int kOpenAttempts = 3;
constexpr int kWriteAttempts = 2;
constexpr std::chrono::milliseconds kOpenRetryPause{20};
constexpr double kRetryEverySeconds = 30.0;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
    "fval REAL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, ival, fval FROM prefs WHERE key = ?1";
constexpr const char* kUpsertInt =
    "INSERT INTO prefs(key, kind, ival, fval) VALUES(?1, 0, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, fval = excluded.fval";
constexpr const char* kUpsertFloat =
    "INSERT INTO prefs(key, kind, ival, fval) VALUES(?1, 1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, fval = excluded.fval";

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db) {
  if (!db) return "out of memory";
  return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
}

// Resets the statement on every way out, so the next call starts clean and no key pointer is kept.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// The first column of every row of `sql`; false with the result code when it fails.
bool QueryText(sqlite3* db, const char* sql, std::vector<std::string>* rows, int* code) {
  sqlite3_stmt* statement = nullptr;
  *code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (*code != SQLITE_OK) return false;
  while ((*code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  if (*code != SQLITE_DONE) return false;
  *code = SQLITE_OK;
  return true;
}

// Before the first connection, while SQLite still takes an allocator; a process that used SQLite earlier
// keeps the heap, which costs speed only.
void UseMemoryPool() {
  static const bool pooled = [] {
    const bool ok = SqliteMemoryPool::Install();
    if (!ok) Log::Info("preferences: SQLite was already running; its memory stays on the heap");
    return ok;
  }();
  (void)pooled;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // A graceful end writes what was kept, when the file lets it.
  if (!pending_.empty()) Retry();
  if (ready_) Checkpoint();
  for (sqlite3_stmt* statement : {select_, upsertInt_, upsertFloat_}) sqlite3_finalize(statement);
  if (sqlite3_close_v2(db_) != SQLITE_OK)
    Log::Error("preferences: closing " + path_.string() + ": " + Describe(db_));
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const fs::path& path) {
  std::string error;
  if (auto store = ConnectOrRepair(path, &error, kOpenAttempts)) return store;
  // The progress on disk is still shown where it can be read, and every change is kept until the file
  // can be written: a store that starts from the defaults would show money 15 beside the saved reels.
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, nullptr));
  std::string readError;
  if (!store->ReadSnapshot(&readError))
    error += "; nor can it be read (" + readError + "), so the game starts from the defaults";
  store->ReportUnsaved(error);
  return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::ConnectOrRepair(const fs::path& path,
                                                                              std::string* error,
                                                                              int attempts) {
  SetAsideWhatIsNoFile(path);
  bool damaged = false;
  // A failed read or write is no proof of damage and may pass, so an undamaged file is tried again before
  // giving up on it for now.
  for (int attempt = 1;; ++attempt) {
    if (auto store = Connect(path, error, &damaged)) return store;
    if (damaged || attempt >= attempts) break;
    Log::Info("preferences: " + path.string() + ": " + *error + "; trying again");
    std::this_thread::sleep_for(kOpenRetryPause);
  }
  if (!damaged) return nullptr;
  Log::Error("preferences: " + path.string() + ": " + *error);
  if (!MoveAside(path)) return nullptr;
  auto store = Connect(path, error, &damaged);
  if (store) Log::Info("preferences: started a fresh store at " + path.string());
  return store;
}

void SqlitePreferenceStore::SetAsideWhatIsNoFile(const fs::path& path) {
  const auto noFile = [](const fs::path& p) {
    std::error_code ec;
    const fs::file_type kind = fs::symlink_status(p, ec).type();
    return kind != fs::file_type::not_found && kind != fs::file_type::regular && kind != fs::file_type::none;
  };
  // A folder or a link in the store's place is kept like a damaged file; SQLite would refuse the one and
  // write through the other.
  if (noFile(path)) SetAsideDamaged(path, "preferences", {"-wal", "-shm"});
  for (std::string_view companion : {"-wal", "-shm", "-journal"}) {
    fs::path journal = path;
    journal += std::string(companion);
    if (noFile(journal)) SetAsideDamaged(journal, "preferences");
  }
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::OpenFile(const fs::path& path,
                                                                       std::string* error) {
  std::string reason;
  bool damaged = false;
  auto store = Connect(path, &reason, &damaged);
  if (!store && error) *error = reason;
  return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Connect(const fs::path& path,
                                                                      std::string* error, bool* damaged) {
  *damaged = false;
  UseMemoryPool();
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // From here the store owns the handle, so every early return closes it.
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, db));
  if (code != SQLITE_OK) {
    *error = "cannot open: " + Describe(db);
    *damaged = IsDamage(code);
    return nullptr;
  }
  if (!store->Prepare(error, damaged)) return nullptr;
  // SQLite falls back to reading a file it may not write (a read-only folder or disk); such a connection
  // never learns that writing works again, so it is not taken as a writable store.
  if (sqlite3_db_readonly(db, "main") == 1) {
    *error = "the file can only be read";
    return nullptr;
  }
  store->ready_ = true;
  return store;
}

bool SqlitePreferenceStore::Prepare(std::string* error, bool* damaged) {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Everything up to the layout check only reads, so a file that turns out not to be ours is moved aside
  // exactly as it was found.
  std::vector<std::string> rows;
  int code = SQLITE_OK;
  if (!QueryText(db_, "PRAGMA quick_check", &rows, &code)) {
    *error = "cannot read: " + Describe(db_);
    *damaged = IsDamage(code);
    return false;
  }
  if (rows.size() != 1 || rows.front() != "ok") {
    *error = "damaged: " + (rows.empty() ? std::string("no check result") : rows.front());
    *damaged = true;
    return false;
  }
  rows.clear();
  if (!QueryText(db_, "SELECT name FROM sqlite_schema WHERE name = 'prefs'", &rows, &code)) {
    *error = "cannot read: " + Describe(db_);
    *damaged = IsDamage(code);
    return false;
  }
  const bool hadTable = !rows.empty();
  if (hadTable && !PrepareStatements(error, damaged)) return false;

  rows.clear();
  if (!QueryText(db_, "PRAGMA journal_mode=WAL", &rows, &code)) {
    *error = "cannot switch journal mode: " + Describe(db_);
    *damaged = IsDamage(code);
    return false;
  }
  if (rows.empty() || rows.front() != "wal") {
    Log::Error("preferences: " + path_.string() + " cannot use a write-ahead journal; journal mode is " +
               (rows.empty() ? std::string("unknown") : rows.front()));
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = "cannot set synchronous mode: " + Describe(db_);
    return false;
  }
  if (hadTable) return true;
  if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = "cannot create the table: " + Describe(db_);
    *damaged = IsDamage(sqlite3_extended_errcode(db_));
    return false;
  }
  return PrepareStatements(error, damaged);
}

bool SqlitePreferenceStore::PrepareStatements(std::string* error, bool* damaged) {
  for (auto [sql, statement] : {std::pair{kSelect, &select_}, std::pair{kUpsertInt, &upsertInt_},
                                std::pair{kUpsertFloat, &upsertFloat_}}) {
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (code == SQLITE_OK) continue;
    // Our statements failing on a readable file means someone else's table sits under our name.
    *error = "not a preference store: " + Describe(db_);
    *damaged = IsDamage(code) || (code & 0xff) == SQLITE_ERROR;
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::MoveAside(const fs::path& path) {
  return !SetAsideDamaged(path, "preferences", {"-wal", "-shm"}).empty();
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  Row row;
  if (!Lookup(key, &row) || row.kindType != SQLITE_INTEGER || row.kind != kKindInt) return defaultValue;
  if (row.intType != SQLITE_INTEGER || row.intValue < INT32_MIN || row.intValue > INT32_MAX)
    return defaultValue;
  return static_cast<int32_t>(row.intValue);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  Row row;
  if (!Lookup(key, &row) || row.kindType != SQLITE_INTEGER || row.kind != kKindFloat) return defaultValue;
  // Only an edited file gets here with something out of range; converting that would be undefined.
  if (row.floatType != SQLITE_FLOAT || !std::isfinite(row.floatValue) || std::fabs(row.floatValue) > FLT_MAX)
    return defaultValue;
  return static_cast<float>(row.floatValue);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
  Set(key, Row{SQLITE_INTEGER, kKindInt, SQLITE_INTEGER, value, SQLITE_NULL, 0.0});
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("preferences: refused a non-finite value for '" + std::string(key) +
               "'; it keeps its old value");
    return;
  }
  Set(key, Row{SQLITE_INTEGER, kKindFloat, SQLITE_NULL, 0, SQLITE_FLOAT, value});
}

void SqlitePreferenceStore::BeginGroup() {
  if (groupDepth_++ == 0) behindBeforeGroup_ = !pending_.empty() || !db_;
}

void SqlitePreferenceStore::EndGroup() {
  if (groupDepth_ == 0 || --groupDepth_ > 0 || pending_.empty()) return;
  if (behindBeforeGroup_) {
    // Already behind: the group joins what was kept, tried again as any change would be.
    Retry();
    return;
  }
  // All of the group in one transaction.
  std::string failure = "cannot begin a transaction";
  bool written = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (written) {
    for (const auto& [key, row] : pending_) {
      written = Write(key, row, &failure);
      if (!written) break;
    }
    if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      failure = sqlite3_errmsg(db_);
      written = false;
    }
  }
  if (written) {
    pending_.clear();
    return;
  }
  const int primary = sqlite3_extended_errcode(db_) & 0xff;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) Disconnect();
  ReportUnsaved(failure);
}

void SqlitePreferenceStore::Set(std::string_view key, const Row& row) {
  if (groupDepth_ > 0) {
    // Held until the group ends; reads answer it meanwhile.
    Keep(key, row);
    return;
  }
  if (pending_.empty() && db_) {
    std::string failure;
    if (Write(key, row, &failure)) {
      Remember(key, true, row);
      return;
    }
    const int primary = sqlite3_extended_errcode(db_) & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) Disconnect();
    Keep(key, row);
    ReportUnsaved(failure);
    return;
  }
  // Already behind: the change joins the others, and all are tried again, the oldest first.
  Keep(key, row);
  const auto now = std::chrono::steady_clock::now();
  // Opening the file again costs more than a frame should, so that is tried at most once a second.
  if (!db_ && now - lastOpenTry_ < kOpenRetryEvery) return;
  Retry();
}

void SqlitePreferenceStore::Keep(std::string_view key, const Row& row) {
  auto it = pending_.find(key);
  if (it == pending_.end()) {
    pending_.emplace(std::string(key), row);
  } else {
    it->second = row;
  }
  Remember(key, true, row);
}

void SqlitePreferenceStore::ReportUnsaved(const std::string& reason) {
  if (unsavedReported_) return;
  unsavedReported_ = true;
  Log::Error("preferences: cannot write " + path_.string() + " (" + reason +
             "); progress is not being saved: changes are kept in memory and written as soon as the file "
             "can be written (tried again at each change and every 30 s)");
}

bool SqlitePreferenceStore::Write(std::string_view key, const Row& row, std::string* failure) {
  sqlite3_stmt* statement = row.kind == kKindInt ? upsertInt_ : upsertFloat_;
  ResetOnExit reset(statement);
  if (!BindKey(statement, key)) {
    *failure = "cannot bind the key";
    return false;
  }
  if (row.kind == kKindInt) {
    sqlite3_bind_int64(statement, 2, row.intValue);
  } else {
    sqlite3_bind_double(statement, 2, row.floatValue);
  }
  return RunWrite(statement, failure);
}

bool SqlitePreferenceStore::Retry() {
  if (pending_.empty() && db_) return true;
  lastOpenTry_ = std::chrono::steady_clock::now();
  if (!db_) {
    std::string error;
    // One try: this runs on the frame thread, and the next comes soon enough.
    std::unique_ptr<SqlitePreferenceStore> fresh = ConnectOrRepair(path_, &error, 1);
    if (!fresh) return false;
    // The new connection's handles move in; the empty shell closes nothing.
    std::swap(db_, fresh->db_);
    std::swap(select_, fresh->select_);
    std::swap(upsertInt_, fresh->upsertInt_);
    std::swap(upsertFloat_, fresh->upsertFloat_);
    std::swap(ready_, fresh->ready_);
  }
  if (pending_.empty()) return true;
  // The journal may hold the room the changes need.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // All kept changes in one transaction: the file takes them together or not at all.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  std::string failure;
  for (const auto& [key, row] : pending_) {
    if (!Write(key, row, &failure)) {
      const int primary = sqlite3_extended_errcode(db_) & 0xff;
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      // A file that became read-only under the connection is opened afresh next time.
      if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) Disconnect();
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  Log::Info("preferences: " + path_.string() + " can be written again; " + std::to_string(pending_.size()) +
            " kept changes are saved");
  pending_.clear();
  unsavedReported_ = false;
  // The journal gives back the room it took while the disk was full.
  Checkpoint();
  return true;
}

void SqlitePreferenceStore::Disconnect() {
  for (sqlite3_stmt** statement : {&select_, &upsertInt_, &upsertFloat_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  ready_ = false;
  // Reads go on without a connection, so whatever the game has not asked for yet is read now.
  std::string error;
  if (!ReadSnapshot(&error))
    Log::Error("preferences: cannot read " + path_.string() + " (" + error +
               "); unread keys read as defaults");
}

void SqlitePreferenceStore::Maintain(double now) {
  if (pending_.empty() && db_) return;
  if (lastMaintain_ >= 0.0 && now - lastMaintain_ < kRetryEverySeconds) return;
  lastMaintain_ = now;
  Retry();
}

bool SqlitePreferenceStore::ReadSnapshot(std::string* error) {
  // Read-only, and failing that as an unchanging file (a read-only folder where the journal's index
  // cannot be made); a journal a killed run left behind is still read in the first way.
  std::string uri = "file:";
  for (unsigned char c : path_.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (code == SQLITE_OK && sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval FROM prefs", -1, &statement,
                                                nullptr) == SQLITE_OK) {
      std::vector<std::pair<std::string, Row>> rows;
      int step;
      while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(statement, 0);
        Row row{sqlite3_column_type(statement, 1), sqlite3_column_int64(statement, 1),
                sqlite3_column_type(statement, 2), sqlite3_column_int64(statement, 2),
                sqlite3_column_type(statement, 3), sqlite3_column_double(statement, 3)};
        rows.emplace_back(key ? reinterpret_cast<const char*>(key) : "", row);
      }
      sqlite3_finalize(statement);
      if (step == SQLITE_DONE) {
        sqlite3_close_v2(db);
        // What is known already (read before, or changed since) is newer than the file.
        for (const auto& [key, row] : rows)
          if (known_.find(key) == known_.end()) Remember(key, true, row);
        return true;
      }
    }
    *error = Describe(db);
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
  }
  return false;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
  Row row;
  return Lookup(key, &row);
}

void SqlitePreferenceStore::Checkpoint() {
  if (!pending_.empty() && !Retry()) return;
  if (!db_) return;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
    Log::Error("preferences: checkpoint of " + path_.string() + " failed: " + Describe(db_));
}

bool SqlitePreferenceStore::IntegrityOk() {
  if (!db_) return false;
  std::vector<std::string> rows;
  int code = SQLITE_OK;
  if (!QueryText(db_, "PRAGMA integrity_check", &rows, &code)) {
    Log::Error("preferences: integrity check of " + path_.string() + " failed: " + Describe(db_));
    return false;
  }
  if (rows.size() == 1 && rows.front() == "ok") return true;
  for (const std::string& problem : rows) Log::Error("preferences: " + path_.string() + ": " + problem);
  return false;
}

bool SqlitePreferenceStore::Lookup(std::string_view key, Row* row) {
  if (auto it = known_.find(key); it != known_.end()) {
    if (it->second.present) *row = it->second.row;
    return it->second.present;
  }
  // Without a connection the snapshot read at start is all there is.
  if (!db_) return false;
  bool failed = false;
  const bool present = Query(key, row, &failed);
  // A failed read proves nothing about the key, so it is asked again next time.
  if (!failed) Remember(key, present, *row);
  return present;
}

void SqlitePreferenceStore::Remember(std::string_view key, bool present, const Row& row) {
  auto it = known_.find(key);
  if (it == known_.end()) it = known_.emplace(std::string(key), Known{}).first;
  it->second.present = present;
  it->second.row = row;
}

bool SqlitePreferenceStore::Query(std::string_view key, Row* row, bool* failed) {
  ResetOnExit reset(select_);
  if (!BindKey(select_, key)) {
    *failed = true;
    return false;
  }
  const int code = sqlite3_step(select_);
  if (code == SQLITE_DONE) return false;
  if (code != SQLITE_ROW) {
    ReportFailure("read", key);
    *failed = true;
    return false;
  }
  row->kindType = sqlite3_column_type(select_, 0);
  row->kind = sqlite3_column_int64(select_, 0);
  row->intType = sqlite3_column_type(select_, 1);
  row->intValue = sqlite3_column_int64(select_, 1);
  row->floatType = sqlite3_column_type(select_, 2);
  row->floatValue = sqlite3_column_double(select_, 2);
  return true;
}

bool SqlitePreferenceStore::BindKey(sqlite3_stmt* statement, std::string_view key) {
  if (key.size() > static_cast<size_t>(INT_MAX)) {
    Log::Error("preferences: refused a key of " + std::to_string(key.size()) + " bytes");
    return false;
  }
  // The statement is reset before the call returns, so the key's own bytes can be bound without a copy.
  // A default string_view has no data pointer, which sqlite would take for NULL rather than "".
  const char* text = key.data() ? key.data() : "";
  if (sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK) {
    ReportFailure("bind", key);
    return false;
  }
  return true;
}

bool SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, std::string* failure) {
  for (int attempt = 1;; ++attempt) {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return true;
    const int primary = code & 0xff;
    // An I/O error rolls the change back and need not come again. On a full disk the journal may hold
    // the very room the write needs: a checkpoint folds it into the main file and gives it back.
    if ((primary != SQLITE_IOERR && primary != SQLITE_FULL) || attempt == kWriteAttempts) {
      *failure = Describe(db_);
      return false;
    }
    sqlite3_reset(statement);
    if (primary == SQLITE_FULL && sqlite3_get_autocommit(db_))
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
}

void SqlitePreferenceStore::ReportFailure(std::string_view what, std::string_view key) {
  Log::Error("preferences: cannot " + std::string(what) + " '" + std::string(key) + "' in " + path_.string() +
             ": " + Describe(db_));
}

}  // namespace lumora
