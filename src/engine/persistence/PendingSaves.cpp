/*
 * Writes whole files and holds the text of those that fail, keyed by path, so one path has at most
 * one waiting text. Save, RetryAll and Maintain all write through WriteFileAtomically, and an
 * entry leaves the map once written.
 */
#include "engine/persistence/PendingSaves.h"

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"

namespace lumora {

bool PendingSaves::Save(const std::filesystem::path& path, std::string data, std::string* error,
                        bool* newlyKept) {
  *newlyKept = false;
  auto it = kept_.find(path);
  const bool wasKept = it != kept_.end();
  // Dropped before RetryAll, which would otherwise write the outdated text first.
  if (wasKept) kept_.erase(it);
  RetryAll();
  if (WriteFileAtomically(path, data, error)) {
    if (wasKept) Log::Info("Data saved again in:" + path.string());
    return true;
  }
  *newlyKept = !wasKept;
  kept_[path] = std::move(data);
  return false;
}

const std::string* PendingSaves::Kept(const std::filesystem::path& path) const {
  auto it = kept_.find(path);
  return it == kept_.end() ? nullptr : &it->second;
}

bool PendingSaves::RetryAll() {
  for (auto it = kept_.begin(); it != kept_.end();) {
    std::string error;
    // The first failure ends the round; this entry and those after it stay kept.
    if (!WriteFileAtomically(it->first, it->second, &error)) return false;
    Log::Info("Data saved again in:" + it->first.string());
    it = kept_.erase(it);
  }
  return true;
}

void PendingSaves::Maintain(double now) {
  if (kept_.empty()) return;
  // A negative lastTry_ means no try yet, so the first call goes ahead at once.
  if (lastTry_ >= 0.0 && now - lastTry_ < kRetryEverySeconds) return;
  lastTry_ = now;
  RetryAll();
}

}  // namespace lumora
