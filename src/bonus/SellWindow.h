#pragma once

namespace lumora {

// The multiplied-sell offer's window, values in and values out: when it may open and stays open, how
// its fill runs down, the countdown mode's steps and the growing multiplier of the plain mode.
namespace SellWindow {

constexpr float kSeconds = 15.0f;
constexpr int kMinMultiplier = 2;
constexpr int kMaxMultiplier = 5;

// A window opens only while more rolls than `rollsToAsk` lie on the output reel.
bool MayOpen(int rolls, int rollsToAsk);
bool StaysOpen(bool taken, int rolls, int rollsToAsk, float elapsed);
// The fill shown at the start of a frame of the window.
float Fill(float elapsed);
// Countdown mode steps down from 5 at 3.5 s, 7 s and 10.5 s, at most one step per frame.
int CountdownStep(float elapsed, int multiplier);
// Outside countdown mode each window, taken or not, offers one more the next time, up to 5.
int AfterWindow(int multiplier);

}  // namespace SellWindow
}  // namespace lumora
