#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora {

enum class RemoteKind { Bool, Int, Float, String };

std::string_view RemoteKindName(RemoteKind kind);

struct RemoteKey {
  std::string name;
  RemoteKind kind = RemoteKind::Float;
  nlohmann::ordered_json defaultValue;
};

// Every remote key the game asks for, with the kind it asks for and its default, learnt by letting the
// game's own configuration read a recording source: the list cannot drift from the code.
class RemoteKeys {
 public:
  static const std::vector<RemoteKey>& All();
  static const RemoteKey* Find(std::string_view name);

  // Why `value` would be refused for `key` (the game would keep the default), or nothing when it is
  // accepted. The same rules as the game's reader.
  static std::optional<std::string> Problem(const RemoteKey& key, const nlohmann::ordered_json& value);
};

}  // namespace lumora
