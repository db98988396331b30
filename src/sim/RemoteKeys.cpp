/*
 * Presents the game's table of remote values as named keys with JSON defaults, and checks proposed
 * values against them. All converts the table once, Find searches the result, and Problem explains
 * in words why a value doesn't fit its key. A value is checked for type first, then for
 * representability, then against the key's range.
 */
#include "sim/RemoteKeys.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/JsonText.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

std::string_view Found(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_string()) return "a string";
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  return "a number";
}

std::string Kind(const Json& value, std::string_view expected) {
  return "is " + std::string(Found(value)) + ", expected " + std::string(expected);
}

}  // namespace

std::string_view RemoteKindName(RemoteKind kind) {
  switch (kind) {
    case RemoteKind::Bool:
      return "boolean";
    case RemoteKind::Int:
      return "integer";
    case RemoteKind::Float:
      return "number";
    case RemoteKind::String:
      return "string";
  }
  return "unknown";
}

// Built on first use and unchanged afterwards, so the pointers Find hands out stay valid.
const std::vector<RemoteKey>& RemoteKeys::All() {
  static const std::vector<RemoteKey> keys = [] {
    std::vector<RemoteKey> all;
    for (const GameConfigManager::RemoteValue& v : GameConfigManager::RemoteValues()) {
      Json value;
      switch (v.kind) {
        case RemoteKind::Bool:
          value = v.defaultValue != 0;
          break;
        case RemoteKind::Int:
          value = static_cast<int32_t>(v.defaultValue);
          break;
        // Going through float makes a default of 0.1 appear as 0.10000000149011612, so it compares
        // equal to the value the game works with.
        case RemoteKind::Float:
          // What the game's float field holds.
          value = static_cast<double>(static_cast<float>(v.defaultValue));
          break;
        case RemoteKind::String:
          value = std::string(v.defaultText);
          break;
      }
      // The key keeps a pointer to its table entry, from which Problem takes the limits, so the
      // table has to outlive this list.
      all.push_back(RemoteKey{std::string(v.key), v.kind, std::move(value), &v});
    }
    return all;
  }();
  return keys;
}

const RemoteKey* RemoteKeys::Find(std::string_view name) {
  for (const RemoteKey& key : All())
    if (key.name == name) return &key;
  return nullptr;
}

// No result means the value is acceptable; otherwise the text is a predicate meant to follow the
// key's name.
std::optional<std::string> RemoteKeys::Problem(const RemoteKey& key, const Json& value) {
  std::optional<double> number;
  switch (key.kind) {
    case RemoteKind::Bool:
      if (value.is_boolean()) return std::nullopt;
      return Kind(value, "true or false");
    case RemoteKind::String:
      if (value.is_string()) return std::nullopt;
      return Kind(value, "a string");
    case RemoteKind::Int:
      if (auto n = JsonToInt32(value)) {
        number = *n;
        break;
      }
      if (!value.is_number()) return Kind(value, "an integer");
      // Must come before the fraction test: NaN differs from itself and would be reported as
      // fractional, and infinity would pass as a whole number.
      if (value.is_number_float() && !std::isfinite(value.get<double>())) return "is not finite";
      if (value.is_number_float() && std::trunc(value.get<double>()) != value.get<double>())
        return "has a fractional part, expected an integer";
      // What is left is a whole number that doesn't fit, such as 3000000000.
      return "is outside the 32-bit integer range";
    case RemoteKind::Float:
      if (auto f = JsonToFiniteFloat(value)) {
        number = *f;
        break;
      }
      if (!value.is_number()) return Kind(value, "a number");
      if (!std::isfinite(value.get<double>())) return "is not finite";
      // A finite double can still be too large for a float, such as 1e39.
      return "is outside the float range";
  }
  // The range test uses the converted number, so a float is compared after rounding. Both limits
  // appear in the message.
  if (!number || !key.value || GameConfigManager::InRange(*key.value, *number)) return std::nullopt;
  std::ostringstream range;
  range << "is outside " << key.value->min << " to " << key.value->max;
  return range.str();
}

}  // namespace lumora
