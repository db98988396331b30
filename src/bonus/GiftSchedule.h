#pragma once

namespace lumora {

// The gift box's times, from the configuration.
struct GiftTimes {
  float First = 60;   // before the very first box
  float Second = 15;  // between a gift and the next box
  int Box = 300;      // countdown of each box
  float BasePrice = 100;
  float StepPrice = 100;
};

// What the n-th gift is (n = gifts opened before it): the first three are reel designs, every later one
// money that grows by a fixed step.
struct GiftContent {
  bool IsReel = false;
  int ReelDesign = 0;  // the map's reel design index after a reel gift
  float Money = 0;
};

// The gift box's schedule, values in and values out.
namespace GiftSchedule {

constexpr int kReelGifts = 3;

GiftContent Of(int n, const GiftTimes& times);

// Seconds before the box shows, from the stored timer: the first wait when the cycle never started
// (-1), the short wait after a gift (0), none when a countdown was under way.
float DelayBeforeBox(int timer, const GiftTimes& times);

// The countdown a box starts from: a running one resumes, otherwise a fresh box countdown.
int CountdownFrom(int timer, const GiftTimes& times);

}  // namespace GiftSchedule
}  // namespace lumora
