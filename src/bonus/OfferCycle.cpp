/*
 * Chooses the next offer by working on a copy of the stored record, so the caller's record changes
 * only if it takes the result. Next moves through the configured order with NextKind until a
 * candidate passes the flags or the search limit is reached. Order entries are text, which
 * ParseCode reads and KindOf narrows to real kinds.
 */
#include "bonus/OfferCycle.h"

#include <algorithm>
#include <charconv>

namespace lumora::OfferCycle {
namespace {

bool IsKind(int code) {
  return code >= 0 && code < OfferFlags::kKinds;
}

}  // namespace

std::vector<std::vector<OfferVariant>> DefaultVariants() {
  return {{{1, 30}, {1, 60}, {5, 30}, {5, 60}},
          {{3, 30}, {3, 60}, {4, 30}, {4, 60}, {5, 30}, {5, 60}},
          {{3, 30}, {3, 60}, {4, 30}, {4, 60}, {5, 30}, {5, 60}},
          {{1, 30}, {1, 90}, {2, 30}, {2, 60}, {2, 90}},
          {{2, 0}, {3, 0}},
          {{11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}}};
}

std::optional<int> ParseCode(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* stop = text.data() + last + 1;
  int value = 0;
  const auto [end, ec] = std::from_chars(begin, stop, value);
  // The whole trimmed text must be used up, so "1x" is refused.
  if (ec != std::errc() || end != stop) return std::nullopt;
  return value;
}

std::optional<int> KindOf(const std::string& entry) {
  const auto code = ParseCode(entry);
  if (!code || !IsKind(*code)) return std::nullopt;
  return code;
}

int NextKind(int current, const std::vector<std::string>& order) {
  const int first = KindOf(order.empty() ? std::string() : order.front()).value_or(0);
  // A fresh record (-1) starts at the first entry even when the order holds a -1.
  if (!IsKind(current)) return first;
  // The last entry has no successor, so it wraps to the first: in "0", "1", "2", kind 1 leads to 2
  // and 2 back to 0.
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    if (ParseCode(order[i]) != current) continue;
    return KindOf(order[i + 1]).value_or(first);
  }
  return first;
}

OfferSearch Next(DataAdsSystem record, const std::vector<std::string>& order, const OfferFlags& flags,
                 const std::vector<std::vector<OfferVariant>>& variants, int examined, bool isOfferActive) {
  while (true) {
    ++examined;
    // Counted before the test, a search from 0 examines candidates 1 to 5 and gives up on the
    // sixth pass, which also ends the loop when every kind is skipped.
    if (examined >= OfferFlags::kKinds) return {std::nullopt, examined};
    // A stored kind that names no offer (a damaged file) cannot be offered again.
    const bool move = isOfferActive || !record.isTakenPopupOffer ||
                      (flags.Escalation && record.takenPopupOfferCounter == 2) || !IsKind(record.popup);
    if (move) {
      record.popup = NextKind(record.popup, order);
      record.isTakenPopupOffer = false;
      record.takenPopupOfferCounter = 0;
    }
    // A candidate passed over below must not be tried again, so the next pass has to move on.
    isOfferActive = true;
    const int kind = record.popup;
    if (flags.Skipped[static_cast<size_t>(kind)]) continue;
    // Short records are padded with -1, which the increment below turns into variant 0.
    const size_t k = static_cast<size_t>(kind);
    while (record.popupOffer.size() <= k) record.popupOffer.push_back(-1);
    if (!flags.Escalation) {
      record.popupOffer[k] = 0;
      return {record, examined};
    }
    const int last = k < variants.size() ? static_cast<int>(variants[k].size()) - 1 : 0;
    // The index stops at the largest variant: knitting, with two, goes from -1 to 0, then 1, and
    // stays at 1.
    record.popupOffer[k] = std::clamp(record.popupOffer[k] + 1, 0, std::max(last, 0));
    if (kind == kSpecialRope) {
      const size_t variant = static_cast<size_t>(record.popupOffer[k]);
      // A variant without an entry in SpecialRopeFits counts as not fitting.
      if (variant >= flags.SpecialRopeFits.size() || !flags.SpecialRopeFits[variant]) continue;
    }
    return {record, examined};
  }
}

}  // namespace lumora::OfferCycle
