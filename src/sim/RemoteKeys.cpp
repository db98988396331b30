#include "sim/RemoteKeys.h"

#include <cmath>

#include "engine/JsonText.h"
#include "sim/ConfigProbe.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

class RecordingRemoteConfig final : public RemoteConfig {
 public:
  std::string GetString(std::string_view key, std::string_view d) override {
    Note(key, RemoteKind::String, std::string(d));
    return std::string(d);
  }
  int32_t GetInt(std::string_view key, int32_t d) override {
    Note(key, RemoteKind::Int, d);
    return d;
  }
  bool GetBool(std::string_view key, bool d) override {
    Note(key, RemoteKind::Bool, d);
    return d;
  }
  float GetFloat(std::string_view key, float d) override {
    Note(key, RemoteKind::Float, static_cast<double>(d));
    return d;
  }

  std::vector<RemoteKey> keys;

 private:
  void Note(std::string_view key, RemoteKind kind, Json value) {
    for (const RemoteKey& k : keys)
      if (k.name == key) return;
    keys.push_back(RemoteKey{std::string(key), kind, std::move(value)});
  }
};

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

const std::vector<RemoteKey>& RemoteKeys::All() {
  static const std::vector<RemoteKey> keys = [] {
    RecordingRemoteConfig recorder;
    ProbeConfig(recorder, [](const GameConfigManager&) {});
    return std::move(recorder.keys);
  }();
  return keys;
}

const RemoteKey* RemoteKeys::Find(std::string_view name) {
  for (const RemoteKey& key : All())
    if (key.name == name) return &key;
  return nullptr;
}

std::optional<std::string> RemoteKeys::Problem(const RemoteKey& key, const Json& value) {
  switch (key.kind) {
    case RemoteKind::Bool:
      if (value.is_boolean()) return std::nullopt;
      return Kind(value, "true or false");
    case RemoteKind::String:
      if (value.is_string()) return std::nullopt;
      return Kind(value, "a string");
    case RemoteKind::Int:
      if (JsonToInt32(value)) return std::nullopt;
      if (!value.is_number()) return Kind(value, "an integer");
      if (value.is_number_float() && !std::isfinite(value.get<double>())) return "is not finite";
      if (value.is_number_float() && std::trunc(value.get<double>()) != value.get<double>())
        return "has a fractional part, expected an integer";
      return "is outside the 32-bit integer range";
    case RemoteKind::Float:
      if (JsonToFiniteFloat(value)) return std::nullopt;
      if (!value.is_number()) return Kind(value, "a number");
      if (!std::isfinite(value.get<double>())) return "is not finite";
      return "is outside the float range";
  }
  return "has an unknown kind";
}

}  // namespace lumora
