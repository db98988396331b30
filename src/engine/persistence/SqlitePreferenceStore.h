#pragma once

#include <chrono>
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
// which keeps writes cheap enough for the frame thread. Use it from one thread at a time, and as the only
// writer of its file while open: what was read or written is remembered (the game reads the same few
// levels every frame).
//
// A write that does not land (a full disk, a file that cannot be written) is kept in memory, answered by
// later reads, and said once; the kept changes are tried again, all in one transaction, at each later
// write and every 30 s (Maintain), and the journal is checkpointed once they land, so it gives back the
// room it took. A file that cannot be opened for writing at all is read as it is (read-only) and opened
// again the same way, so the saved progress is shown meanwhile.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // The game's way in; never fails. A damaged or foreign file, or a folder or link in its place (or in its
  // journal's), is moved aside to "<name>.damaged-<n>" (never deleted) and a fresh store started; a file
  // that fails for another reason (an I/O error) is tried again a few times, and when it still cannot be
  // written, the store reads what it can and keeps every change until it can (above). Every such step
  // is logged.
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
  // Writes what is kept, then folds the journal into the main file and truncates it.
  void Checkpoint() override;
  void Maintain(double now) override;
  void BeginGroup() override;
  void EndGroup() override;
  // Changes not yet in the file.
  size_t PendingChanges() const { return pending_.size(); }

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

  static std::unique_ptr<SqlitePreferenceStore> ConnectOrRepair(const std::filesystem::path& path,
                                                                std::string* error, int attempts);
  static std::unique_ptr<SqlitePreferenceStore> Connect(const std::filesystem::path& path, std::string* error,
                                                        bool* damaged);
  static bool MoveAside(const std::filesystem::path& path);
  static void SetAsideWhatIsNoFile(const std::filesystem::path& path);
  bool Prepare(std::string* error, bool* damaged);
  bool PrepareStatements(std::string* error, bool* damaged);
  bool Lookup(std::string_view key, Row* row);
  bool Query(std::string_view key, Row* row, bool* failed);
  void Remember(std::string_view key, bool present, const Row& row);
  void Set(std::string_view key, const Row& row);
  void Keep(std::string_view key, const Row& row);
  void ReportUnsaved(const std::string& reason);
  bool Write(std::string_view key, const Row& row, std::string* failure);
  // Opens the file again when needed and writes every kept change; true when none is left.
  bool Retry();
  // Lets go of the connection; the snapshot and the kept changes stay.
  void Disconnect();
  bool ReadSnapshot(std::string* error);
  bool BindKey(sqlite3_stmt* statement, std::string_view key);
  // False, with the reason, when the write did not land.
  bool RunWrite(sqlite3_stmt* statement, std::string* failure);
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
  std::map<std::string, Row, std::less<>> pending_;
  bool unsavedReported_ = false;
  std::chrono::steady_clock::time_point lastOpenTry_{};
  double lastMaintain_ = -1.0;
  int groupDepth_ = 0;
  bool behindBeforeGroup_ = false;  // whether changes were already kept when the group began
  static constexpr std::chrono::seconds kOpenRetryEvery{1};
};

}  // namespace lumora
