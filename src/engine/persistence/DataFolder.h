#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumora {

// Where the game keeps its files: the --data-dir folder when given, else $XDG_DATA_HOME/lumora (when that
// is an absolute path), else $HOME/.local/share/lumora. The folder is created; an empty path and an error
// line mean there is none to be had.
std::filesystem::path ResolveDataFolder(std::optional<std::string> overrideFolder);

}  // namespace lumora
