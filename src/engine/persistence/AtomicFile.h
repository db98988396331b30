#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Whole-file saves that a crash or a full disk cannot half-finish: the reader sees the old content or the
// new, never a mix.

inline constexpr size_t kMaxReadFileBytes = size_t{16} << 20;
// The reason ReadWholeFile gives when there is simply no file, so callers can tell a first run from a fault.
inline constexpr std::string_view kReadFileMissing = "file not found";

// Writes `data` to a fresh temporary beside `target`, syncs it, renames it over `target` and syncs the
// folder. On failure before the rename the old target is untouched and the temporary is gone; `*error`
// (when given) gets a short reason. A failure of the final folder sync leaves the new content in place
// but possibly not yet safe from a power cut, and still answers false.
// Simulation only: the balance simulator's data folders are thrown away after each run, so its writes
// skip the syncs that matter only when the machine may lose power. The game and the driver never set it.
void SetSimulationWithoutSync(bool withoutSync);

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data, std::string* error);

// The whole content of a regular file of at most kMaxReadFileBytes; nullopt with a reason otherwise. A
// link under the name is refused, never followed.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error);

// Removes temporaries that WriteFileAtomically left in `folder` when the game died mid-save; call it at
// start-up before anything saves. Logs each removal and returns how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// True for names of the form ".<name>.lumora-tmp-<pid>-<n>", the only ones the clean-up touches.
bool IsAtomicTemporaryName(std::string_view fileName);

}  // namespace lumora
