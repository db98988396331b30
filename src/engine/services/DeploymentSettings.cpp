/*
 * Builds deployment settings by starting from the defaults and overwriting them field by field
 * from a JSON object. Load reads the document and hands each key to ApplyField, which sends it to
 * the text table, the share or the tokens, or logs it as unknown. Values are checked before they
 * are stored, so a bad field costs only itself, while an unusable document leaves all the defaults
 * in place.
 */
#include "engine/services/DeploymentSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/JsonText.h"
#include "engine/Log.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// The length must match exactly and capitals are refused: 1a2b3c4d5 passes, 1A2B3C4D5 does not.
bool IsAppKey(std::string_view s) {
  return s.size() == 9 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool IsToken(std::string_view s) {
  return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
         });
}

// Ties a key in the file to the member it fills, so one loop can serve all the plain text
// settings. The shape is the wording used in the log when isValid refuses a value.
struct TextField {
  std::string_view key;
  std::string DeploymentSettings::*field;
  bool (*isValid)(std::string_view);  // null: any text
  std::string_view shape;
};

constexpr TextField kTextFields[] = {
    {"appKey", &DeploymentSettings::appKey, IsAppKey, "9 lowercase hex characters"},
    {"gameId", &DeploymentSettings::gameId, nullptr, ""},
    {"gameSecret", &DeploymentSettings::gameSecret, nullptr, ""},
    {"rateUsLink", &DeploymentSettings::rateUsLink, nullptr, ""},
    {"shareLink", &DeploymentSettings::shareLink, nullptr, ""},
};

constexpr std::string_view kShareKey = "adUnavailableShare";

// Lines never quote a value: the secret must not reach the log, even when it is malformed.
void KeepDefault(std::string_view key, std::string_view why) {
  Log::Error("settings: " + std::string(key) + " " + std::string(why) + "; keeping the default");
}

// The checked text, or null (with a line) when it is not text of the field's shape.
const std::string* CheckedText(std::string_view key, const Json& value, bool (*isValid)(std::string_view),
                               std::string_view shape) {
  if (!value.is_string()) {
    KeepDefault(key, std::string("must be text, found ") + value.type_name());
    return nullptr;
  }
  // This refers to text inside the JSON value, so callers copy it while the document is still
  // alive.
  const auto& text = value.get_ref<const Json::string_t&>();
  if (isValid && !isValid(text)) {
    KeepDefault(key, "must be " + std::string(shape));
    return nullptr;
  }
  return &text;
}

void ApplyText(DeploymentSettings& settings, const TextField& field, const Json& value) {
  if (const std::string* text = CheckedText(field.key, value, field.isValid, field.shape))
    settings.*field.field = *text;
}

void ApplyToken(DeploymentSettings& settings, const std::string& key, const Json& value) {
  // Stored under the full key, prefix included, which is also how Token looks it up.
  if (const std::string* text = CheckedText(key, value, IsToken, "6 lowercase letters or digits"))
    settings.tokens[key] = *text;
}

void ApplyShare(DeploymentSettings& settings, const Json& value) {
  if (!value.is_number()) {
    KeepDefault(kShareKey, std::string("must be a number, found ") + value.type_name());
    return;
  }
  const double share = value.get<double>();
  // Tested before the clamp, because std::clamp would hand a NaN straight through.
  if (!std::isfinite(share)) {
    KeepDefault(kShareKey, "must be finite");
    return;
  }
  // A share of 1.5 is stored as 1 and logged, while 0.3 is stored as it is without a line.
  settings.adUnavailableShare = std::clamp(share, 0.0, 1.0);
  if (settings.adUnavailableShare != share) Log::Info("settings: adUnavailableShare clamped to 0..1");
}

// Exact names are tried before the token prefix, so a text setting whose name began with that
// prefix would still reach its own field.
void ApplyField(DeploymentSettings& settings, const std::string& key, const Json& value) {
  for (const TextField& field : kTextFields) {
    if (field.key != key) continue;
    ApplyText(settings, field, value);
    return;
  }
  if (key == kShareKey) {
    ApplyShare(settings, value);
    return;
  }
  if (key.starts_with(DeploymentSettings::kTokenPrefix)) {
    ApplyToken(settings, key, value);
    return;
  }
  Log::Info("settings: unknown key " + TextForLog(key));
}

}  // namespace

const std::string* DeploymentSettings::Token(std::string_view key) const {
  // The map's transparent comparison lets a string_view be looked up without building a
  // std::string.
  const auto it = tokens.find(key);
  return it == tokens.end() ? nullptr : &it->second;
}

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file) {
  DeploymentSettings settings;
  JsonFile read = ReadJsonFile(file);
  // A missing file is an ordinary case and stays silent, so it has to be told apart before the
  // general failure check below, which logs an error.
  if (read.status == JsonFileStatus::Missing) return settings;
  if (read.status != JsonFileStatus::Ok) {
    Log::Error("settings: " + file.string() + " is unusable (" + read.error + "); using the defaults");
    return settings;
  }
  if (!read.document.is_object()) {
    Log::Error("settings: " + file.string() + " does not hold a JSON object; using the defaults");
    return settings;
  }
  for (const auto& [key, value] : read.document.items()) ApplyField(settings, key, value);
  return settings;
}

}  // namespace lumora
