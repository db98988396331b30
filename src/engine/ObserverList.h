#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace lumora {

class Subscription;

namespace detail {
// What a subscription needs of its list, whatever the list's arguments.
class ObserverListBase {
 public:
  ObserverListBase() = default;
  ObserverListBase(const ObserverListBase&) = delete;
  ObserverListBase& operator=(const ObserverListBase&) = delete;

 protected:
  ~ObserverListBase() = default;
  static void Orphan(Subscription* holder);

 private:
  friend class lumora::Subscription;
  virtual void Drop(int token) = 0;
  virtual void Rebind(int token, Subscription* holder) = 0;
};
}  // namespace detail

// A listener's hold on an ObserverList. It listens until Reset, its own end or the list's end, whichever
// comes first: each side tells the other, so a HUD torn down by a scene reload leaves no handler behind and
// a list that dies first leaves no subscription pointing at it.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset();
  bool IsListening() const { return list_ != nullptr; }

 private:
  friend class detail::ObserverListBase;
  template <typename...>
  friend class ObserverList;
  Subscription(detail::ObserverListBase* list, int token);

  detail::ObserverListBase* list_ = nullptr;
  int token_ = 0;
};

// How game logic tells whoever shows it that something happened, without knowing who that is: the
// managers raise, the HUD subscribes. Raising walks the handlers in subscription order and allocates
// nothing, so it may happen every frame; a handler may subscribe or unsubscribe anyone, itself included,
// while it runs (a newcomer hears the next raise, a leaver no further one).
template <typename... Args>
class ObserverList final : public detail::ObserverListBase {
 public:
  using Handler = std::function<void(Args...)>;

  ObserverList() = default;
  ~ObserverList() {
    for (Slot& s : slots_) Orphan(s.holder);
    for (Slot& s : added_) Orphan(s.holder);
  }

  Subscription Subscribe(Handler handler) {
    const int token = nextToken_++;
    // During a raise the running handlers stay where they are; newcomers wait beside them.
    (raising_ > 0 ? added_ : slots_).push_back(Slot{token, std::move(handler), nullptr});
    return Subscription(this, token);
  }

  void Raise(Args... args) {
    RaiseScope scope(*this);
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i)
      if (slots_[i].token != 0) slots_[i].handler(args...);
  }

  size_t ListenerCount() const {
    size_t count = added_.size();
    for (const Slot& s : slots_) count += s.token != 0 ? 1 : 0;
    return count;
  }
  bool Empty() const { return ListenerCount() == 0; }

 private:
  struct Slot {
    int token;
    Handler handler;
    Subscription* holder;
  };

  // Ends a raise even when a handler throws, and folds in what changed during it.
  class RaiseScope {
   public:
    explicit RaiseScope(ObserverList& list) : list_(list) { ++list_.raising_; }
    ~RaiseScope() {
      if (--list_.raising_ > 0) return;
      if (list_.dropped_) {
        std::erase_if(list_.slots_, [](const Slot& s) { return s.token == 0; });
        list_.dropped_ = false;
      }
      if (list_.added_.empty()) return;
      for (Slot& s : list_.added_) list_.slots_.push_back(std::move(s));
      list_.added_.clear();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    ObserverList& list_;
  };

  void Drop(int token) override {
    std::erase_if(added_, [token](const Slot& s) { return s.token == token; });
    for (Slot& s : slots_) {
      if (s.token != token) continue;
      s.holder = nullptr;
      if (raising_ == 0) {
        std::erase_if(slots_, [token](const Slot& t) { return t.token == token; });
        return;
      }
      // It may be the handler running now: only marked, erased when the raise is over.
      s.token = 0;
      dropped_ = true;
      return;
    }
  }

  void Rebind(int token, Subscription* holder) override {
    for (std::vector<Slot>* slots : {&slots_, &added_})
      for (Slot& s : *slots)
        if (s.token == token) s.holder = holder;
  }

  std::vector<Slot> slots_;
  std::vector<Slot> added_;
  int nextToken_ = 1;
  int raising_ = 0;
  bool dropped_ = false;
};

}  // namespace lumora
