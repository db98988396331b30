/*
 * Builds the snapshot a bot decides on, by two routes that fill the same fields: FromState parses
 * the driver's JSON answer, and Read takes the values straight from the running game. On both
 * routes label text ends in TakeLabel, so money and percentages are parsed by the same code.
 * Absent or mistyped JSON values fall back to defaults instead of failing, which lets a partial
 * answer still give a usable view.
 */
#include "sim/GameView.h"

#include <algorithm>
#include <charconv>

#include "content/RopeMaterials.h"
#include "driver/StateReadings.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/UIInput.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

template <typename T>
T Get(const Json& object, const char* key, T fallback) {
  // A missing key, a null and a value of the wrong type all end in the fallback. Numbers convert
  // among themselves, though: 2.7 read as an int gives 2.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  try {
    return it->get<T>();
  } catch (const Json::exception&) {
    return fallback;
  }
}

std::optional<std::string> Label(const Json& labels, const char* name) {
  auto it = labels.find(name);
  if (it == labels.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<double> Number(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be consumed, so "12x" gives nothing rather than 12, and so does an empty
  // text.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

constexpr const char* kIncomeLabel = "InputReelGroup.TxtPerSec";
constexpr const char* kNewMapLabel = "MenuGame.TxtNewMapFill";

// The two labels a bot reads: the income per second and the next map's progress.
void TakeLabel(GameView& v, std::string_view name, std::string_view text) {
  // The percent sign stands in front: "%45" gives 45, while "45%" clears the value. Each call
  // overwrites the field, so when a label name comes twice the later text wins, even if it can't
  // be parsed.
  if (name == kIncomeLabel) v.incomePerSecond = ParseMoneyText(text);
  if (name == kNewMapLabel)
    v.newMapFill = !text.empty() && text.front() == '%' ? Number(text.substr(1)) : std::nullopt;
}

}  // namespace

// Peels the text from the outside in. "/s" has to go before the suffix test, since the scale
// letter is the last character only after that: "$3m/s" becomes "3m", then 3 times 1e6, or
// 3000000. A bare "$" or "$k" leaves no digits and gives nothing, and so does an upper-case "K",
// which stays in the text and stops the number parse.
std::optional<double> ParseMoneyText(std::string_view text) {
  if (text.empty() || text.front() != '$') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() >= 2 && text.substr(text.size() - 2) == "/s") text.remove_suffix(2);
  double scale = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k':
        scale = 1e3;
        break;
      case 'm':
        scale = 1e6;
        break;
      case 'b':
        scale = 1e9;
        break;
      default:
        break;
    }
    // A scale other than 1 also tells that a letter was matched and must be cut off.
    if (scale != 1) text.remove_suffix(1);
  }
  auto v = Number(text);
  if (!v) return std::nullopt;
  return *v * scale;
}

GameView GameView::FromState(const Json& s) {
  GameView v;
  v.inGame = Get<std::string>(s, "gameState", "") == "GAME";
  v.knitting = Get<std::string>(s, "mode", "") == "KNITTING";
  v.map = Get(s, "map", 0);
  v.money = Get(s, "money", 0.0f);
  v.rope = Get(s, "rope", 0.0f);
  v.totalRope = Get(s, "totalRope", 0.0f);
  v.addLevel = Get(s, "addLevel", 0);
  v.mergeLevel = Get(s, "mergeLevel", 0);
  v.incomeLevel = Get(s, "incomeLevel", 0);
  v.timeScale = Get(s, "timeScale", 1.0f);
  v.reels = Get(s, "reels", std::vector<int>{});
  v.slots = Get(s, "slots", 0);
  v.isMerging = Get(s, "isMerging", false);
  v.rolls = Get(s, "rolls", 0);
  v.rollsValue = Get(s, "rollsValue", 0.0f);

  // Stops at the shorter of the two lists. An entry without a status reads NONE, but a slot with
  // no entry keeps the empty status of a default Upgrade.
  if (auto it = s.find("upgrades"); it != s.end() && it->is_array())
    for (size_t i = 0; i < v.upgrades.size() && i < it->size(); ++i) {
      const Json& u = (*it)[i];
      v.upgrades[i] =
          Upgrade{Get<std::string>(u, "status", "NONE"), Get(u, "price", 0.0f), Get(u, "adBadge", false)};
    }
  if (auto it = s.find("knit"); it != s.end() && it->is_object()) {
    const Json& k = *it;
    v.knit = Knit{Get(k, "knitted", 0),        Get(k, "size", 50),        Get(k, "fill", 0.0f),
                  Get(k, "isKnitting", false), Get(k, "sellPrice", 0.0f), Get(k, "ropeFinished", false)};
  }
  if (auto it = s.find("popup"); it != s.end() && it->is_object()) {
    v.popupOpen = true;
    v.popupType = Get<std::string>(*it, "type", "");
    v.popupTemplate = Get<std::string>(*it, "template", "");
  }
  if (auto it = s.find("gift"); it != s.end() && it->is_object())
    v.giftState = Get<std::string>(*it, "state", "");
  if (auto it = s.find("sell5x"); it != s.end() && it->is_object()) v.sell5xShown = Get(*it, "shown", false);
  // A value that isn't a boolean still counts as a shown button, just not a pressable one.
  if (auto it = s.find("buttons"); it != s.end() && it->is_object())
    for (const auto& [name, interactable] : it->items())
      v.buttons.emplace(name, interactable.is_boolean() && interactable.get<bool>());
  if (auto it = s.find("labels"); it != s.end() && it->is_object())
    for (const char* name : {kIncomeLabel, kNewMapLabel})
      if (auto text = Label(*it, name)) TakeLabel(v, name, *text);
  return v;
}

