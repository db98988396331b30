#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/services/PreferenceStore.h"

namespace lumora {

// Preferences that live as long as the object: for tests, and the fallback when no file store opens.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  void SetInt(std::string_view key, int32_t value) override;
  // A non-finite value is refused with an error line; the key keeps what it had.
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void Checkpoint() override {}

 private:
  using Value = std::variant<int32_t, float>;

  void Put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace lumora
