/*
 * Keeps preferences in a map whose values carry their own type, int or float. Both setters go
 * through Put, and the getters fall back to the caller's default when the key is absent or holds
 * the other type.
 */
#include "engine/persistence/MemoryPreferenceStore.h"

#include <cmath>
#include <string>

#include "engine/Log.h"

namespace lumora {

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // No conversion: a key last set as a float reads as the default here, though HasKey still
  // answers true.
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
  Put(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("preferences: refused a non-finite value for '" + std::string(key) +
               "'; it keeps its old value");
    return;
  }
  Put(key, value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) {
  return values_.find(key) != values_.end();
}

// The last write decides the type as well as the value. A key string is built only for a new key.
void MemoryPreferenceStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
    return;
  }
  it->second = value;
}

}  // namespace lumora
