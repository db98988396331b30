#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumora {

// Parameters of a publisher-format event. Sets chain: bag.Set("a", 1).Set("b", "x").
class ParameterBag {
 public:
  using Value = std::variant<std::string, int64_t, double>;

  ParameterBag& Set(std::string_view key, std::string_view value);
  ParameterBag& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
  ParameterBag& Set(std::string_view key, int32_t value);
  ParameterBag& Set(std::string_view key, int64_t value);
  ParameterBag& Set(std::string_view key, double value);

  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
  const Value* Find(std::string_view key) const;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

// The publisher's analytics SDK as the game sees it.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void SendEvent(std::string_view name, int32_t level, const ParameterBag* parameters) = 0;
  virtual void LevelCompleted(int32_t level) = 0;
  virtual void ShowSettingsView() = 0;
  virtual std::string AdvertisingIdentifier() = 0;
};

// The attribution SDK takes events by token.
class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void TrackEvent(std::string_view token) = 0;
};

}  // namespace lumora
