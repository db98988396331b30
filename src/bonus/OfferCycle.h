#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveRecords.h"

namespace lumora {

// One variant of an offer kind: (multiplier or reels or level, seconds); one-number variants carry 0.
using OfferVariant = std::array<int, 2>;

// What the offer search needs to know of the game right now.
struct OfferFlags {
  static constexpr int kKinds = 6;
  // Escalation (IsAIEnabled): each choice of a kind takes its next variant, and a claimed kind is
  // offered again until it has been claimed twice.
  bool Escalation = true;
  // A kind that cannot be offered now (its bonus runs, no free slot, too few locked garments, ...).
  std::array<bool, kKinds> Skipped{};
  // Per variant of the special rope: whether the rotor can take that many reels.
  std::vector<bool> SpecialRopeFits;
};

// The result of one search: the record updated to the offer to show, or none, and how many candidates
// were examined (the bonus manager's getOfferCounter).
struct OfferSearch {
  std::optional<DataAdsSystem> Offer;
  int Examined = 0;
};

// The offer cycle's choice, values in and values out: which kind comes next in the configured order,
// which kinds are skipped, and which ever larger variant is offered.
namespace OfferCycle {

constexpr int kSpecialRope = 3;

// The variants of each kind, by kind code: auto-click and the money and speed bonuses (multiplier,
// seconds), the special rope (reels, seconds), knitting (garments unlocked), rope (the reel's level).
std::vector<std::vector<OfferVariant>> DefaultVariants();

// Spaces around a number are allowed ("0, 1, 2"); anything else is not a number.
std::optional<int> ParseCode(const std::string& text);
// A kind code of the order, or nothing for an entry that names no kind.
std::optional<int> KindOf(const std::string& entry);

// The kind after `current` in the order: the entry after the first match, else the first entry.
// -1 and entries that name no kind lead back to the first entry.
int NextKind(int current, const std::vector<std::string>& order);

// One search of at most five candidates, starting from the stored record. `examined` candidates have
// been looked at already in this search; `isOfferActive` says an earlier candidate was skipped.
OfferSearch Next(DataAdsSystem record, const std::vector<std::string>& order, const OfferFlags& flags,
                 const std::vector<std::vector<OfferVariant>>& variants, int examined = 0,
                 bool isOfferActive = false);

}  // namespace OfferCycle
}  // namespace lumora
