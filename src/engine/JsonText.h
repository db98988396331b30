#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumora {

// Containers nested deeper than this are refused; nothing the game writes comes near it.
inline constexpr size_t kJsonMaxDepth = 64;

// Parses one JSON document and never throws. Refuses nesting deeper than kJsonMaxDepth, invalid UTF-8,
// trailing text and numbers too large for a double; skips a leading UTF-8 byte-order mark. Duplicate keys:
// the last value wins. `error` (may be null) gets a reason that never quotes the text, so a damaged file
// holding a secret cannot leak it into the log.
std::optional<nlohmann::ordered_json> ParseJsonSafely(std::string_view text, std::string* error);

enum class JsonFileStatus { Ok, Missing, Unreadable, Damaged };

struct JsonFile {
  JsonFileStatus status = JsonFileStatus::Missing;
  nlohmann::ordered_json document;  // set when status is Ok
  std::string error;                // set when Unreadable or Damaged
};

// Reads and parses a whole file; files above kJsonFileSizeLimit count as damaged.
inline constexpr uintmax_t kJsonFileSizeLimit = 64u << 20;
JsonFile ReadJsonFile(const std::filesystem::path& path);

// An integral JSON number (3 or 3.0) within int32; a boolean is not a number.
std::optional<int32_t> JsonToInt32(const nlohmann::ordered_json& value);
// Any JSON number that is finite and within float range; a boolean is not a number.
std::optional<float> JsonToFiniteFloat(const nlohmann::ordered_json& value);

// Text from a file made safe for one log line: control characters become '?', long text is cut.
std::string TextForLog(std::string_view text);

}  // namespace lumora
