#include "platform/web/WebDriver.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "driver/BonusState.h"
#include "driver/HudState.h"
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
#include "platform/web/WebClient.h"
#include "platform/web/WebPlatform.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// The longest stretch one advance may cover in the page: every step runs before the next picture, so a
// long one would freeze the tab.
constexpr double kMaxAdvanceSeconds = 600.0;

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

Json WebDriver::Execute(std::string_view line) {
  if (!Printable(line)) return Refuse("unknown command");
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return Refuse("empty command");
  const std::string& cmd = w[0];
  const bool hasArg = w.size() >= 2;

  if (cmd == "advance") {
    if (!hasArg) return Refuse("missing argument: seconds");
    auto s = ParseNumber(w[1]);
    if (!s) return Refuse("bad number: " + w[1]);
    if (*s < 0 || *s > kMaxAdvanceSeconds)
      return Refuse("seconds out of range (0 to ten minutes in the page)");
    client_.Advance(*s);
    Json a = Ok();
    a["time"] = client_.GameSeconds();
    return a;
  }
  if (cmd == "state") {
    Json a = Ok();
    a["state"] = State();
    return a;
  }
  if (cmd == "press") {
    if (!hasArg) return Refuse("missing argument: name");
    return Press(w[1]);
  }
  if (cmd == "down" || cmd == "up") {
    if (!hasArg) return Refuse("missing argument: name");
    return Pointer(cmd == "down", w);
  }
  if (cmd == "rect") {
    if (!hasArg) return Refuse("missing argument: name");
    return Where(w[1]);
  }
  if (cmd == "events" || cmd == "log") return Listing(cmd, w);
  if (cmd == "pref") {
    if (!hasArg) return Refuse("missing argument: key");
    return Pref(w[1]);
  }
  if (cmd == "file") {
    if (!hasArg) return Refuse("missing argument: file name");
    return File(w[1]);
  }
  if (cmd == "ad") return Refuse("the page shows test advertisements: answer them on the screen");
  if (cmd == "restart" || cmd == "kill" || cmd == "quit") return Refuse("reload the page instead");
  return Refuse("unknown command: " + cmd.substr(0, 40));
}

Json WebDriver::Listing(const std::string& what, const std::vector<std::string>& args) {
  uint64_t from = 0;
  if (args.size() >= 2) {
    auto n = ParseCount(args[1]);
    if (!n) return Refuse("bad number: " + args[1]);
    from = *n;
  }
  Json list = Json::array();
  if (what == "events") {
    for (const auto& e : client_.platform().Analytics().EventsSince(from))
      list.push_back(HeadlessAnalytics::ToJson(e));
  } else {
    for (const auto& l : Log::Since(from))
      list.push_back(Json{{"n", l.number}, {"error", l.isError}, {"text", l.text}});
  }
  Json a = Ok();
  a[what] = std::move(list);
  return a;
}

Json WebDriver::State() {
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
  UIInput::CollectLabels(client_.scene(), texts);
  for (Text* t : texts) labels[t->driverName] = t->text;
  s["labels"] = std::move(labels);

  Json buttons = Json::object();
  std::vector<Button*> list;
  UIInput::CollectButtons(client_.scene(), list);
  for (Button* b : list)
    if (Shown(*b)) buttons[b->driverName] = b->interactable;
  s["buttons"] = std::move(buttons);

  Json targets = Json::array();
  std::vector<PointerHandler*> handlers;
  UIInput::CollectHandlers(client_.scene(), handlers);
  for (PointerHandler* h : handlers) targets.push_back(h->driverName);
  s["touchTargets"] = std::move(targets);

  Json ads = Json::array();
  for (const std::string& p : AdvertisingManager::RequestedPlacements()) ads.push_back(p);
  s["adsRequested"] = std::move(ads);
  s["adOpen"] = client_.platform().Ads().Overlay().IsOpen();
  s["frames"] = client_.Frames();
  AddRopeState(s);
  AddScreenState(s);
  AddKnitState(s);
  AddBonusState(s, client_.scene());
  return s;
}

Json WebDriver::Press(std::string_view name) {
  Button* button = UIInput::FindButton(client_.scene(), name);
  if (!button) return Refuse("unknown");
  if (!Shown(*button)) return Refuse("hidden");
  if (!button->interactable) return Refuse("not interactable");
  const Vec2 centre = UIRectOf(button->gameObject()).Center();
  if (!Reaches(client_.input().HitTest(centre), button->gameObject())) return Refuse("covered");
  client_.input().PointerDown(centre);
  client_.input().PointerUp(centre);
  return Ok();
}

Json WebDriver::Pointer(bool down, const std::vector<std::string>& args) {
  const std::string& name = args[1];
  GameObject* target = nullptr;
  if (PointerHandler* h = UIInput::FindHandler(client_.scene(), name)) target = &h->gameObject();
  if (!target)
    if (Button* b = UIInput::FindButton(client_.scene(), name)) target = &b->gameObject();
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
    if (!client_.input().IsPointerDown()) return Refuse("no pointer is down");
    client_.input().PointerUp(point);
    return Ok();
  }
  if (!Reaches(client_.input().HitTest(point), *target)) return Refuse("covered");
  client_.input().PointerDown(point);
  return Ok();
}

Json WebDriver::Where(std::string_view name) {
  GameObject* target = nullptr;
  if (Button* b = UIInput::FindButton(client_.scene(), name)) target = &b->gameObject();
  if (!target)
    if (PointerHandler* h = UIInput::FindHandler(client_.scene(), name)) target = &h->gameObject();
  if (!target) return Refuse("unknown");
  if (!target->activeInHierarchy()) return Refuse("hidden");
  const Rect rect = UIRectOf(*target);
  const Vec2 topLeft = client_.CanvasToCss({rect.x, rect.y + rect.height});
  const Vec2 bottomRight = client_.CanvasToCss({rect.x + rect.width, rect.y});
  Json a = Ok();
  a["css"] = Json{{"x", topLeft.x},
                  {"y", topLeft.y},
                  {"width", bottomRight.x - topLeft.x},
                  {"height", bottomRight.y - topLeft.y}};
  return a;
}

Json WebDriver::Pref(std::string_view key) {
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

Json WebDriver::File(std::string_view name) {
  // Only plain names inside the data folder: no separators, no way up.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == "." ||
      name == "..")
    return Refuse("bad file name");
  Json a = Ok();
  std::string error;
  auto text = ReadWholeFile(client_.platform().DataFolder() / std::string(name), &error);
  if (text) {
    a["text"] = *text;
  } else {
    a["text"] = nullptr;
  }
  return a;
}

}  // namespace lumora
