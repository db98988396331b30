/*
 * Reads go straight to the wrapped store, while the setters and the checkpoint report a change
 * once the inner call has returned. The wrapped store and the callback must both be present, since
 * neither is checked before use.
 */
#include "platform/web/FlushingPreferenceStore.h"

namespace lumora {

FlushingPreferenceStore::FlushingPreferenceStore(std::unique_ptr<PreferenceStore> inner,
                                                 std::function<void()> changed)
    : inner_(std::move(inner)), changed_(std::move(changed)) {}

int32_t FlushingPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  return inner_->GetInt(key, defaultValue);
}

float FlushingPreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return inner_->GetFloat(key, defaultValue);
}

void FlushingPreferenceStore::SetInt(std::string_view key, int32_t value) {
  inner_->SetInt(key, value);
  // Reported even when the new value equals the old one, as nothing is compared here; the callback
  // must come after the write, so that it finds it made.
  changed_();
}

void FlushingPreferenceStore::SetFloat(std::string_view key, float value) {
  inner_->SetFloat(key, value);
  changed_();
}

bool FlushingPreferenceStore::HasKey(std::string_view key) {
  return inner_->HasKey(key);
}

void FlushingPreferenceStore::Checkpoint() {
  inner_->Checkpoint();
  changed_();
}

void FlushingPreferenceStore::Maintain(double now) {
  // Only a store that was behind writes here; copying the folder out again then is cheap enough.
  inner_->Maintain(now);
}

}  // namespace lumora
