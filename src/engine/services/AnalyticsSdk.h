#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumora {

// Parameters of a publisher-format event. Sets chain: bag.Set("a", 1).Set("b", "x").
// A handful of entries live inside the bag itself, so building, copying and keeping one allocates nothing
// while its keys and texts are short; more entries than that move to the heap together.
class ParameterBag {
 public:
  using Value = std::variant<std::string, int64_t, double>;
  using Entry = std::pair<std::string, Value>;
  static constexpr size_t kInlineEntries = 6;

  ParameterBag& Set(std::string_view key, std::string_view value);
  ParameterBag& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
  ParameterBag& Set(std::string_view key, int32_t value);
  ParameterBag& Set(std::string_view key, int64_t value);
  ParameterBag& Set(std::string_view key, double value);

  // Sorted by key, each key once.
  std::span<const Entry> Values() const {
    return spilled_.empty() ? std::span<const Entry>(inline_.data(), count_)
                            : std::span<const Entry>(spilled_);
  }
  const Value* Find(std::string_view key) const;
  size_t size() const { return Values().size(); }

 private:
  ParameterBag& Put(std::string_view key, Value value);
  const Entry* FindEntry(std::string_view key) const;
  Entry* Slot(std::string_view key);

  std::array<Entry, kInlineEntries> inline_{};
  size_t count_ = 0;
  std::vector<Entry> spilled_;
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
