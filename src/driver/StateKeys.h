#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Which keys a state answer holds: every key, or only those asked for (`state money rolls`), so a reader
// that looks at a few keys pays for those alone.
class StateKeys {
 public:
  // Every key.
  StateKeys() = default;
  explicit StateKeys(std::vector<std::string> keys) : keys_(std::move(keys)), all_(false) {}

  bool operator()(std::string_view key) const {
    if (all_) return true;
    for (const std::string& k : keys_)
      if (k == key) return true;
    return false;
  }
  bool all() const { return all_; }
  const std::vector<std::string>& asked() const { return keys_; }

 private:
  std::vector<std::string> keys_;
  bool all_ = true;
};

}  // namespace lumora