GameView GameView::Read(Scene& scene) {
  GameView v;
  const GameReading g = ReadGame();
  v.inGame = g.inGame;
  v.knitting = g.knitting;
  v.map = g.map;
  v.money = g.money;
  v.rope = g.rope;
  v.totalRope = g.totalRope;
  v.addLevel = g.addLevel;
  v.mergeLevel = g.mergeLevel;
  v.incomeLevel = g.incomeLevel;
  v.timeScale = g.timeScale;

  // The reading is local, so its reel list can be moved out instead of copied.
  RopeReading rope;
  ReadRope(rope);
  v.reels = std::move(rope.reels);
  v.slots = rope.slots;
  v.isMerging = rope.isMerging;
  v.rolls = rope.rolls;
  v.rollsValue = rope.rollsValue;

  std::vector<UpgradeReading> upgrades;
  ReadUpgrades(upgrades);
  for (size_t i = 0; i < v.upgrades.size() && i < upgrades.size(); ++i)
    v.upgrades[i] = Upgrade{std::string(upgrades[i].status), upgrades[i].price, upgrades[i].adBadge};
  const KnitReading k = ReadKnit();
  v.knit = Knit{k.knitted, k.size, k.fill, k.isKnitting, k.sellPrice, k.ropeFinished};
  // With no popup open, the type and template stay empty, as they do in FromState when the key is
  // missing.
  if (const PopupReading popup = ReadPopup(); popup.popup) {
    v.popupOpen = true;
    v.popupType = popup.type;
    v.popupTemplate = popup.popup->name();
  }
  v.giftState = ReadGiftState(scene);
  v.sell5xShown = ReadSell5xShown();

  std::vector<const Button*> buttons;
  ReadShownButtons(scene, buttons);
  // As in the state text, a name shown twice answers for the last one.
  for (const Button* b : buttons) v.buttons[b->driverName.str()] = b->interactable;
  std::vector<Text*> labels;
  UIInput::CollectLabels(scene, labels);
  // Every collected label is offered; TakeLabel ignores names other than its two.
  for (const Text* t : labels) TakeLabel(v, t->driverName.str(), t->text);
  return v;
}

// Keep this list in step with FromState: a key that is missing from the answer raises no error
// there, its field just takes the default.
const StateKeys& GameView::Keys() {
  static const StateKeys keys({"gameState", "mode",       "map",         "money",     "rope",  "totalRope",
                               "addLevel",  "mergeLevel", "incomeLevel", "timeScale", "reels", "slots",
                               "isMerging", "rolls",      "rollsValue",  "upgrades",  "knit",  "popup",
                               "gift",      "sell5x",     "buttons",     "labels"});
  return keys;
}

int GameView::MaxReelLevel() const {
  // Starting at -1 keeps "no ordinary reel" apart from level 0: an empty ring or one with just the
  // bonus rope gives -1, while {0, 3} gives 3.
  int best = -1;
  for (int level : reels)
    if (level < OrdinaryLevels()) best = std::max(best, level);
  return best;
}

int GameView::OrdinaryLevels() {
  // The count follows the rope material table, so adding a level there moves the border between
  // ordinary and bonus ropes everywhere this is used.
  return static_cast<int>(RopeMaterials::Levels().size());
}

}  // namespace lumora
