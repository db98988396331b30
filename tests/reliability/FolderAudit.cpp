/*
 * Reads a data folder and lists what in it would not load or would change when written again.
 * FolderAudit::Of first checks the preference database on a scratch copy, then walks the folder,
 * counts leftovers and passes the text of each save file to CheckSaveText, which picks the reader
 * by file name. Findings are added to one list of problems, so a bad file does not hide the state
 * of the others. The gameWritten option adds rules about the values themselves. Nothing may write
 * to the folder meanwhile, because the database and its journal are copied one after the other.
 */
#include "reliability/FolderAudit.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <system_error>

#include "engine/persistence/AtomicFile.h"
#include "persistence/SaveRecords.h"
#include "persistence/SaveSystem.h"
#include "support/TempFolder.h"

namespace lumora::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefsFile = "prefs.sqlite3";

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "InputReelSave97.json" has 20 characters: 13 of prefix and 5 of suffix leave "97", which must be
// all digits. "InputReelSave.json" fails the length check, which also keeps the subtraction below
// from wrapping around.
bool IsRopeFileName(const std::string& name) {
  constexpr std::string_view kPrefix = "InputReelSave";
  constexpr std::string_view kSuffix = ".json";
  if (name.size() <= kPrefix.size() + kSuffix.size()) return false;
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
  return AllDigits(
      std::string_view(name).substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
}

// A reader's record, written again and read again, must come back the same: what the game accepts it can
// also save.
template <class Record, class Reader>
void RoundTrip(const std::string& name, const Record& record, Reader read,
               std::vector<std::string>* problems) {
  // The comparison starts from the writer's own text and not from the file's, so spacing or key
  // order in the file is not a problem.
  const std::string first = ToJson(record).dump();
  std::string error;
  auto again = read(first, &error);
  if (!again) {
    problems->push_back(name + ": the record written again does not read back: " + error);
    return;
  }
  // Both the record and its text are compared, since records that count as equal could still be
  // written differently.
  if (!(*again == record)) problems->push_back(name + ": the record changes when written and read again");
  if (ToJson(*again).dump() != first) problems->push_back(name + ": the text changes when written again");
}

void CheckRope(const std::string& name, const DataRopeSystem& data, bool gameWritten,
               std::vector<std::string>* problems) {
  if (!gameWritten) return;
  for (const DataInputReelGroup& g : data.InputReelGroups) {
    // The size is made signed so that the comparison holds for a negative slot count too. With 12
    // slots, 12 reels pass and 13 are a problem.
    if (static_cast<int64_t>(g.InputReels.size()) > g.SlotCount)
      problems->push_back(name + ": " + std::to_string(g.InputReels.size()) + " reels on " +
                          std::to_string(g.SlotCount) + " active slots");
    for (const DataInputReel& r : g.InputReels)
      if (r.ReelLevel < 0) problems->push_back(name + ": a reel of level " + std::to_string(r.ReelLevel));
  }
}

// A scratch copy of the database and its journal: SQLite recovers the journal on open, as the next start
// will, without touching the folder under test.
class ScratchCopy {
 public:
  explicit ScratchCopy(const fs::path& folder) {
    if (scratch_.path().empty()) return;
    std::error_code ec;
    // The "-shm" file is not copied, since SQLite rebuilds that index from the journal. A missing
    // "-wal" is normal and sets no error.
    for (const char* suffix : {"", "-wal"}) {
      const fs::path from = folder / (std::string(kPrefsFile) + suffix);
      if (fs::exists(from, ec)) fs::copy_file(from, scratch_ / from.filename().string(), ec);
      if (ec) error_ = "cannot copy " + from.string() + ": " + ec.message();
    }
  }
  fs::path Database() const { return scratch_ / kPrefsFile; }
  const std::string& error() const { return error_; }

 private:
  TempFolder scratch_{"lumora-audit"};
  std::string error_;
};

void AuditPrefs(const fs::path& folder, bool gameWritten, FolderAudit* audit) {
  std::error_code ec;
  if (!fs::exists(folder / kPrefsFile, ec)) return;
  audit->prefsPresent = true;
  // Declared before the connection, so the copied files outlive it; the paths below close the
  // database before they return.
  ScratchCopy copy(folder);
  if (!copy.error().empty()) {
    audit->problems.push_back(copy.error());
    return;
  }
  sqlite3* db = nullptr;
  // Recovering the journal needs write access. Without the create flag, a missing copy fails here
  // instead of passing as a new, empty database.
  if (sqlite3_open_v2(copy.Database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    audit->problems.push_back(std::string("prefs: cannot open: ") + (db ? sqlite3_errmsg(db) : "no memory"));
    // SQLite usually hands back a handle even when opening fails, and it must be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return;
  }
  std::vector<std::string> verdict;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW)
      verdict.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  // A sound database answers with the single row "ok", a damaged one with a row for each finding,
  // of which the first is reported. If the check could not be prepared, the list is empty and
  // reads as "no answer".
  if (verdict.size() != 1 || verdict.front() != "ok")
    audit->problems.push_back("prefs: integrity check: " + (verdict.empty() ? "no answer" : verdict.front()));

  // A start cut short (or one that fell back to memory) can leave a database without our table; the next
  // start creates it, so that is no fault, only nothing stored.
  if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // The kind selects the column: kind 1 with fval 2.5 gives 2.5, while any other kind with
      // ival 7 gives 7.0.
      const bool isFloat = sqlite3_column_int64(st, 1) == 1;
      const double value =
          isFloat ? sqlite3_column_double(st, 3) : static_cast<double>(sqlite3_column_int64(st, 2));
      if (gameWritten && !std::isfinite(value)) audit->problems.push_back("prefs: " + key + " is not finite");
      audit->prefs[key] = value;
    }
  } else if (std::string(sqlite3_errmsg(db)).find("no such table") == std::string::npos) {
    audit->problems.push_back(std::string("prefs: cannot read the table: ") + sqlite3_errmsg(db));
  }
  // The statement has to go first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace

