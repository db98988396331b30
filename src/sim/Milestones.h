#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/GameView.h"

namespace lumora {

// The moments a designer tunes toward, each the first game time it was seen on the screen.
class Milestones {
 public:
  // first reel, first merge, knitting button, next-map unlock, then map 1, map 2, ...
  static const std::vector<std::string>& Names();
  static constexpr int kMaps = 5;

  void Observe(double time, const GameView& view);

  std::optional<double> At(const std::string& name) const;
  nlohmann::ordered_json ToJson() const;

 private:
  void Mark(size_t index, double time);
  std::vector<std::optional<double>> times_ = std::vector<std::optional<double>>(Names().size());
};

}  // namespace lumora
