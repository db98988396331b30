/*
 * Watches successive views and records when each milestone first holds. Observe tests the
 * conditions and Mark stores the time, while At and ToJson look it up by name. Names, times and
 * the Index values share one order, so they must change together.
 */
#include "sim/Milestones.h"

namespace lumora {
namespace {

enum Index : size_t { kFirstReel, kFirstMerge, kKnitButton, kNextMapUnlock, kFirstMap };

}  // namespace

const std::vector<std::string>& Milestones::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"first reel", "first merge", "knitting button", "next-map unlock"};
    for (int map = 1; map < kMaps; ++map) n.push_back("map " + std::to_string(map));
    return n;
  }();
  return names;
}

void Milestones::Mark(size_t index, double time) {
  // The first time stays; later sightings change nothing.
  if (index < times_.size() && !times_[index]) times_[index] = time;
}

void Milestones::Observe(double time, const GameView& v) {
  if (!v.inGame) return;
  if (!v.reels.empty()) Mark(kFirstReel, time);
  if (v.mergeLevel > 0) Mark(kFirstMerge, time);
  if (v.Shown("MenuGame.OnClick_Knitting")) Mark(kKnitButton, time);
  // A shown button counts at 100 percent or with no readable progress, but not at 99.5. Being past
  // map 0 proves the unlock by itself.
  const bool nextMapOpen =
      v.map > 0 || (v.Shown("MenuGame.OnClick_NextMap") && (!v.newMapFill || *v.newMapFill >= 100.0));
  if (nextMapOpen) Mark(kNextMapUnlock, time);
  // Map 1 goes to index 4 and map 4 to index 7, the last one.
  if (v.map >= 1 && v.map < kMaps) Mark(kFirstMap + static_cast<size_t>(v.map - 1), time);
}

std::optional<double> Milestones::At(const std::string& name) const {
  for (size_t i = 0; i < Names().size(); ++i)
    if (Names()[i] == name) return times_[i];
  return std::nullopt;
}

nlohmann::ordered_json Milestones::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (size_t i = 0; i < Names().size(); ++i) {
    if (times_[i]) {
      out[Names()[i]] = *times_[i];
    } else {
      out[Names()[i]] = nullptr;
    }
  }
  return out;
}

}  // namespace lumora
