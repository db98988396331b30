#pragma once

namespace lumora {

// How far the player is toward the next map. Without the chain only map 0 leads on, after
// `NewMapRopeLimit` rope in all; with it every map but the last does, each asking `growth` times the
// map before, counted from the rope collected since the player first reached it.
namespace MapChainRule {

struct Terms {
  bool chain = false;
  float baseLimit = 5000.0f;  // NewMapRopeLimit
  float growth = 2.0f;        // MapRopeLimitGrowth
  int mapCount = 1;
};

// Whether the map at `mapIndex` has a next-map button at all.
bool LeadsOn(const Terms& terms, int mapIndex);
// The rope the map asks for before its next-map button is earned.
float Limit(const Terms& terms, int mapIndex);
// 0 and up (1 = earned): rope collected since reaching the map over its limit.
float Progress(const Terms& terms, int mapIndex, float totalRope, float totalRopeOnArrival);

}  // namespace MapChainRule
}  // namespace lumora