// CheckSaveText chooses its reader by the same three kinds. A kind added only here would be
// collected by the audit but pass with no check of its content.
bool IsSaveFileName(const std::string& name) {
  return IsRopeFileName(name) || name == SaveSystem::kKnitFile || name == SaveSystem::kAdsFile;
}

std::vector<std::string> CheckSaveText(const std::string& name, const std::string& text, bool gameWritten) {
  std::vector<std::string> problems;
  std::string error;
  if (IsRopeFileName(name)) {
    auto data = RopeSystemFromJson(text, &error);
    // Without a record there is nothing more to check, so the reader's error is the only problem
    // returned.
    if (!data) return {name + " does not read: " + error};
    CheckRope(name, *data, gameWritten, &problems);
    RoundTrip(name, *data, RopeSystemFromJson, &problems);
  } else if (name == SaveSystem::kKnitFile) {
    auto data = KnitSystemFromJson(text, &error);
    if (!data) return {name + " does not read: " + error};
    RoundTrip(name, *data, KnitSystemFromJson, &problems);
  } else if (name == SaveSystem::kAdsFile) {
    auto data = AdsSystemFromJson(text, &error);
    if (!data) return {name + " does not read: " + error};
    RoundTrip(name, *data, AdsSystemFromJson, &problems);
  }
  return problems;
}

FolderAudit FolderAudit::Of(const fs::path& folder, Options options) {
  FolderAudit audit;
  AuditPrefs(folder, options.gameWritten, &audit);
  std::error_code ec;
  // A folder that cannot be opened gives an empty walk instead of an exception, and the error is
  // reported after the loop.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsAtomicTemporaryName(name)) ++audit.temporaries;
    // Counted before the name filter, because a name such as "AdsSystem.json.damaged" is not a
    // save file name and is skipped below.
    if (name.find(".damaged") != std::string::npos) ++audit.damagedCopies;
    if (!IsSaveFileName(name)) continue;
    std::string error;
    auto text = ReadWholeFile(entry.path(), &error);
    if (!text) {
      audit.problems.push_back(name + " cannot be read: " + error);
      continue;
    }
    for (std::string& p : CheckSaveText(name, *text, options.gameWritten))
      audit.problems.push_back(std::move(p));
    // The text is kept even when it has problems; only a file that could not be read is absent
    // from the map.
    audit.saveFiles[name] = std::move(*text);
  }
  if (ec) audit.problems.push_back("cannot list " + folder.string() + ": " + ec.message());
  return audit;
}

// An empty result means the key is not stored, which keeps it apart from a stored 0.
std::optional<double> FolderAudit::Pref(const std::string& key) const {
  auto it = prefs.find(key);
  if (it == prefs.end()) return std::nullopt;
  return it->second;
}

std::string FolderAudit::Problems() const {
  std::string out;
  for (const std::string& p : problems) out += p + "\n";
  return out;
}

}  // namespace lumora::test
