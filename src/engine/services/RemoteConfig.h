#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumora {

// The publisher's remote values: one synchronous answer per key, the configured value or the default.
// It never fails; a value it cannot use is reported in the log and answered with the default.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
};

}  // namespace lumora
