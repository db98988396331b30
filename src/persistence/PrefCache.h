#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/services/PreferenceStore.h"

namespace lumora {

// How a preference is read: its default and the range its value must lie in. The same key read with
// other limits (another map count, other prices, another vibration default) is another question, so its
// kept answer is not used for it.
template <typename T>
struct PrefQuestion {
  T defaultValue{};
  T min{};
  T max{};
  bool clampHigh = false;
  bool operator==(const PrefQuestion&) const = default;
};

// What PrefUtility's reads answered, kept while the store they came from stands still (the same Serial,
// the same Changes): the HUD and the rotor read the same few levels many times a second, and an unchanged
// key then costs one hash lookup instead of several reads of the store. A write through PrefUtility
// forgets its own key only; anything else that moves the store (a write past PrefUtility, a grouped
// write that did not land, another store after a restart) forgets every answer. The store stays the
// truth: nothing is answered that a read of the store would not answer now.
class PrefCache {
 public:
  // The answer for `key` asked as `question`: the kept one, or what `read` gives (kept when reading it
  // moved nothing in the store, so a read that fails or learns something is asked again next time).
  template <typename T, typename Read>
  T Answer(PreferenceStore& store, std::string_view key, const PrefQuestion<T>& question, Read&& read) {
    Follow(store);
    Table<T>& table = TableOf<T>();
    auto it = table.find(key);
    if (it != table.end() && it->second.generation == generation_ && it->second.question == question)
      return it->second.value;
    const uint64_t before = store.Changes();
    const T value = read();
    if (store.Changes() != before) return value;
    if (it == table.end()) it = table.emplace(std::string(key), Kept<T>{}).first;
    it->second = Kept<T>{question, value, generation_};
    return value;
  }

  // Runs `write`, a write of `key` to `store`, and forgets what was kept for that key.
  template <typename Write>
  void Wrote(PreferenceStore& store, std::string_view key, Write&& write) {
    const bool fresh = IsFresh(store);
    write();
    // Only this key moved: the other answers still hold. A store that had moved already is caught up
    // with at the next read.
    if (!fresh) return;
    Forget(ints_, key);
    Forget(floats_, key);
    changes_ = store.Changes();
  }

 private:
  template <typename T>
  struct Kept {
    PrefQuestion<T> question;
    T value{};
    uint64_t generation = 0;  // kept answers of an older generation are forgotten
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  template <typename T>
  using Table = std::unordered_map<std::string, Kept<T>, KeyHash, std::equal_to<>>;

  bool IsFresh(const PreferenceStore& store) const {
    return serial_ == store.Serial() && changes_ == store.Changes();
  }
  // Forgets everything once the store has moved; the entries stay in place, so steady play allocates
  // nothing to keep answers again.
  void Follow(const PreferenceStore& store) {
    if (IsFresh(store)) return;
    serial_ = store.Serial();
    changes_ = store.Changes();
    ++generation_;
  }
  template <typename T>
  static void Forget(Table<T>& table, std::string_view key) {
    if (auto it = table.find(key); it != table.end()) it->second.generation = 0;
  }
  template <typename T>
  Table<T>& TableOf() {
    if constexpr (std::is_same_v<T, float>) {
      return floats_;
    } else {
      return ints_;
    }
  }

  Table<int32_t> ints_;
  Table<float> floats_;
  uint64_t serial_ = 0;
  uint64_t changes_ = 0;
  uint64_t generation_ = 1;
};

}  // namespace lumora
