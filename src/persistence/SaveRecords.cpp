/*
 * Converts the save records to JSON and back. Writers build `ordered_json`, which keeps keys in
 * the order they are assigned. Readers parse the text into one object and pull fields by name
 * through `FieldReader`, which stops at its first failure: later reads then do nothing, so a
 * caller can read field after field and test `ok()` once at the end. Nested objects get a reader
 * of their own that shares the same error string, and a failure inside one fails the readers
 * around it.
 */
#include "persistence/SaveRecords.h"

#include "engine/JsonText.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// Reads one field by name. Missing: keep the current value. Present but wrong: fail with a reason.
class FieldReader {
 public:
  // Keeps a reference to the object, so the parsed JSON must outlive the reader.
  FieldReader(const Json& object, std::string* error) : object_(object), error_(error) {}

  // True also for a missing key, where `out` keeps its value; false once this or an earlier read
  // has failed.
  bool Int(const char* key, int& out) {
    const Json* v = Find(key);
    if (!v) return ok_;
    auto n = JsonToInt32(*v);
    if (!n) return Fail(key, "is not a whole number in range");
    out = *n;
    return ok_;
  }

  bool Bool(const char* key, bool& out) {
    const Json* v = Find(key);
    if (!v) return ok_;
    if (!v->is_boolean()) return Fail(key, "is not true or false");
    out = v->get<bool>();
    return ok_;
  }

  // Collects into a separate list first, so a bad entry leaves `out` as it was. An empty list in
  // the file is valid and replaces the default entries.
  bool IntList(const char* key, std::vector<int>& out) {
    const Json* v = Find(key);
    if (!v) return ok_;
    if (!v->is_array()) return Fail(key, "is not a list");
    std::vector<int> values;
    for (const Json& item : *v) {
      auto n = JsonToInt32(item);
      if (!n) return Fail(key, "holds an entry that is not a whole number in range");
      values.push_back(*n);
    }
    out = std::move(values);
    return ok_;
  }

  // A list of objects, each read by one(FieldReader&, T&); an entry of another kind fails the record.
  template <class T, class ReadOne>
  bool Objects(const char* key, std::vector<T>& out, ReadOne one) {
    // Null means either a missing key or a failure; `ok_` tells the two apart.
    const Json* list = List(key);
    if (!list) return ok_;
    std::vector<T> values;
    for (const Json& item : *list) {
      if (!item.is_object()) return Fail(key, "holds an entry that is not an object");
      FieldReader f(item, error_);
      T value;
      one(f, value);
      // The nested reader has already stored its reason. Calling `Fail` here would replace it,
      // because this reader's `ok_` is still true, so only the flag is cleared.
      if (!f.ok()) return ok_ = false;
      values.push_back(std::move(value));
    }
    out = std::move(values);
    return ok_;
  }

  const Json* List(const char* key) {
    const Json* v = Find(key);
    if (v && !v->is_array()) Fail(key, "is not a list");
    return ok_ ? v : nullptr;
  }

  bool ok() const { return ok_; }
  // Stores only the first reason, and none when the caller passed no error string. Returns false
  // so that a read can fail in one statement.
  bool Fail(const std::string& key, const char* why) {
    if (ok_ && error_) *error_ = "\"" + key + "\" " + why;
    ok_ = false;
    return false;
  }

 private:
  // Gives nothing after a failure, which is what makes the remaining reads harmless. An explicit
  // JSON null counts as a missing key.
  const Json* Find(const char* key) {
    if (!ok_) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  const Json& object_;
  std::string* error_;
  bool ok_ = true;
};

// Valid JSON is not enough: `[1]` or `3` parses but is refused, since fields are looked up by
// name.
std::optional<Json> ParseObject(const std::string& text, std::string* error) {
  auto json = ParseJsonSafely(text, error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    if (error) *error = "the file does not hold one object";
    return std::nullopt;
  }
  return json;
}

// With length 6 and fill -1, `[4, 5]` becomes `[4, 5, -1, -1, -1, -1]`, and a list of eight loses
// its last two entries.
void FitLength(std::vector<int>& list, size_t length, int fill) {
  if (list.size() != length) list.resize(length, fill);
}

}  // namespace

Json ToJson(const DataRopeSystem& data) {
  Json groups = Json::array();
  for (const DataInputReelGroup& g : data.InputReelGroups) {
    Json reels = Json::array();
    // The double braces make an object, `{"ReelLevel": 3}`; a single pair of braces would give the
    // array `["ReelLevel", 3]`.
    for (const DataInputReel& r : g.InputReels) reels.push_back(Json{{"ReelLevel", r.ReelLevel}});
    Json group;
    group["Index"] = g.Index;
    group["ReelMeshIndex"] = g.ReelMeshIndex;
    group["SlotCount"] = g.SlotCount;
    group["InputReels"] = std::move(reels);
    groups.push_back(std::move(group));
  }
  Json rolls = Json::array();
  for (const DataRoll& roll : data.OutputRolls) {
    Json parts = Json::array();
    for (const DataRollPart& part : roll.Parts) {
      Json p;
      p["RopeType"] = part.RopeType;
      p["RopeLevels"] = part.RopeLevels;
      parts.push_back(std::move(p));
    }
    Json r;
    r["ActiveIndex"] = roll.ActiveIndex;
    r["Parts"] = std::move(parts);
    rolls.push_back(std::move(r));
  }
  Json out;
  // Written even with no groups, as `[]`, because `groups` starts as an array and not as null.
  out["InputReelGroups"] = std::move(groups);
  // Left out while the reel is empty, so such a file reads as it did before rolls were kept.
  if (!rolls.empty()) out["OutputRolls"] = std::move(rolls);
  return out;
}

