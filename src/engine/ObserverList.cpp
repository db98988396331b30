/*
 * Ties each Subscription to the list entry it holds: the entry stores the holder's address, so
 * construction and moves report the new one through Rebind, and Reset drops the entry.
 */
#include "engine/ObserverList.h"

namespace lumora {

void detail::ObserverListBase::Orphan(Subscription* holder) {
  if (holder) holder->list_ = nullptr;
}

Subscription::Subscription(detail::ObserverListBase* list, int token) : list_(list), token_(token) {
  if (list_) list_->Rebind(token_, this);
}

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::exchange(other.list_, nullptr)), token_(other.token_) {
  if (list_) list_->Rebind(token_, this);
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  list_ = std::exchange(other.list_, nullptr);
  token_ = other.token_;
  if (list_) list_->Rebind(token_, this);
  return *this;
}

void Subscription::Reset() {
  if (!list_) return;
  // Cleared before Drop, so a nested Reset finds nothing left to drop.
  detail::ObserverListBase* list = std::exchange(list_, nullptr);
  list->Drop(token_);
}

}  // namespace lumora
