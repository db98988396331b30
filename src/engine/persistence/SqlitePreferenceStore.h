#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lumora {

// Preferences in one SQLite file over a single connection in WAL mode. Every write is its own transaction,
// so an app crash right after it keeps the value; with synchronous=NORMAL the fsyncs wait for checkpoints,
// which keeps writes cheap enough for the frame thread. A write that meets an I/O error is tried once more
// before it is reported. Use it from one thread at a time, and as the only writer of its file while open:
// what was read or written is remembered (the game reads the same few levels every frame), and a write
// that fails forgets its key, so the next read asks the file again.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // The game's way in. A damaged or foreign file, or a folder or link in its place (or in its journal's),
  // is moved aside to "<name>.damaged-<n>" (never deleted) and
  // a fresh store started; a file that fails for another reason (an I/O error) is tried again a few times;
  // when no file store can be had at all, an in-memory one keeps the game running. Every such step is
  // logged.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& path);
  // Opens `path` as it is: nullptr and a reason on failure, nothing moved.
  static std::unique_ptr<SqlitePreferenceStore> OpenFile(const std::filesystem::path& path,
                                                         std::string* error);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  void SetInt(std::string_view key, int32_t value) override;
  // A non-finite value is refused with an error line; the key keeps what it had.
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  // Folds the journal into the main file and truncates the journal.
  void Checkpoint() override;

  // Runs a full integrity check; problems are logged.
  bool IntegrityOk();
  const std::filesystem::path& Path() const { return path_; }

 private:
  struct Row {
    int kindType = 0;
    int64_t kind = 0;
    int intType = 0;
    int64_t intValue = 0;
    int floatType = 0;
    double floatValue = 0.0;
  };

  SqlitePreferenceStore(std::filesystem::path path, sqlite3* db);

  static std::unique_ptr<SqlitePreferenceStore> Connect(const std::filesystem::path& path, std::string* error,
                                                        bool* damaged);
  static bool MoveAside(const std::filesystem::path& path);
  static void SetAsideWhatIsNoFile(const std::filesystem::path& path);
  bool Prepare(std::string* error, bool* damaged);
  bool PrepareStatements(std::string* error, bool* damaged);
  bool Lookup(std::string_view key, Row* row);
  bool Query(std::string_view key, Row* row, bool* failed);
  void Remember(std::string_view key, bool present, const Row& row);
  void Forget(std::string_view key);
  bool BindKey(sqlite3_stmt* statement, std::string_view key);
  // False, with a log line, when the write did not land.
  bool RunWrite(sqlite3_stmt* statement, std::string_view key);
  void ReportFailure(std::string_view what, std::string_view key);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsertInt_ = nullptr;
  sqlite3_stmt* upsertFloat_ = nullptr;
  bool ready_ = false;
  struct Known {
    bool present = false;
    Row row;
  };
  std::map<std::string, Known, std::less<>> known_;
};

}  // namespace lumora
