#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/GameConfigManager.h"

namespace lumora {

std::string_view RemoteKindName(RemoteKind kind);

struct RemoteKey {
  std::string name;
  RemoteKind kind = RemoteKind::Float;
  nlohmann::ordered_json defaultValue;
  const GameConfigManager::RemoteValue* value = nullptr;  // the game's own row, with the key's range
};

// Every remote key the game asks for, with the kind it asks for, its default and its range: the game's
// own table of remote values, so the list cannot drift from the code.
class RemoteKeys {
 public:
  static const std::vector<RemoteKey>& All();
  static const RemoteKey* Find(std::string_view name);

  // Why `value` would be refused for `key` (the game would keep the default), or nothing when it is
  // accepted. The same rules as the game's reader: the kind, then the key's range.
  static std::optional<std::string> Problem(const RemoteKey& key, const nlohmann::ordered_json& value);
};

}  // namespace lumora
