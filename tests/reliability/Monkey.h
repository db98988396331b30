#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::test {

// A player who taps whatever the screen shows: every button in the `buttons` map of the driver's state,
// every touch target, rewarded advertisements that end every way, and time passing between. It knows no
// button by name, so each feature that adds a button is played as soon as it lands.
class Monkey {
 public:
  struct Options {
    // Time passing in one action: mostly short steps, now and then a long wait.
    double shortAdvanceMax = 2.0;
    double longAdvanceMax = 60.0;
    double longAdvanceShare = 0.05;
    // Time let pass after a press, so that what it started gets going.
    double afterPressMax = 0.5;
    // Presses of buttons shown but not interactable; the driver must refuse them cleanly.
    double refusedPressShare = 0.05;
  };

  explicit Monkey(uint64_t seed) : Monkey(seed, Options{}) {}
  Monkey(uint64_t seed, Options options) : random_(seed), options_(options) {}

  // The driver commands of one player action chosen from what `state` shows now.
  std::vector<std::string> NextAction(const nlohmann::ordered_json& state);

  std::mt19937_64& random() { return random_; }

 private:
  std::vector<std::string> Press(const nlohmann::ordered_json& buttons);
  std::vector<std::string> Touch(const nlohmann::ordered_json& targets);
  std::string Advance(double maxSeconds);
  double Uniform(double low, double high);
  size_t Index(size_t count);

  std::mt19937_64 random_;
  Options options_;
};

}  // namespace lumora::test
