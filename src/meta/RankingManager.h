#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ObserverList.h"

namespace lumora {

// One row of the leaderboard.
struct DataRank {
  DataRank(int rank, std::string name, int rope, bool isPlayer)
      : Rank(rank), Name(std::move(name)), Rope(rope), IsPlayer(isPlayer) {}
  int Rank = 0;
  std::string Name;
  int Rope = 0;
  bool IsPlayer = false;
  bool operator==(const DataRank&) const = default;
};

// A leaderboard without a server: the player's total rope against a fixed ladder of 1000 simulated
// players spaced Step apart, with a little jitter drawn anew at every start.
class RankingManager final : public Component {
 public:
  static inline RankingManager* Instance = nullptr;
  static constexpr int MaxRank = 999;
  static constexpr int kBots = MaxRank + 1;
  static constexpr int kRows = 8;
  static constexpr double kFirstRefreshDelay = 0.25;
  static constexpr double kRefreshPeriod = 2.0;
  // The player's place, every kRefreshPeriod once start-up is done.
  static inline ObserverList<int> onPlayerRank;

  RankingManager() { Instance = this; }
  void OnDestroy() override;

  // The jitter of every later start comes from `seed` (the driver's --seed), one draw per start; without
  // a seed each start draws from the device.
  static void SetSeed(std::optional<uint64_t> seed);

  void Initialize();
  // The number of bots whose score is at least `rope`: 1000 with no rope, 0 above every bot.
  int GetPlayerRank(int rope) const;
  // Seven bots directly above the player, best first, and the player's row; near the top, where fewer
  // than seven stand above, the eight best rows of the board.
  std::vector<DataRank> GetRanks() const;
  int GetAiRope(int rank) const;
  // The wallet's total rope as a whole score.
  static int PlayerRope();

  int Step = 100;
  std::array<int, kBots> Rands{};
  static const std::array<std::string_view, 40> Names;

 private:
  Sequence IRefresh();
  static std::string_view NameOf(int bot);

  static inline std::optional<uint64_t> seed_;
  static inline uint64_t starts_ = 0;
};

}  // namespace lumora