Json ToJson(const DataKnitSystem& data) {
  Json out;
  out["ItemIndex"] = data.ItemIndex;
  out["ItemKnitIndex"] = data.ItemKnitIndex;
  out["ReelIndexes"] = data.ReelIndexes;
  return out;
}

// Lists go out at whatever length they have; only the reader brings them to the expected length.
Json ToJson(const DataAdsSystem& data) {
  Json out;
  out["popup"] = data.popup;
  out["popupOffer"] = data.popupOffer;
  out["isTakenPopupOffer"] = data.isTakenPopupOffer;
  out["takenPopupOfferCounter"] = data.takenPopupOfferCounter;
  out["upgrade"] = data.upgrade;
  out["sellRope"] = data.sellRope;
  out["sellKnit"] = data.sellKnit;
  out["addRope"] = data.addRope;
  Json bonuses = Json::array();
  for (const DataTimedBonus& b : data.timedBonuses)
    bonuses.push_back(Json{{"kind", b.kind}, {"multiplier", b.multiplier}, {"secondsLeft", b.secondsLeft}});
  // Only while a bonus runs, so a record without one reads as it did before they were kept.
  if (!bonuses.empty()) out["timedBonuses"] = std::move(bonuses);
  return out;
}

// A failure travels outwards: if a group's `InputReels` is an object, the group's reader stores
// `"InputReels" is not a list`, `Objects` clears `ok_` in `top`, and the whole text is refused.
// Kinds and the int range are what is checked, so a negative number passes.
std::optional<DataRopeSystem> RopeSystemFromJson(const std::string& text, std::string* error) {
  auto json = ParseObject(text, error);
  if (!json) return std::nullopt;
  FieldReader top(*json, error);
  DataRopeSystem data;
  top.Objects("InputReelGroups", data.InputReelGroups, [](FieldReader& f, DataInputReelGroup& group) {
    f.Int("Index", group.Index);
    f.Int("ReelMeshIndex", group.ReelMeshIndex);
    f.Int("SlotCount", group.SlotCount);
    f.Objects("InputReels", group.InputReels,
              [](FieldReader& r, DataInputReel& reel) { r.Int("ReelLevel", reel.ReelLevel); });
  });
  top.Objects("OutputRolls", data.OutputRolls, [](FieldReader& f, DataRoll& roll) {
    f.Int("ActiveIndex", roll.ActiveIndex);
    f.Objects("Parts", roll.Parts, [](FieldReader& p, DataRollPart& part) {
      p.Int("RopeType", part.RopeType);
      p.IntList("RopeLevels", part.RopeLevels);
    });
  });
  // Fields read before a failure are already in `data`, so this check keeps a half-filled record
  // from reaching the caller.
  if (!top.ok()) return std::nullopt;
  return data;
}

std::optional<DataKnitSystem> KnitSystemFromJson(const std::string& text, std::string* error) {
  auto json = ParseObject(text, error);
  if (!json) return std::nullopt;
  FieldReader f(*json, error);
  DataKnitSystem data;
  f.Int("ItemIndex", data.ItemIndex);
  f.Int("ItemKnitIndex", data.ItemKnitIndex);
  f.IntList("ReelIndexes", data.ReelIndexes);
  if (!f.ok()) return std::nullopt;
  return data;
}

std::optional<DataAdsSystem> AdsSystemFromJson(const std::string& text, std::string* error) {
  auto json = ParseObject(text, error);
  if (!json) return std::nullopt;
  FieldReader f(*json, error);
  // Starts from the record's own defaults, so a file without `sellRope` yields 2.
  DataAdsSystem data;
  f.Int("popup", data.popup);
  f.IntList("popupOffer", data.popupOffer);
  f.Bool("isTakenPopupOffer", data.isTakenPopupOffer);
  f.Int("takenPopupOfferCounter", data.takenPopupOfferCounter);
  f.IntList("upgrade", data.upgrade);
  f.Int("sellRope", data.sellRope);
  f.Int("sellKnit", data.sellKnit);
  f.Int("addRope", data.addRope);
  f.Objects("timedBonuses", data.timedBonuses, [](FieldReader& b, DataTimedBonus& bonus) {
    b.Int("kind", bonus.kind);
    b.Int("multiplier", bonus.multiplier);
    b.Int("secondsLeft", bonus.secondsLeft);
  });
  if (!f.ok()) return std::nullopt;
  // Runs after the check, so a list of the wrong length is repaired while one of the wrong kind
  // refuses the record. The fill values match the struct's defaults: an empty `upgrade` becomes
  // `[1, 1, 1]`.
  FitLength(data.popupOffer, DataAdsSystem::kPopupKinds, -1);
  FitLength(data.upgrade, DataAdsSystem::kUpgradeKinds, 1);
  return data;
}

}  // namespace lumora
