#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora {

class InputReelGroup;

// The records of the save files. Field names are the JSON keys, in this order.
struct DataInputReel {
  int ReelLevel = 0;
  DataInputReel() = default;
  explicit DataInputReel(int reelLevel) : ReelLevel(reelLevel) {}
  bool operator==(const DataInputReel&) const = default;
};

struct DataInputReelGroup {
  int Index = 0;
  int ReelMeshIndex = 0;
  int SlotCount = 0;
  std::vector<DataInputReel> InputReels;
  DataInputReelGroup() = default;
  DataInputReelGroup(int index, int reelMeshIndex, std::vector<DataInputReel> reels, int slotCount)
      : Index(index), ReelMeshIndex(reelMeshIndex), SlotCount(slotCount), InputReels(std::move(reels)) {}
  bool operator==(const DataInputReelGroup&) const = default;
};

// One sixth of a wound roll: the strand count it was wound with and the rope level of each strand.
struct DataRollPart {
  int RopeType = 0;
  std::vector<int> RopeLevels;
  DataRollPart() = default;
  DataRollPart(int ropeType, std::vector<int> ropeLevels)
      : RopeType(ropeType), RopeLevels(std::move(ropeLevels)) {}
  bool operator==(const DataRollPart&) const = default;
};

// A roll on the output reel: its parts in ring order and how many fill steps it has had.
struct DataRoll {
  int ActiveIndex = 0;
  std::vector<DataRollPart> Parts;
  bool operator==(const DataRoll&) const = default;
};

struct DataRopeSystem {
  std::vector<DataInputReelGroup> InputReelGroups;
  // The unsold rolls in winding order; a file from before they were kept has none.
  std::vector<DataRoll> OutputRolls;
  DataRopeSystem() = default;
  bool operator==(const DataRopeSystem&) const = default;
};

struct DataKnitSystem {
  int ItemIndex = 0;
  int ItemKnitIndex = 0;
  std::vector<int> ReelIndexes;
  DataKnitSystem() = default;
  DataKnitSystem(int itemIndex, int itemKnitIndex, std::vector<int> reelIndexes)
      : ItemIndex(itemIndex), ItemKnitIndex(itemKnitIndex), ReelIndexes(std::move(reelIndexes)) {}
  bool operator==(const DataKnitSystem&) const = default;
};

// A timed bonus that is running: the advertisement was watched, so a restart carries on with what is left.
struct DataTimedBonus {
  int kind = 0;
  int multiplier = 1;
  int secondsLeft = 0;
  bool operator==(const DataTimedBonus&) const = default;
};

// The offer counters of every advertisement offer; a new record holds the start values.
struct DataAdsSystem {
  static constexpr size_t kPopupKinds = 6;
  static constexpr size_t kUpgradeKinds = 3;
  int popup = -1;
  std::vector<int> popupOffer = std::vector<int>(kPopupKinds, -1);
  bool isTakenPopupOffer = false;
  int takenPopupOfferCounter = 0;
  std::vector<int> upgrade = std::vector<int>(kUpgradeKinds, 1);
  int sellRope = 2;
  int sellKnit = 1;
  int addRope = 0;
  std::vector<DataTimedBonus> timedBonuses;
  DataAdsSystem() = default;
  bool operator==(const DataAdsSystem&) const = default;
};

// JSON text of each record and back. A reader gives no record (and a reason) when the text is not the
// record: not JSON, a field of the wrong kind, a number out of the int range. Missing keys keep the
// record's own values, as a field-by-name reader does.
nlohmann::ordered_json ToJson(const DataRopeSystem& data);
nlohmann::ordered_json ToJson(const DataKnitSystem& data);
nlohmann::ordered_json ToJson(const DataAdsSystem& data);
std::optional<DataRopeSystem> RopeSystemFromJson(const std::string& text, std::string* error);
std::optional<DataKnitSystem> KnitSystemFromJson(const std::string& text, std::string* error);
// Lists of the wrong length are brought to the expected length (missing entries take start values).
std::optional<DataAdsSystem> AdsSystemFromJson(const std::string& text, std::string* error);

}  // namespace lumora
