#include "driver/DriverCommands.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "driver/BonusState.h"
#include "driver/KnitState.h"
#include "driver/RopeState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Time.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "frame/CoinManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "monetisation/AdvertisingManager.h"
#include "persistence/PrefUtility.h"

namespace lumora {
namespace {

using Json = DriverCommands::Json;
using Words = DriverCommands::Words;

Words SplitWords(std::string_view line) {
  Words words;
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

void AddGameState(Json& s, const StateKeys& want) {
  const GameManager* gm = GameManager::Instance;
  const MainLevelManager* levels = MainLevelManager::Instance;
  const CoinManager* wallet = CoinManager::Instance;
  if (want("gameState")) s["gameState"] = gm && gm->GameState == GameManager::eState::GAME ? "GAME" : "MENU";
  if (want("initialized")) s["initialized"] = gm && gm->IsSystemInitialized;
  if (want("mode"))
    s["mode"] = levels && levels->ActiveSystem() == MainLevelManager::eSystem::KNITTING ? "KNITTING" : "ROPE";
  if (want("map")) s["map"] = PrefUtility::ActiveMapIndex();
  if (want("money")) s["money"] = wallet ? wallet->Money : 0.0f;
  if (want("rope")) s["rope"] = wallet ? wallet->Rope : 0.0f;
  if (want("totalRope")) s["totalRope"] = wallet ? wallet->TotalRope : 0.0f;
  if (want("addLevel")) s["addLevel"] = PrefUtility::GetAddLevel();
  if (want("mergeLevel")) s["mergeLevel"] = PrefUtility::GetMergeLevel();
  if (want("incomeLevel")) s["incomeLevel"] = PrefUtility::GetIncomeLevel();
  if (want("sound")) s["sound"] = PrefUtility::GetSoundState();
  if (want("vibration")) s["vibration"] = PrefUtility::GetVibrationState();
  if (want("timeScale")) s["timeScale"] = Time::timeScale();
}

// From the scene's name tables: as many entries as there are named parts shown, however big the world.
void AddUiState(Json& s, Scene& scene, const StateKeys& want) {
  if (want("labels")) {
    Json labels = Json::object();
    std::vector<Text*> texts;
    UIInput::CollectLabels(scene, texts);
    for (Text* t : texts) labels[t->driverName.str()] = t->text;
    s["labels"] = std::move(labels);
  }
  if (want("buttons")) {
    Json buttons = Json::object();
    std::vector<Button*> list;
    UIInput::CollectButtons(scene, list);
    for (Button* b : list)
      if (Shown(*b)) buttons[b->driverName.str()] = b->interactable;
    s["buttons"] = std::move(buttons);
  }
  if (want("touchTargets")) {
    Json targets = Json::array();
    std::vector<PointerHandler*> handlers;
    UIInput::CollectHandlers(scene, handlers);
    for (PointerHandler* h : handlers) targets.push_back(h->driverName.str());
    s["touchTargets"] = std::move(targets);
  }
}

}  // namespace

Json DriverCommands::Ok() {
  return Json{{"ok", true}};
}

Json DriverCommands::Refuse(std::string_view why) {
  return Json{{"ok", false}, {"error", std::string(why)}};
}

GameObject* DriverCommands::FindTarget(Scene& scene, std::string_view name) {
  if (PointerHandler* h = UIInput::FindHandler(scene, name)) return &h->gameObject();
  if (Button* b = UIInput::FindButton(scene, name)) return &b->gameObject();
  return nullptr;
}

Json DriverCommands::Execute(std::string_view line) {
  struct Command {
    std::string_view name;
    Json (DriverCommands::*run)(const Words&);
    std::string_view argument;  // what a missing first argument is called; empty when none is needed
    std::optional<Optional> optional;
  };
  static constexpr Command kCommands[] = {
      {"advance", &DriverCommands::Advance, "seconds", std::nullopt},
      {"state", &DriverCommands::StateAnswer, "", std::nullopt},
      {"press", &DriverCommands::Press, "name", std::nullopt},
      {"down", &DriverCommands::Pointer, "name", std::nullopt},
      {"up", &DriverCommands::Pointer, "name", std::nullopt},
      {"ad", &DriverCommands::Ad, "finished, skipped, failed or unavailable", Optional::AdOutcome},
      {"restart", &DriverCommands::Relaunch, "", Optional::Restart},
      {"kill", &DriverCommands::Relaunch, "", Optional::Kill},
      {"events", &DriverCommands::Listing, "", std::nullopt},
      {"log", &DriverCommands::Listing, "", std::nullopt},
      {"pref", &DriverCommands::Pref, "key", std::nullopt},
      {"file", &DriverCommands::File, "file name", std::nullopt},
      {"quit", &DriverCommands::Quit, "", Optional::Quit},
  };

  if (!Printable(line)) return Refuse("unknown command");
  const Words w = SplitWords(line);
  if (w.empty()) return Refuse("empty command");
  for (const Command& c : kCommands) {
    if (w[0] != c.name) continue;
    if (c.optional)
      if (const std::string_view why = host_.Refusal(*c.optional); !why.empty()) return Refuse(why);
    if (!c.argument.empty() && w.size() < 2) return Refuse("missing argument: " + std::string(c.argument));
    return (this->*c.run)(w);
  }
  if (auto answer = host_.HostCommand(w)) return std::move(*answer);
  return Refuse("unknown command: " + w[0].substr(0, 40));
}

Json DriverCommands::Advance(const Words& w) {
  auto s = ParseFiniteNumber(w[1]);
  if (!s) return Refuse("bad number: " + w[1]);
  if (*s < 0 || *s > host_.MaxAdvanceSeconds())
    return Refuse("seconds out of range (0 to " + std::string(host_.MaxAdvanceText()) + ")");
  Json a = Ok();
  a["time"] = AdvanceBy(*s);
  return a;
}

Json DriverCommands::StateAnswer(const Words& w) {
  StateKeys want;
  if (w.size() > 1) want = StateKeys(Words(w.begin() + 1, w.end()));
  Json s = State(want);
  for (const std::string& key : want.asked())
    if (!s.contains(key)) return Refuse("unknown state key: " + key.substr(0, 40));
  Json a = Ok();
  a["state"] = std::move(s);
  return a;
}

Json DriverCommands::State(const StateKeys& want) {
  Json s = Json::object();
  AddGameState(s, want);
  AddUiState(s, host_.scene(), want);
  if (want("adsRequested")) {
    Json ads = Json::array();
    for (const std::string& p : AdvertisingManager::RequestedPlacements()) ads.push_back(p);
    s["adsRequested"] = std::move(ads);
  }
  if (want.all()) host_.AddHostState(s);
  AddRopeState(s, want);
  AddHudState(s, host_.SoundsPlayed(), host_.PulsesPlayed(), hudMarks_, want);
  AddKnitState(s, want);
  AddBonusState(s, host_.scene(), want);
  if (!want.all()) {
    // A host's own keys are built whole; keep only the ones asked for.
    Json host = Json::object();
    host_.AddHostState(host);
    for (auto& [key, value] : host.items())
      if (want(key)) s[key] = std::move(value);
  }
  return s;
}

std::string_view DriverCommands::PressButton(std::string_view name) {
  Button* button = UIInput::FindButton(host_.scene(), name);
  if (!button) return "unknown";
  if (!Shown(*button)) return "hidden";
  if (!button->interactable) return "not interactable";
  const Vec2 centre = UIRectOf(button->gameObject()).Center();
  UIInput& input = host_.input();
  if (!Reaches(input.HitTest(centre), button->gameObject())) return "covered";
  input.PointerDown(centre);
  input.PointerUp(centre);
  return {};
}

std::string_view DriverCommands::Touch(bool down, std::string_view name, const std::optional<Vec2>& at) {
  GameObject* target = FindTarget(host_.scene(), name);
  if (!target) return "unknown";
  if (!target->activeInHierarchy()) return "hidden";
  const Rect rect = UIRectOf(*target);
  Vec2 point = rect.Center();
  if (at) {
    point = *at;
    if (!rect.Contains(point)) return "position outside the target";
  }
  UIInput& input = host_.input();
  if (!down) {
    if (!input.IsPointerDown()) return "no pointer is down";
    input.PointerUp(point);
    return {};
  }
  if (!Reaches(input.HitTest(point), *target)) return "covered";
  input.PointerDown(point);
  return {};
}

double DriverCommands::AdvanceBy(double seconds) {
  host_.Advance(seconds);
  return host_.Clock();
}

void DriverCommands::ExpectAd(HeadlessAdvertisingWrapper::ScriptedOutcome outcome) {
  host_.SetAdOutcome(outcome);
}

Json DriverCommands::Answer(std::string_view refusal) {
  return refusal.empty() ? Ok() : Refuse(refusal);
}

Json DriverCommands::Press(const Words& w) {
  return Answer(PressButton(w[1]));
}

Json DriverCommands::Pointer(const Words& w) {
  std::optional<Vec2> at;
  if (w.size() >= 4) {
    auto x = ParseFiniteNumber(w[2]);
    auto y = ParseFiniteNumber(w[3]);
    if (!x || !y) return Refuse("bad number: position");
    at = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
  } else if (w.size() == 3) {
    return Refuse("missing argument: y");
  }
  return Answer(Touch(w[0] == "down", w[1], at));
}

Json DriverCommands::Ad(const Words& w) {
  using Outcome = HeadlessAdvertisingWrapper::ScriptedOutcome;
  static constexpr std::pair<std::string_view, Outcome> kOutcomes[] = {{"finished", Outcome::Finished},
                                                                       {"skipped", Outcome::Skipped},
                                                                       {"failed", Outcome::Failed},
                                                                       {"unavailable", Outcome::Unavailable}};
  for (const auto& [name, outcome] : kOutcomes)
    if (w[1] == name) {
      ExpectAd(outcome);
      return Ok();
    }
  return Refuse("unknown advertisement result: " + w[1]);
}

Json DriverCommands::Relaunch(const Words& w) {
  if (w[0] == "restart") {
    host_.Restart();
  } else {
    host_.Kill();
  }
  // A new run records its sounds and pulses from the start again.
  hudMarks_ = {};
  return Ok();
}

Json DriverCommands::Listing(const Words& w) {
  uint64_t from = 0;
  if (w.size() >= 2) {
    auto n = ParseCount(w[1]);
    if (!n) return Refuse("bad number: " + w[1]);
    from = *n;
  }
  Json list = Json::array();
  if (w[0] == "events") {
    for (const auto& e : host_.Analytics().EventsSince(from)) list.push_back(HeadlessAnalytics::ToJson(e));
  } else {
    for (const auto& l : Log::Since(from))
      list.push_back(Json{{"n", l.number}, {"error", l.isError}, {"text", l.text}});
  }
  Json a = Ok();
  a[w[0]] = std::move(list);
  return a;
}

Json DriverCommands::Pref(const Words& w) {
  const std::string& key = w[1];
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

Json DriverCommands::File(const Words& w) {
  const std::string& name = w[1];
  // Only plain names inside the data folder: no separators, no way up.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..")
    return Refuse("bad file name");
  Json a = Ok();
  std::string error;
  auto text = ReadWholeFile(host_.DataFolder() / name, &error);
  if (text) {
    a["text"] = *text;
  } else {
    a["text"] = nullptr;
  }
  return a;
}

Json DriverCommands::Quit(const Words&) {
  quit_ = true;
  return Ok();
}

}  // namespace lumora
