#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/RemoteConfig.h"

namespace lumora {

// Remote values read from one JSON object, parsed once. A value of the wrong kind answers the default
// and is reported once per key; a missing key answers the default silently.
class JsonRemoteConfig : public RemoteConfig {
 public:
  // No values at all: every key answers its default.
  JsonRemoteConfig();
  // `source` names the text in log lines.
  explicit JsonRemoteConfig(std::string_view text, std::string source = "remote config text");

  // A missing file gives the defaults silently; an unreadable or damaged one the defaults and one line.
  static JsonRemoteConfig FromFile(const std::filesystem::path& file);

  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  bool GetBool(std::string_view key, bool defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;

 private:
  const nlohmann::ordered_json* Find(std::string_view key) const;
  void Reject(std::string_view key, std::string_view reason);

  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  std::string source_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace lumora
