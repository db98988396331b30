#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// A key-value store of integers and floats that survives a restart. A key holds one kind at a time;
// reading it as the other kind gives the caller's default, as a missing key does.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  // Each write is durable on its own: a crash right after it returns keeps the value.
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  // Folds pending journal pages into the main file; called when the game quits or goes to the background.
  virtual void Checkpoint() = 0;
  // Called between frames with the platform's clock (seconds): a store that is behind on writing tries
  // again here now and then.
  virtual void Maintain(double now) { (void)now; }
  // Writes between BeginGroup and the matching EndGroup land together or not at all (a reward that
  // unlocks several things is never kept half done by a kill); reads inside the group see them at once.
  virtual void BeginGroup() {}
  virtual void EndGroup() {}

  // Tells one store from another for as long as the process runs: a new store may take the address
  // of one that was let go.
  uint64_t Serial() const { return serial_; }

 private:
  inline static std::atomic<uint64_t> nextSerial_{1};
  uint64_t serial_ = nextSerial_++;
};

}  // namespace lumora
