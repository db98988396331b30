#include "driver/Driver.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>
#include <vector>

#include "driver/BonusState.h"
#include "driver/KnitState.h"
#include "driver/RopeState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "frame/CoinManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "monetisation/AdvertisingManager.h"
#include "persistence/PrefUtility.h"
#include "rope/RopeSystemController.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// The longest stretch one advance may cover: a week of game time.
constexpr double kMaxAdvanceSeconds = 7 * 24 * 3600.0;

Json Ok() {
  return Json{{"ok", true}};
}
Json Refuse(std::string_view why) {
  return Json{{"ok", false}, {"error", std::string(why)}};
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string current;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

std::optional<double> ParseNumber(const std::string& text) {
  return ParseFiniteNumber(text);
}

std::optional<uint64_t> ParseCount(const std::string& text) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool Printable(std::string_view line) {
  for (unsigned char c : line)
    if (c < 0x20 && c != '\t' && c != '\r') return false;
  return true;
}

// A finger reaches a target when the topmost thing under the point belongs to it.
bool Reaches(const UIInput::Hit& hit, const GameObject& target) {
  for (const GameObject* o = hit.object; o; o = o->parent())
    if (o == &target) return true;
  return false;
}

bool Shown(const Button& b) {
  if (!b.gameObject().activeInHierarchy() || !b.enabled()) return false;
  const Image* image = b.gameObject().GetComponent<Image>();
  return !image || image->enabled();
}

}  // namespace

Json Driver::Execute(std::string_view line) {
  if (!Printable(line)) return Refuse("unknown command");
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return Refuse("empty command");
  const std::string& cmd = w[0];
  auto needArgs = [&](size_t n) { return w.size() >= n + 1; };

  if (cmd == "advance") {
    if (!needArgs(1)) return Refuse("missing argument: seconds");
    auto s = ParseNumber(w[1]);
    if (!s) return Refuse("bad number: " + w[1]);
    if (*s < 0 || *s > kMaxAdvanceSeconds) return Refuse("seconds out of range (0 to one week)");
    game_.Advance(*s);
    Json a = Ok();
    a["time"] = game_.VirtualSeconds();
    return a;
  }
  if (cmd == "state") {
    Json a = Ok();
    a["state"] = State();
    return a;
  }
  if (cmd == "press") {
    if (!needArgs(1)) return Refuse("missing argument: name");
    return Press(w[1]);
  }
  if (cmd == "down" || cmd == "up") {
    if (!needArgs(1)) return Refuse("missing argument: name");
    return Pointer(cmd == "down", w);
  }
  if (cmd == "ad") {
    if (!needArgs(1)) return Refuse("missing argument: finished, skipped, failed or unavailable");
    using Outcome = HeadlessAdvertisingWrapper::ScriptedOutcome;
    static const std::pair<const char*, Outcome> kOutcomes[] = {{"finished", Outcome::Finished},
                                                                {"skipped", Outcome::Skipped},
                                                                {"failed", Outcome::Failed},
                                                                {"unavailable", Outcome::Unavailable}};
    for (const auto& [name, outcome] : kOutcomes)
      if (w[1] == name) {
        game_.platform().Ads().SetOutcome(outcome);
        return Ok();
      }
    return Refuse("unknown advertisement result: " + w[1]);
  }
  if (cmd == "restart" || cmd == "kill") {
    if (cmd == "restart") {
      game_.Restart();
    } else {
      game_.Kill();
    }
    hudMarks_ = {};
    return Ok();
  }
  if (cmd == "events" || cmd == "log") {
    uint64_t from = 0;
    if (needArgs(1)) {
      auto n = ParseCount(w[1]);
      if (!n) return Refuse("bad number: " + w[1]);
      from = *n;
    }
    Json list = Json::array();
    if (cmd == "events") {
      for (const auto& e : game_.platform().Analytics().EventsSince(from))
        list.push_back(HeadlessAnalytics::ToJson(e));
    } else {
      for (const auto& l : Log::Since(from))
        list.push_back(Json{{"n", l.number}, {"error", l.isError}, {"text", l.text}});
    }
    Json a = Ok();
    a[cmd] = std::move(list);
    return a;
  }
  if (cmd == "pref") {
    if (!needArgs(1)) return Refuse("missing argument: key");
    return Pref(w[1]);
  }
  if (cmd == "file") {
    if (!needArgs(1)) return Refuse("missing argument: file name");
    return File(w[1]);
  }
  if (cmd == "quit") {
    quit_ = true;
    return Ok();
  }
  return Refuse("unknown command: " + cmd.substr(0, 40));
}

