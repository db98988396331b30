#pragma once

namespace lumora {

// The device's calendar clock, which keeps running while the game is closed. The player may set it back
// or forward; the game only uses differences of it, and distrusts a negative one.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 UTC.
  virtual double Now() const = 0;
};

// The machine's own clock.
class SystemWallClock final : public WallClock {
 public:
  double Now() const override;
};

}  // namespace lumora
