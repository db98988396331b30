/*
 * Ranks the player's total rope against simulated bots whose scores come from Rands and Step.
 * Initialize draws the ladder and starts IRefresh, which waits for the game's start-up and then
 * raises the player's place periodically. GetRanks builds its rows from the same scores, so the
 * board and the raised place agree for the same rope total.
 */
#include "meta/RankingManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "engine/SeededRandom.h"
#include "frame/CoinManager.h"
#include "frame/GameManager.h"
#include "meta/RankRule.h"

namespace lumora {

const std::array<std::string_view, 40> RankingManager::Names = {
    "SpoolKing42", "knotty_fox",   "Marla301",    "LoopHero7",   "threadBear",  "Yarnie88",  "TwistQueen",
    "Brannock12",  "skeinDrifter", "Tove555",     "ropeRunner9", "Caspian07",   "WindUp23",  "Lindqvist4",
    "PurlPilot",   "Odalys19",     "coilCrafter", "Mirek246",    "Bobbin77",    "FrayNot",   "Quillon33",
    "Hemmer808",   "Saffi61",      "spindleJay",  "Torvin90",    "StrandPilot", "Noomi27",   "Reelix404",
    "Greta_K11",   "Wefty",        "Alvar712",    "LoomLord5",   "Pippa_rope",  "Dunmore64", "TangleTom",
    "Ines238",     "Stitchly",     "Ravel99",     "Korvin15",    "Ballyhoo3"};

namespace {

uint64_t DeviceSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

void RankingManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void RankingManager::SetSeed(std::optional<uint64_t> seed) {
  seed_ = seed;
  // Counting starts from zero again makes the same seed repeat the same series of ladders.
  starts_ = 0;
}

void RankingManager::Initialize() {
  // Starting this before the draw is fine: it waits at least kFirstRefreshDelay before it reads a
  // score.
  StartSequence(IRefresh());
  // Each start of a seeded run draws differently, and the same run draws the same again.
  SeededRandom random(seed_ ? *seed_ ^ (0x9E3779B97F4A7C15ull * ++starts_) : DeviceSeed());
  const uint64_t step = static_cast<uint64_t>(std::max(Step, 1));
  // The modulo keeps a draw below Step: with Step 100 it is 0 to 99, so on a ladder that starts at
  // zero bot r still beats bot r + 1 by at least 1. PlayerRank relies on that falling order.
  for (int& jitter : Rands) jitter += static_cast<int>(random.NextU64() % step);
}

int RankingManager::GetAiRope(int rank) const {
  return RankRule::BotScore(Rands, Step, rank);
}

// The double modulo brings any index, negative ones too, into 0 to 39: 41 gives 1 and -1 gives 39.
// Bots 40 places apart share a name.
std::string_view RankingManager::NameOf(int bot) {
  return Names[static_cast<size_t>(((bot % 40) + 40) % 40)];
}

int RankingManager::GetPlayerRank(int rope) const {
  return RankRule::PlayerRank(rope, Rands, Step);
}

int RankingManager::PlayerRope() {
  const float total = CoinManager::Instance ? CoinManager::Instance->TotalRope : 0.0f;
  // Past the int range a float has no integer value to drop the fraction from.
  if (!(total > 0.0f)) return 0;
  // INT_MAX rounds up to 2147483648 as a float, so the comparison must include equality: that
  // value no longer fits an int.
  if (total >= static_cast<float>(INT_MAX)) return INT_MAX;
  return static_cast<int>(total);
}

std::vector<DataRank> RankingManager::GetRanks() const {
  const int rope = PlayerRope();
  const int rank = GetPlayerRank(rope);
  constexpr int kAbove = kRows - 1;
  std::vector<DataRank> rows;
  rows.reserve(kRows);
  // With rank 10 the loop adds bots 3 to 9 and the player follows at 10, which makes eight rows.
  if (rank >= kAbove) {
    for (int r = rank - kAbove; r < rank; ++r)
      rows.emplace_back(r, std::string(NameOf(r)), GetAiRope(r), false);
    rows.emplace_back(rank, "YOU", rope, true);
    return rows;
  }
  // Near the top the board's best eight rows: the bots above, the player, then the bots below, whose
  // places count the player in.
  for (int r = 0; r < rank; ++r) rows.emplace_back(r, std::string(NameOf(r)), GetAiRope(r), false);
  rows.emplace_back(rank, "YOU", rope, true);
  // With rank 2 the rows are bots 0 and 1, the player at 2, then bots 2 to 6 at places 3 to 7.
  for (int r = rank; static_cast<int>(rows.size()) < kRows; ++r)
    rows.emplace_back(r + 1, std::string(NameOf(r)), GetAiRope(r), false);
  return rows;
}

Sequence RankingManager::IRefresh() {
  while (!GameManager::Instance || !GameManager::Instance->IsSystemInitialized) co_await NextFrame();
  co_await WaitSeconds(kFirstRefreshDelay);
  while (true) {
    onPlayerRank.Raise(GetPlayerRank(PlayerRope()));
    co_await WaitSeconds(kRefreshPeriod);
  }
}

}  // namespace lumora
