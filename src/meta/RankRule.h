#pragma once

#include <span>

namespace lumora {

// The leaderboard without a server: bot r of a ladder scores jitter[r] + step * (last - r), so bot 0 is
// the best; the player ranks by total rope among them.
namespace RankRule {

// A bot's score; `bot` is clamped to the ladder.
int BotScore(std::span<const int> jitter, int step, int bot);

// The number of bots scoring at least `rope`: a tie places the player below the bot, a new player with
// nothing ranks last + 1, and a player above every bot ranks 0.
int PlayerRank(int rope, std::span<const int> jitter, int step);

}  // namespace RankRule
}  // namespace lumora
