#pragma once

#include <functional>
#include <memory>

#include "engine/services/PreferenceStore.h"

namespace lumora {

// Passes everything to the store inside and calls `changed` after every write and checkpoint, so the
// browser copies the data folder out once the write has landed.
class FlushingPreferenceStore final : public PreferenceStore {
 public:
  FlushingPreferenceStore(std::unique_ptr<PreferenceStore> inner, std::function<void()> changed);

  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void Checkpoint() override;
  void Maintain(double now) override;
  void BeginGroup() override { inner_->BeginGroup(); }
  void EndGroup() override {
    inner_->EndGroup();
    changed_();
  }

  PreferenceStore& Inner() { return *inner_; }

 private:
  std::unique_ptr<PreferenceStore> inner_;
  std::function<void()> changed_;
};

}  // namespace lumora
