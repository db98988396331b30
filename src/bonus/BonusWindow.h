#pragma once

namespace lumora {

// The window of a timed bonus (auto-click, x-money, x-speed, special rope), values in and values out.
namespace BonusWindow {

// Whole seconds the bonus runs: its time, none when that is not positive.
int Length(int time);

// The countdown shown `step` whole seconds after the start: one less than the seconds left, so a 30-s
// bonus reads 29 at once and 0 in its last second.
int Shown(int time, int step);

}  // namespace BonusWindow
}  // namespace lumora
