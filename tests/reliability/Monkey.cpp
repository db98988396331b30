/*
 * Turns one snapshot of the driver's state into a few driver commands, picked at random. One roll
 * chooses between a press, a touch, an advertisement outcome and a plain wait; the helpers then
 * draw the name and the times. Every draw advances the same generator, so a seed repeats a run
 * only while the states and the order of draws stay the same.
 */
#include "reliability/Monkey.h"

#include <cstdio>

namespace lumora::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kAdOutcomes[] = {"finished", "skipped", "failed", "unavailable"};

}  // namespace

double Monkey::Uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}

size_t Monkey::Index(size_t count) {
  // `count` must be at least 1: for 0, `count - 1` wraps to the largest size_t. Callers rule out
  // empty lists first.
  return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
}

std::string Monkey::Advance(double maxSeconds) {
  char text[64];
  std::snprintf(text, sizeof text, "advance %.3f", Uniform(0.0, maxSeconds));
  return text;
}

std::vector<std::string> Monkey::Press(const Json& buttons) {
  std::vector<std::string> ready;
  std::vector<std::string> refused;
  for (const auto& [name, interactable] : buttons.items())
    (interactable == true ? ready : refused).push_back(name);
  // With nothing ready, a refused button is pressed whatever the share.
  const bool tryRefused = !refused.empty() && (ready.empty() || Uniform(0, 1) < options_.refusedPressShare);
  const std::vector<std::string>& pool = tryRefused ? refused : ready;
  if (pool.empty()) return {Advance(options_.shortAdvanceMax)};
  return {"press " + pool[Index(pool.size())], Advance(options_.afterPressMax)};
}

std::vector<std::string> Monkey::Touch(const Json& targets) {
  // Also catches the empty object NextAction passes when the state has no targets.
  if (!targets.is_array() || targets.empty()) return {Advance(options_.shortAdvanceMax)};
  const std::string name = targets[Index(targets.size())].get<std::string>();
  // Taps and holds both: a hold lets whatever speeds up under a finger run for a while.
  return {"down " + name, Advance(Uniform(0, 1) < 0.5 ? 0.1 : options_.shortAdvanceMax), "up " + name};
}

std::vector<std::string> Monkey::NextAction(const Json& state) {
  const double roll = Uniform(0, 1);
  const Json empty = Json::object();
  // Indexing a const Json by a missing key is undefined, hence the check.
  const Json& buttons = state.contains("buttons") ? state["buttons"] : empty;
  const Json& targets = state.contains("touchTargets") ? state["touchTargets"] : empty;
  // Bands of the roll: 45% press, 25% touch, 10% advertisement, 20% wait; 0.75 ends an
  // advertisement.
  if (roll < 0.45) return Press(buttons);
  if (roll < 0.70) return Touch(targets);
  if (roll < 0.80) return {std::string("ad ") + kAdOutcomes[Index(std::size(kAdOutcomes))]};
  const bool wait = Uniform(0, 1) < options_.longAdvanceShare;
  return {Advance(wait ? options_.longAdvanceMax : options_.shortAdvanceMax)};
}

}  // namespace lumora::test
