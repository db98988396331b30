#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace lumora {

// The newest `capacity` records of a stream that may run for days (events, sounds, pulses, shares): each
// record has a number, counted from 0 over the whole stream, and once the window is full a new record
// takes the oldest one's place, so memory stops growing however long the game runs. The window fills in
// one allocation, so recording costs none in steady play.
template <class T>
class RecentRecords {
 public:
  explicit RecentRecords(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {
    items_.reserve(capacity_);
  }

  void Push(T record) {
    if (items_.size() < capacity_) {
      items_.push_back(std::move(record));
    } else {
      items_[Slot(total_)] = std::move(record);
    }
    ++total_;
  }

  // Records in all: the number the next one gets.
  uint64_t Total() const { return total_; }
  // The number of the oldest record kept.
  uint64_t First() const { return total_ - items_.size(); }
  size_t capacity() const { return capacity_; }

  // The kept records, oldest first: i from 0 to size() - 1.
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[Slot(First() + i)]; }
  const T& back() const { return items_[Slot(total_ - 1)]; }
  // The record numbered `number`, First() <= number < Total().
  const T& At(uint64_t number) const { return items_[Slot(number)]; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    Iterator(const RecentRecords* records, size_t index) : records_(records), index_(index) {}
    const T& operator*() const { return (*records_)[index_]; }
    const T* operator->() const { return &(*records_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const RecentRecords* records_ = nullptr;
    size_t index_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, items_.size()); }

  void clear() {
    items_.clear();
    total_ = 0;
  }

 private:
  size_t Slot(uint64_t number) const { return static_cast<size_t>(number % capacity_); }

  size_t capacity_;
  std::vector<T> items_;
  uint64_t total_ = 0;
};

}  // namespace lumora
