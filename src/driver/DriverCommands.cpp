/*
 * Turns one line of text into one JSON answer. Execute splits the line, looks its first word up in
 * a table, asks the host whether an optional command is allowed, checks the number of words and
 * calls the handler; a name outside the table goes to the host. Handlers parse their words and
 * then mostly call typed methods such as PressButton, Touch and AdvanceBy, which work without text
 * as well. State gathers its parts from several readers, filtered by the wanted keys. Two members
 * carry over between calls: form_, which Usage quotes, and hudMarks_, which has to be reset
 * whenever the game is relaunched.
 */
#include "driver/DriverCommands.h"

#include <sys/stat.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "bonus/OfflineEarnings.h"
#include "driver/BonusState.h"
#include "driver/KnitState.h"
#include "driver/LayoutCheck.h"
#include "driver/RopeState.h"
#include "driver/StateReadings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Time.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScreen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "frame/CoinManager.h"
#include "frame/GameManager.h"
#include "frame/MainLevelManager.h"
#include "monetisation/AdvertisingManager.h"
#include "persistence/PrefUtility.h"
#include "platform/headless/PlatformServices.h"

namespace lumora {
namespace {

using Json = DriverCommands::Json;
using Words = DriverCommands::Words;

// Blanks in a row give no empty words, and a line of blanks alone gives an empty list, which
// Execute refuses.
Words SplitWords(std::string_view line) {
  Words words;
  std::string current;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!current.empty()) words.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so clearing it is what makes the next word
      // start empty.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// The whole text must be an unsigned decimal number: "12" gives 12, while "", "-1", "12x" and
// anything beyond 64 bits give no value.
std::optional<uint64_t> ParseCount(const std::string& text) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reading the bytes as unsigned matters: as signed values, the bytes of non-ASCII text would be
// negative and count as control characters. A line feed is refused here even though SplitWords
// would treat it as a blank.
bool Printable(std::string_view line) {
  for (unsigned char c : line)
    if (c < 0x20 && c != '\t' && c != '\r') return false;
  return true;
}

// A finger reaches a target when the topmost thing under the point belongs to it.
bool Reaches(const UIInput::Hit& hit, const GameObject& target) {
  // Walking up the parents lets a hit on a child, such as the text on a button, count for the
  // button. With nothing hit the loop does not run and the answer is false.
  for (const GameObject* o = hit.object; o; o = o->parent())
    if (o == &target) return true;
  return false;
}

bool Shown(const Button& b) {
  return LayoutCheck::IsShown(b);
}

Json RectJson(const Rect& r) {
  return Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

void AddGameState(Json& s, const StateKeys& want) {
  const GameManager* gm = GameManager::Instance;
  const GameReading g = ReadGame();
  if (want("gameState")) s["gameState"] = g.inGame ? "GAME" : "MENU";
  if (want("initialized")) s["initialized"] = gm && gm->IsSystemInitialized;
  if (want("mode")) s["mode"] = g.knitting ? "KNITTING" : "ROPE";
  if (want("map")) s["map"] = g.map;
  if (want("money")) s["money"] = g.money;
  if (want("rope")) s["rope"] = g.rope;
  if (want("totalRope")) s["totalRope"] = g.totalRope;
  if (want("addLevel")) s["addLevel"] = g.addLevel;
  if (want("mergeLevel")) s["mergeLevel"] = g.mergeLevel;
  if (want("incomeLevel")) s["incomeLevel"] = g.incomeLevel;
  if (want("sound")) s["sound"] = PrefUtility::GetSoundState();
  if (want("vibration")) s["vibration"] = PrefUtility::GetVibrationState();
  if (want("timeScale")) s["timeScale"] = g.timeScale;
  if (want("offline")) {
    // Null says that nothing is pending. The key has to be written either way, or StateAnswer
    // would call it unknown.
    if (const auto pending = OfflineEarnings::Pending()) {
      s["offline"] = *pending;
    } else {
      s["offline"] = nullptr;
    }
  }
}

// From the scene's name tables: as many entries as there are named parts shown, however big the world.
void AddUiState(Json& s, Scene& scene, const StateKeys& want) {
  if (want("labels")) {
    Json labels = Json::object();
    std::vector<Text*> texts;
    UIInput::CollectLabels(scene, texts);
    // Labels with the same driver name share one key, so the last one collected wins; the buttons
    // below behave the same way.
    for (Text* t : texts) labels[t->driverName.str()] = t->text;
    s["labels"] = std::move(labels);
  }
  if (want("buttons")) {
    Json buttons = Json::object();
    std::vector<const Button*> shown;
    ReadShownButtons(scene, shown);
    for (const Button* b : shown) buttons[b->driverName.str()] = b->interactable;
    s["buttons"] = std::move(buttons);
  }
  if (want("touchTargets")) {
    // A list rather than an object, so targets that share a name each keep an entry.
    Json targets = Json::array();
    std::vector<PointerHandler*> handlers;
    UIInput::CollectHandlers(scene, handlers);
    for (PointerHandler* h : handlers) targets.push_back(h->driverName.str());
    s["touchTargets"] = std::move(targets);
  }
}

}  // namespace

// The list is emptied first, so a caller may reuse its vector. The filter is the test PressButton
// applies, so a button left out here would be refused there as "hidden". Buttons that are shown
// but not interactable stay in.
void ReadShownButtons(Scene& scene, std::vector<const Button*>& out) {
  out.clear();
  std::vector<Button*> all;
  UIInput::CollectButtons(scene, all);
  for (const Button* b : all)
    if (Shown(*b)) out.push_back(b);
}

// A missing manager does not stop the reading: its flags become false and its amounts 0. The map
// and the three levels come from the preferences and need no manager.
GameReading ReadGame() {
  const GameManager* gm = GameManager::Instance;
  const MainLevelManager* levels = MainLevelManager::Instance;
  const CoinManager* wallet = CoinManager::Instance;
  GameReading g;
  g.inGame = gm && gm->GameState == GameManager::eState::GAME;
  g.knitting = levels && levels->ActiveSystem() == MainLevelManager::eSystem::KNITTING;
  g.map = PrefUtility::ActiveMapIndex();
  g.money = wallet ? wallet->Money : 0.0f;
  g.rope = wallet ? wallet->Rope : 0.0f;
  g.totalRope = wallet ? wallet->TotalRope : 0.0f;
  g.addLevel = PrefUtility::GetAddLevel();
  g.mergeLevel = PrefUtility::GetMergeLevel();
  g.incomeLevel = PrefUtility::GetIncomeLevel();
  g.timeScale = Time::timeScale();
  return g;
}

Json DriverCommands::Ok() {
  return Json{{"ok", true}};
}

Json DriverCommands::Refuse(std::string_view why) {
  return Json{{"ok", false}, {"error", std::string(why)}};
}

// Pointer handlers are searched before buttons, so a name known to both leads to the handler's
// object.
GameObject* DriverCommands::FindTarget(Scene& scene, std::string_view name) {
  if (PointerHandler* h = UIInput::FindHandler(scene, name)) return &h->gameObject();
  if (Button* b = UIInput::FindButton(scene, name)) return &b->gameObject();
  return nullptr;
}

Json DriverCommands::Execute(std::string_view line) {
  // Every command with the words it takes: a line with fewer or more is refused with the command's form,
  // never half-obeyed ("advance 1 2 3" is not "advance 1").
  struct Command {
    std::string_view name;
    Json (DriverCommands::*run)(const Words&);
    std::string_view form;
    std::string_view argument;  // what a missing first argument is called; empty when none is needed
    // Counts the words after the command's name: "down" allows 3, for the name, X and Y.
    size_t maxArguments;
    // When set, the host is asked whether it offers this command before anything else is checked.
    std::optional<Optional> optional;
  };
  // `state` takes any words: the keys to report are its arguments.
  static constexpr size_t kAnyCount = SIZE_MAX;
  // Some handlers serve two names and tell them apart by the first word: down and up, restart and
  // kill, events and log. A name changed here must be changed in its handler too.
  static constexpr Command kCommands[] = {
      {"advance", &DriverCommands::Advance, "advance SECONDS", "seconds", 1, std::nullopt},
      {"state", &DriverCommands::StateAnswer, "state", "", kAnyCount, std::nullopt},
      {"press", &DriverCommands::Press, "press NAME", "name", 1, std::nullopt},
      {"down", &DriverCommands::Pointer, "down NAME [X Y]", "name", 3, std::nullopt},
      {"up", &DriverCommands::Pointer, "up NAME [X Y]", "name", 3, std::nullopt},
      {"ad", &DriverCommands::Ad, "ad finished|skipped|failed|unavailable",
       "finished, skipped, failed or unavailable", 1, Optional::AdOutcome},
      {"restart", &DriverCommands::Relaunch, "restart [AWAY]", "", 1, Optional::Restart},
      {"kill", &DriverCommands::Relaunch, "kill [AWAY]", "", 1, Optional::Kill},
      {"events", &DriverCommands::Listing, "events [FROM]", "", 1, std::nullopt},
      {"log", &DriverCommands::Listing, "log [FROM]", "", 1, std::nullopt},
      {"pref", &DriverCommands::Pref, "pref KEY", "key", 1, std::nullopt},
      {"file", &DriverCommands::File, "file NAME", "file name", 1, std::nullopt},
      {"quit", &DriverCommands::Quit, "quit", "", 0, Optional::Quit},
      {"rect", &DriverCommands::RectAnswer, "rect NAME", "name", 1, std::nullopt},
      {"layout", &DriverCommands::Layout, "layout", "", 0, std::nullopt},
      {"screen", &DriverCommands::Screen, "screen WIDTH HEIGHT [TOP RIGHT BOTTOM LEFT]", "width", 6,
       Optional::Screen},
  };

  // Refused before splitting and without quoting the line, so its control characters are not sent
  // back in the answer.
  if (!Printable(line)) return Refuse("unknown command");
  const Words w = SplitWords(line);
  if (w.empty()) return Refuse("empty command");
  for (const Command& c : kCommands) {
    if (w[0] != c.name) continue;
    // The host's refusal comes before the word checks, so a command it does not offer is refused
    // for that reason even when its arguments are wrong as well.
    if (c.optional)
      if (const std::string_view why = host_.Refusal(*c.optional); !why.empty()) return Refuse(why);
    // Set before the first possible call of Usage, here or in the handler, since Usage quotes the
    // form of the current command.
    form_ = c.form;
    const size_t arguments = w.size() - 1;
    // This check is what lets a handler with a named argument read w[1] without looking. Later
    // arguments are the handler's own concern, such as the missing Y in Pointer.
    if (!c.argument.empty() && arguments < 1) return Usage("missing argument: " + std::string(c.argument));
    // The first surplus word is quoted: "advance 1 2" has two arguments where one is allowed, so
    // w[2], "2", is named. No count can exceed kAnyCount, so the sum in the index does not wrap
    // for `state`.
    if (arguments > c.maxArguments) return Usage("extra argument: " + w[c.maxArguments + 1].substr(0, 40));
    return (this->*c.run)(w);
  }
  // Reached only by names outside the table, so a host can add commands but not replace these.
  if (auto answer = host_.HostCommand(w)) return std::move(*answer);
  return Refuse("unknown command: " + w[0].substr(0, 40));
}

Json DriverCommands::Usage(std::string_view why) const {
  return Refuse(std::string(why) + " (usage: " + std::string(form_) + ")");
}

Json DriverCommands::Advance(const Words& w) {
  auto s = ParseFiniteNumber(w[1]);
  if (!s) return Usage("bad number: " + w[1].substr(0, 40));
  // Both ends are allowed, so "advance 0" is accepted.
  if (*s < 0 || *s > host_.MaxAdvanceSeconds())
    return Refuse("seconds out of range (0 to " + std::string(host_.MaxAdvanceText()) + ")");
  Json a = Ok();
  // The time answered is the host's clock after the step, not the seconds asked for.
  a["time"] = AdvanceBy(*s);
  return a;
}

Json DriverCommands::StateAnswer(const Words& w) {
  StateKeys want;
  if (w.size() > 1) want = StateKeys(Words(w.begin() + 1, w.end()));
  Json s = State(want);
  // Keys are checked against the finished state instead of a fixed list, so a new key is accepted
  // as soon as some part writes it. In return, each part must write a wanted key even when it has
  // no value, as null or 0. One unknown key refuses the whole request.
  for (const std::string& key : want.asked())
    if (!s.contains(key)) return Refuse("unknown state key: " + key.substr(0, 40));
  Json a = Ok();
  a["state"] = std::move(s);
  return a;
}

Json DriverCommands::State(const StateKeys& want) {
  // The JSON type keeps keys in the order they are inserted, so the order of the calls below is
  // the order of the parts in the answer.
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

// Answers an empty text on success and otherwise the reason. The reasons are literals, so the
// returned view stays valid after the call. The order of the checks decides which reason is given:
// a hidden button that is also not interactable reads as "hidden".
std::string_view DriverCommands::PressButton(std::string_view name) {
  Button* button = UIInput::FindButton(host_.scene(), name);
  if (!button) return "unknown";
  if (!Shown(*button)) return "hidden";
  if (!button->interactable) return "not interactable";
  const Vec2 centre = UIRectOf(button->gameObject()).Center();
  UIInput& input = host_.input();
  // The point is tested as a finger would meet it, so a popup lying over the button's centre makes
  // the press "covered".
  if (!Reaches(input.HitTest(centre), button->gameObject())) return "covered";
  // Both halves go through the game's input at one point, instead of calling the button's
  // listeners directly.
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
    // A position is refused when it misses the named target, so the name and the point cannot
    // disagree.
    if (!rect.Contains(point)) return "position outside the target";
  }
  UIInput& input = host_.input();
  // A release is not tested for cover, so a finger can be lifted over a target that something has
  // covered since the press. The target must still exist and be active, and a pointer must be
  // down.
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

// Turns the reasons of PressButton and Touch into an answer: empty text means done.
Json DriverCommands::Answer(std::string_view refusal) {
  return refusal.empty() ? Ok() : Refuse(refusal);
}

Json DriverCommands::Press(const Words& w) {
  return Answer(PressButton(w[1]));
}

Json DriverCommands::Pointer(const Words& w) {
  std::optional<Vec2> at;
  // The command itself is the first word, so four words mean a name with X and Y, three mean that
  // Y is missing, and two leave the point unset, which makes Touch use the target's centre.
  // Execute has already refused more than four.
  if (w.size() >= 4) {
    auto x = ParseFiniteNumber(w[2]);
    auto y = ParseFiniteNumber(w[3]);
    if (!x || !y) return Usage("bad number: position");
    at = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
  } else if (w.size() == 3) {
    return Usage("missing argument: y");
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
  return Usage("unknown advertisement result: " + w[1].substr(0, 40));
}

Json DriverCommands::Relaunch(const Words& w) {
  // The seconds the player stays away: the wall clock moves on by that much (back, when negative).
  static constexpr double kMaxAwaySeconds = 365 * 24 * 3600.0;
  double away = 0.0;
  if (w.size() >= 2) {
    const auto s = ParseFiniteNumber(w[1]);
    if (!s) return Usage("bad number: " + w[1].substr(0, 40));
    // The limit is 31,536,000 seconds either way, both ends included.
    if (std::fabs(*s) > kMaxAwaySeconds) return Refuse("away seconds out of range (-1 year to 1 year)");
    away = *s;
  }
  // The table sends only "restart" and "kill" here, so whatever is not the first is the second.
  if (w[0] == "restart") {
    host_.Restart(away);
  } else {
    host_.Kill(away);
  }
  // A new run records its sounds and pulses from the start again.
  hudMarks_ = {};
  return Ok();
}

Json DriverCommands::Listing(const Words& w) {
  uint64_t from = 0;
  if (w.size() >= 2) {
    // A whole number is needed, so "1.5" and "-1" are refused; without the word the listing starts
    // from 0.
    auto n = ParseCount(w[1]);
    if (!n) return Usage("bad number: " + w[1].substr(0, 40));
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
  // The list is answered under the command's own word, "events" or "log".
  a[w[0]] = std::move(list);
  return a;
}

Json DriverCommands::Pref(const Words& w) {
  const std::string& key = w[1];
  Json a = Ok();
  PreferenceStore* store = Services::Current().prefs;
  // A missing store and a missing key give the same answer: ok, with a null value.
  if (!store || !store->HasKey(key)) {
    a["value"] = nullptr;
    return a;
  }
  // A key holds one kind; the other kind's read answers the sentinel default.
  const int32_t asInt = store->GetInt(key, INT32_MIN);
  const float asFloat = store->GetFloat(key, NAN);
  // NaN does not equal itself, so it has to be found with isnan and not by comparison. For a
  // stored integer 5 the float read gives NaN and 5 is answered; since the float read alone
  // decides, a stored INT32_MIN is still reported as an integer.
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
  // Null stays the text for a file that is absent or may not be shown; only a bad name is refused
  // outright.
  a["text"] = nullptr;
  const std::filesystem::path path = host_.DataFolder() / name;
  // A link is never followed and a file with a second name may be any file on the machine: only a
  // regular file that lives in the folder alone is shown.
  struct stat info {};
  // lstat describes a link itself, where stat would describe the file it leads to, so a link fails
  // the regular-file test.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return a;
  std::string error;
  auto text = ReadWholeFile(path, &error);
  if (!text) return a;
  if (name == PlatformServices::kSettingsFile) {
    // The deployment's secret is never shown; a file that does not parse is not shown at all.
    Json settings = Json::parse(*text, nullptr, false);
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an object; the text then stays null.
    if (!settings.is_object()) return a;
    if (settings.contains("gameSecret")) settings["gameSecret"] = "(hidden)";
    // The settings are written out again from the parsed object, so spacing can differ from the
    // file on disk.
    a["text"] = settings.dump();
    return a;
  }
  a["text"] = std::move(*text);
  return a;
}

Json DriverCommands::Quit(const Words&) {
  quit_ = true;
  return Ok();
}

Json DriverCommands::RectAnswer(const Words& w) {
  Scene& scene = host_.scene();
  const std::optional<Rect> rect = LayoutCheck::ShownRect(scene, w[1]);
  // The second lookup only chooses the reason: "hidden" when a handler or button of that name is
  // still found, "unknown" otherwise.
  if (!rect) return Refuse(FindTarget(scene, w[1]) ? "hidden" : "unknown");
  Json a = Ok();
  a.update(LayoutCheck::RectAnswer(*rect));
  host_.AddRectAnswer(a, *rect);
  return a;
}

Json DriverCommands::Layout(const Words&) {
  Json a = Ok();
  a["layout"] = LayoutCheck::ToJson(LayoutCheck::Check(host_.scene()));
  return a;
}

// screen WIDTH HEIGHT [TOP RIGHT BOTTOM LEFT]: the pixels of the screen the game is shown on, and the
// insets its notch and home indicator take.
Json DriverCommands::Screen(const Words& w) {
  constexpr double kLargest = 16384.0;
  // The table caps the arguments at six but cannot rule out the counts between, so three, four or
  // five numbers, or one, are refused here.
  if (w.size() != 3 && w.size() != 7) return Usage("two or six numbers");
  double v[6] = {0, 0, 0, 0, 0, 0};
  // All the numbers are checked before the screen is set, so a bad one leaves the current screen
  // as it was.
  for (size_t i = 1; i < w.size(); ++i) {
    auto n = ParseFiniteNumber(w[i]);
    if (!n) return Usage("bad number: " + w[i].substr(0, 40));
    // Here i counts from 1, so the first two numbers, width and height, must be at least 1, while
    // an inset may be 0.
    if (*n < 0 || *n > kLargest || (i <= 2 && *n < 1)) return Usage("out of range: " + w[i].substr(0, 40));
    v[i - 1] = *n;
  }
  // The insets keep the order in which they are typed: in "screen 1000 2000 90 0 60 0", v[2] is
  // the top's 90 and v[4] the bottom's 60.
  const EdgeInsets insets{static_cast<float>(v[2]), static_cast<float>(v[3]), static_cast<float>(v[4]),
                          static_cast<float>(v[5])};
  CanvasScreen::Set(ScreenShape::Fit({static_cast<float>(v[0]), static_cast<float>(v[1])}, insets));
  const ScreenShape& shape = CanvasScreen::Current();
  Json a = Ok();
  // Read after the new shape is set, so the answer describes the screen just asked for.
  a["canvas"] = RectJson(Canvas::CanvasRect());
  a["safe"] = RectJson(shape.safe);
  a["pixelsPerUnit"] = shape.pixelsPerUnit;
  return a;
}

}  // namespace lumora
