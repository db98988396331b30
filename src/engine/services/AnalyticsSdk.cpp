/*
 * Keeps event parameters sorted by key, first in an inline array and, once a seventh key arrives,
 * in a heap vector. A vector with entries in it marks the array as out of use, and lookups do a
 * binary search over whichever is current. Setting a key overwrites its entry or inserts a new one
 * in order.
 */
#include "engine/services/AnalyticsSdk.h"

#include <algorithm>

namespace lumora {

ParameterBag& ParameterBag::Set(std::string_view key, std::string_view value) {
  if (Entry* slot = Slot(key)) {
    // Assigning into the string already there keeps its buffer.
    if (auto* text = std::get_if<std::string>(&slot->second)) {
      text->assign(value);
      return *this;
    }
  }
  return Put(key, Value(std::in_place_type<std::string>, value));
}
ParameterBag& ParameterBag::Set(std::string_view key, int32_t value) {
  // Both integer widths are stored as int64_t, so readers meet a single integer kind.
  return Set(key, int64_t{value});
}
ParameterBag& ParameterBag::Set(std::string_view key, int64_t value) {
  return Put(key, Value(value));
}
ParameterBag& ParameterBag::Set(std::string_view key, double value) {
  return Put(key, Value(value));
}

const ParameterBag::Entry* ParameterBag::FindEntry(std::string_view key) const {
  const std::span<const Entry> all = Values();
  auto it = std::lower_bound(all.begin(), all.end(), key, [](const Entry& e, std::string_view k) {
    return std::string_view(e.first) < k;
  });
  // The search yields the first key not less than the wanted one, which may be a different key.
  return it == all.end() || it->first != key ? nullptr : &*it;
}

ParameterBag::Entry* ParameterBag::Slot(std::string_view key) {
  return const_cast<Entry*>(FindEntry(key));
}

ParameterBag& ParameterBag::Put(std::string_view key, Value value) {
  if (Entry* slot = Slot(key)) {
    slot->second = std::move(value);
    return *this;
  }
  // Only a new key gets this far, so overwriting an entry in a full array does not move anything
  // to the heap.
  if (spilled_.empty() && count_ == kInlineEntries) {
    spilled_.reserve(kInlineEntries * 2);
    for (size_t i = 0; i < count_; ++i) spilled_.push_back(std::move(inline_[i]));
    count_ = 0;
  }
  if (!spilled_.empty()) {
    auto at = std::lower_bound(spilled_.begin(), spilled_.end(), key, [](const Entry& e, std::string_view k) {
      return std::string_view(e.first) < k;
    });
    spilled_.emplace(at, std::string(key), std::move(value));
    return *this;
  }
  // Shift the larger keys up one place and write the new entry into the gap.
  size_t at = count_;
  // Adding b to a, c, d moves d to place 3 and c to place 2, then b goes into place 1.
  while (at > 0 && std::string_view(inline_[at - 1].first) > key) {
    inline_[at] = std::move(inline_[at - 1]);
    --at;
  }
  inline_[at].first.assign(key);
  inline_[at].second = std::move(value);
  ++count_;
  return *this;
}

const ParameterBag::Value* ParameterBag::Find(std::string_view key) const {
  const Entry* entry = FindEntry(key);
  return entry ? &entry->second : nullptr;
}

}  // namespace lumora