Json Driver::State() {
  Json s;
  const GameManager* gm = GameManager::Instance;
  const MainLevelManager* levels = MainLevelManager::Instance;
  const CoinManager* wallet = CoinManager::Instance;
  s["gameState"] = gm && gm->GameState == GameManager::eState::GAME ? "GAME" : "MENU";
  s["initialized"] = gm && gm->IsSystemInitialized;
  s["mode"] = levels && levels->ActiveSystem() == MainLevelManager::eSystem::KNITTING ? "KNITTING" : "ROPE";
  s["map"] = PrefUtility::ActiveMapIndex();
  s["money"] = wallet ? wallet->Money : 0.0f;
  s["rope"] = wallet ? wallet->Rope : 0.0f;
  s["totalRope"] = wallet ? wallet->TotalRope : 0.0f;
  s["addLevel"] = PrefUtility::GetAddLevel();
  s["mergeLevel"] = PrefUtility::GetMergeLevel();
  s["incomeLevel"] = PrefUtility::GetIncomeLevel();
  s["sound"] = PrefUtility::GetSoundState();
  s["vibration"] = PrefUtility::GetVibrationState();
  s["timeScale"] = Time::timeScale();

  Json labels = Json::object();
  std::vector<Text*> texts;
  UIInput::CollectLabels(game_.scene(), texts);
  for (Text* t : texts) labels[t->driverName] = t->text;
  s["labels"] = std::move(labels);

  Json buttons = Json::object();
  std::vector<Button*> list;
  UIInput::CollectButtons(game_.scene(), list);
  for (Button* b : list)
    if (Shown(*b)) buttons[b->driverName] = b->interactable;
  s["buttons"] = std::move(buttons);

  Json targets = Json::array();
  std::vector<PointerHandler*> handlers;
  UIInput::CollectHandlers(game_.scene(), handlers);
  for (PointerHandler* h : handlers) targets.push_back(h->driverName);
  s["touchTargets"] = std::move(targets);

  Json ads = Json::array();
  for (const std::string& p : AdvertisingManager::RequestedPlacements()) ads.push_back(p);
  s["adsRequested"] = std::move(ads);
  AddRopeState(s);
  AddHudState(s, game_.platform(), hudMarks_);
  AddKnitState(s);
  AddBonusState(s, game_.scene());
  return s;
}

Json Driver::Press(std::string_view name) {
  Button* button = UIInput::FindButton(game_.scene(), name);
  if (!button) return Refuse("unknown");
  if (!Shown(*button)) return Refuse("hidden");
  if (!button->interactable) return Refuse("not interactable");
  const Vec2 centre = UIRectOf(button->gameObject()).Center();
  if (!Reaches(game_.input().HitTest(centre), button->gameObject())) return Refuse("covered");
  game_.input().PointerDown(centre);
  game_.input().PointerUp(centre);
  return Ok();
}

Json Driver::Pointer(bool down, const std::vector<std::string>& args) {
  const std::string& name = args[1];
  GameObject* target = nullptr;
  if (PointerHandler* h = UIInput::FindHandler(game_.scene(), name)) target = &h->gameObject();
  if (!target)
    if (Button* b = UIInput::FindButton(game_.scene(), name)) target = &b->gameObject();
  if (!target) return Refuse("unknown");
  if (!target->activeInHierarchy()) return Refuse("hidden");
  const Rect rect = UIRectOf(*target);
  Vec2 point = rect.Center();
  if (args.size() >= 4) {
    auto x = ParseNumber(args[2]);
    auto y = ParseNumber(args[3]);
    if (!x || !y) return Refuse("bad number: position");
    point = {static_cast<float>(*x), static_cast<float>(*y)};
    if (!rect.Contains(point)) return Refuse("position outside the target");
  } else if (args.size() == 3) {
    return Refuse("missing argument: y");
  }
  if (!down) {
    if (!game_.input().IsPointerDown()) return Refuse("no pointer is down");
    game_.input().PointerUp(point);
    return Ok();
  }
  if (!Reaches(game_.input().HitTest(point), *target)) return Refuse("covered");
  game_.input().PointerDown(point);
  return Ok();
}

Json Driver::Pref(std::string_view key) {
  Json a = Ok();
  PreferenceStore* store = Services::Current().prefs;
  if (!store || !store->HasKey(key)) {
    a["value"] = nullptr;
    return a;
  }
  // A key holds one kind; the other kind's read answers the sentinel default.
  const int32_t asInt = store->GetInt(key, INT32_MIN);
  const float asFloat = store->GetFloat(key, NAN);
  if (!std::isnan(asFloat)) {
    a["value"] = asFloat;
  } else {
    a["value"] = asInt;
  }
  return a;
}

Json Driver::File(std::string_view name) {
  // Only plain names inside the data folder: no separators, no way up.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == "." ||
      name == "..")
    return Refuse("bad file name");
  Json a = Ok();
  std::string error;
  auto text = ReadWholeFile(game_.platform().DataFolder() / std::string(name), &error);
  if (text) {
    a["text"] = *text;
  } else {
    a["text"] = nullptr;
  }
  return a;
}

}  // namespace lumora
