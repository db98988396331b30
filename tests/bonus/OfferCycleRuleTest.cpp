// The offer search over stored records, orders and what the game allows right now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/OfferCycle.h"

namespace lumora {
namespace {

// The expected variant numbers below are indexes into these default lists, so changing a list can
// move them.
const std::vector<std::vector<OfferVariant>> kVariants = OfferCycle::DefaultVariants();
const std::vector<std::string> kOrder = {"0", "1", "2", "3", "4", "5"};

// The stored variants hold one index for each of the six kinds, and -1 marks a kind that has had
// no variant chosen yet.
DataAdsSystem Record(int popup, bool taken, int takenCount,
                     std::vector<int> variants = {-1, -1, -1, -1, -1, -1}) {
  DataAdsSystem record;
  record.popup = popup;
  record.isTakenPopupOffer = taken;
  record.takenPopupOfferCounter = takenCount;
  record.popupOffer = std::move(variants);
  return record;
}

// Kinds in `skipped` drop out before a variant is chosen, while `specialFits` gives one answer for
// all variants of kind 3 and counts after the choice.
OfferFlags Flags(bool escalation = true, std::vector<int> skipped = {}, bool specialFits = true) {
  OfferFlags flags;
  flags.Escalation = escalation;
  for (int kind : skipped) flags.Skipped[static_cast<size_t>(kind)] = true;
  flags.SpecialRopeFits.assign(kVariants[3].size(), specialFits);
  return flags;
}

// With escalation on, one claim repeats the kind with its next variant (index 0 to 1) and a second
// claim moves on to the next kind. With it off, even five claims repeat the kind at index 0. When
// kind 0 was declined and 1 to 5 are skipped, the search ends empty instead of coming back to 0.
TEST(OfferCycleRule, NextOfferFollowsTheOrderTheClaimsAndTheEscalation) {
  const struct {
    const char* story;
    DataAdsSystem record;
    std::vector<std::string> order;
    OfferFlags flags;
    int kind;     // -1: no offer
    int variant;  // index into the kind's variants
  } cases[] = {
      {"fresh record: auto-click (1, 30)", Record(-1, false, 0), kOrder, Flags(), 0, 0},
      {"auto-click claimed once: again, larger", Record(0, true, 1, {0, -1, -1, -1, -1, -1}), kOrder, Flags(),
       0, 1},
      {"claimed twice: on to x-money", Record(0, true, 2, {1, -1, -1, -1, -1, -1}), kOrder, Flags(), 1, 0},
      {"declined: on to x-money", Record(0, false, 0, {0, -1, -1, -1, -1, -1}), kOrder, Flags(), 1, 0},
      {"the last variant repeats", Record(3, false, 0, {3, -1, -1, -1, 1, -1}), kOrder, Flags(), 4, 1},
      {"wrapping to the first entry", Record(5, false, 0, {3, 5, 5, 4, 1, 4}), kOrder, Flags(), 0, 3},
      {"no escalation: the same kind while claimed", Record(0, true, 5, {0, -1, -1, -1, -1, -1}), kOrder,
       Flags(false), 0, 0},
      {"no escalation: always the first variant", Record(0, false, 0, {0, 4, -1, -1, -1, -1}), kOrder,
       Flags(false), 1, 0},
      {"-1 in the order leads back to the first",
       Record(1, false, 0),
       {"0", "1", "-1", "3", "4", "5"},
       Flags(),
       0,
       0},
      {"a running bonus is skipped", Record(-1, false, 0), kOrder, Flags(true, {0}), 1, 0},
      {"everything else skipped: nothing", Record(0, false, 0), kOrder, Flags(true, {1, 2, 3, 4, 5}), -1, 0},
      {"a damaged kind moves on", Record(17, true, 1), kOrder, Flags(), 0, 0},
  };
  for (const auto& c : cases) {
    const OfferSearch search = OfferCycle::Next(c.record, c.order, c.flags, kVariants);
    if (c.kind < 0) {
      EXPECT_FALSE(search.Offer) << c.story;
      continue;
    }
    // A failure has to stop the test here, because the next lines dereference the optional.
    ASSERT_TRUE(search.Offer) << c.story;
    EXPECT_EQ(search.Offer->popup, c.kind) << c.story;
    EXPECT_EQ(search.Offer->popupOffer[static_cast<size_t>(c.kind)], c.variant) << c.story;
  }
}

// From kind 2 the search tries kind 3, moves its variant from -1 to 0, finds no room and goes on
// to kind 4. Two kinds were examined, and the returned record keeps the 0.
TEST(OfferCycleRule, ASpecialRopeThatDoesNotFitIsSkippedAfterItsVariantWasChosen) {
  const DataAdsSystem declinedSpeed = Record(2, false, 0);
  const OfferSearch noRoom = OfferCycle::Next(declinedSpeed, kOrder, Flags(true, {}, false), kVariants);
  ASSERT_TRUE(noRoom.Offer);
  EXPECT_EQ(noRoom.Offer->popup, 4);
  EXPECT_EQ(noRoom.Offer->popupOffer[3], 0) << "the skipped choice still advanced its variant";
  EXPECT_EQ(noRoom.Examined, 2);

  const OfferSearch fullRotor = OfferCycle::Next(declinedSpeed, kOrder, Flags(true, {3}), kVariants);
  ASSERT_TRUE(fullRotor.Offer);
  EXPECT_EQ(fullRotor.Offer->popup, 4);
  EXPECT_EQ(fullRotor.Offer->popupOffer[3], -1) << "a full rotor skips before any variant is chosen";
}

TEST(OfferCycleRule, OrderEntriesAreReadAsKindCodes) {
  EXPECT_EQ(OfferCycle::KindOf(" 3 "), 3);
  EXPECT_EQ(OfferCycle::KindOf("6"), std::nullopt);
  // ParseCode accepts -1 as a number, but KindOf refuses it because it names no kind.
  EXPECT_EQ(OfferCycle::KindOf("-1"), std::nullopt);
  EXPECT_EQ(OfferCycle::ParseCode("-1"), -1);
  EXPECT_EQ(OfferCycle::ParseCode("2x"), std::nullopt);
  // The entry after 2 is x, which is no kind, so the result is the list's first entry, 1.
  EXPECT_EQ(OfferCycle::NextKind(2, {"1", "2", "x", "0", "4", "5"}), 1) << "a word leads back to the first";
  EXPECT_EQ(OfferCycle::NextKind(5, kOrder), 0) << "a kind that stands only last";
}

}  // namespace
}  // namespace lumora
