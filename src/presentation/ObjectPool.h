#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace lumora {

// Idle objects kept for reuse: Get hands out the oldest returned one, or a new one from the factory.
// The queue is a ring over one vector, so a warm pool moves objects in and out without allocating.
template <class T>
class ObjectPool {
 public:
  using Factory = std::function<T()>;

  ObjectPool() = default;
  explicit ObjectPool(Factory factory) : factory_(std::move(factory)) {}

  T Get() {
    if (count_ == 0) return Make();
    T item = std::move(ring_[head_]);
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return item;
  }

  void Return(T item) {
    if (count_ == ring_.size()) Grow(ring_.empty() ? 8 : ring_.size() * 2);
    ring_[(head_ + count_) % ring_.size()] = std::move(item);
    ++count_;
  }

  // Room for `capacity` idle objects without further allocation.
  void Reserve(size_t capacity) {
    if (capacity > ring_.size()) Grow(capacity);
  }

  size_t CountInactive() const { return count_; }
  bool HasFactory() const { return static_cast<bool>(factory_); }

 private:
  T Make() {
    if (factory_) return factory_();
    Log::Error("ObjectPool: empty and no factory to make a new object");
    return T{};
  }

  void Grow(size_t capacity) {
    std::vector<T> next(capacity);
    for (size_t i = 0; i < count_; ++i) next[i] = std::move(ring_[(head_ + i) % ring_.size()]);
    ring_ = std::move(next);
    head_ = 0;
  }

  Factory factory_;
  std::vector<T> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace lumora
