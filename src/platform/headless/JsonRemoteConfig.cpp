/*
 * Answers typed lookups from one JSON object held in memory. Both ways of loading leave that
 * object empty when the input cannot be used, so the getters need no separate failed state. Each
 * getter finds the key, accepts only a value that fits its type, and otherwise hands the reason to
 * Reject and returns the caller's default. The reasons are worked out only after a value has been
 * refused.
 */
#include "platform/headless/JsonRemoteConfig.h"

#include <cfloat>
#include <cmath>

#include "engine/JsonText.h"
#include "engine/Log.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// The default case covers the signed, unsigned and floating kinds, which the library keeps as
// separate types.
std::string_view KindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    default:
      return "a number";
  }
}

std::string FoundKind(const Json& value, std::string_view expected) {
  return "is " + std::string(KindName(value)) + ", expected " + std::string(expected);
}

// Explains a value JsonToInt32 has already refused, so the last line is reached by elimination.
// 2.5 has a fractional part; 3000000000 is a whole number and falls through to the range message.
std::string IntProblem(const Json& value) {
  if (!value.is_number()) return FoundKind(value, "an integer");
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d)) return "is not finite";
    if (std::trunc(d) != d) return "has a fractional part, expected an integer";
  }
  return "is outside the 32-bit integer range";
}

// Also runs only after a refusal: 1e300 is finite as a double, so it ends at the range message.
std::string FloatProblem(const Json& value) {
  if (!value.is_number()) return FoundKind(value, "a number");
  if (!std::isfinite(value.get<double>())) return "is not finite";
  return "is outside the float range";
}

}  // namespace

JsonRemoteConfig::JsonRemoteConfig() = default;

// An early return leaves values_ as the empty object it starts as, so every key then counts as
// missing.
JsonRemoteConfig::JsonRemoteConfig(std::string_view text, std::string source) : source_(std::move(source)) {
  std::string error;
  std::optional<Json> document = ParseJsonSafely(text, &error);
  if (!document) {
    Log::Error("remote config: " + source_ + " is damaged (" + error + "); using the defaults");
    return;
  }
  if (!document->is_object()) {
    Log::Error("remote config: " + source_ + " does not hold a JSON object; using the defaults");
    return;
  }
  values_ = std::move(*document);
}

JsonRemoteConfig JsonRemoteConfig::FromFile(const std::filesystem::path& file) {
  JsonFile read = ReadJsonFile(file);
  JsonRemoteConfig config;
  // Set before any return, so that later Reject-free configs and error lines alike carry the
  // file's name.
  config.source_ = file.string();
  if (read.status == JsonFileStatus::Missing) return config;
  if (read.status != JsonFileStatus::Ok) {
    Log::Error("remote config: " + config.source_ + " is unusable (" + read.error + "); using the defaults");
    return config;
  }
  if (!read.document.is_object()) {
    Log::Error("remote config: " + config.source_ + " does not hold a JSON object; using the defaults");
    return config;
  }
  config.values_ = std::move(read.document);
  return config;
}

// The result points into values_, so it is good only while this object lives and its values stay
// put.
const Json* JsonRemoteConfig::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

void JsonRemoteConfig::Reject(std::string_view key, std::string_view reason) {
  // All getters share this set, so a key refused first as an integer and later as a boolean is
  // logged once, with the first reason.
  if (!reported_.emplace(key).second) return;
  Log::Error("remote config: " + TextForLog(key) + " " + std::string(reason) + "; using the default");
}

// Nothing is converted: the number 5 is refused, not turned into "5".
std::string JsonRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) {
  const Json* value = Find(key);
  if (!value) return std::string(defaultValue);
  if (!value->is_string()) {
    Reject(key, FoundKind(*value, "text"));
    return std::string(defaultValue);
  }
  return value->get<std::string>();
}

int32_t JsonRemoteConfig::GetInt(std::string_view key, int32_t defaultValue) {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (std::optional<int32_t> n = JsonToInt32(*value)) return *n;
  Reject(key, IntProblem(*value));
  return defaultValue;
}

// Only JSON true and false count; 1 and "true" both give the default.
bool JsonRemoteConfig::GetBool(std::string_view key, bool defaultValue) {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (value->is_boolean()) return value->get<bool>();
  Reject(key, FoundKind(*value, "true or false"));
  return defaultValue;
}

float JsonRemoteConfig::GetFloat(std::string_view key, float defaultValue) {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (std::optional<float> f = JsonToFiniteFloat(*value)) return *f;
  Reject(key, FloatProblem(*value));
  return defaultValue;
}

}  // namespace lumora
