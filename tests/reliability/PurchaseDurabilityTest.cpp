// Every purchase and reward is one durable step: what it bought is stored with its price (money, or an
// advertisement watched), and whatever animates afterwards only shows it. Each kind is played on a fresh
// folder, the game ends right after the press (killed, or left as a player leaves it), and the next start
// must show what the same press shows once its animation is over.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bonus/BonusManager.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "frame/MainLevelManager.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveRecords.h"
#include "reliability/StateChecks.h"
#include "rope/RopeSystemController.h"
#include "support/GameFixture.h"
#include "upgrades/UpgradeManager.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

class Purchases : public test::GameFixture {
 public:
  RopeSystemController& Map() { return *MainLevelManager::Instance->ActiveRopeSystem; }
  UpgradeManager& Upgrades() { return *UpgradeManager::Instance; }
  BonusManager& Bonus() { return *BonusManager::Instance; }
  void Reels(const std::vector<int>& levels) {
    for (int level : levels) Map().AddNewInputReel(level);
  }
  // Payments and winding would make the looks before and after differ by the seconds between them.
  void StopRotor() { Map().IsEnabled = false; }
  void Press(const std::string& name) { ASSERT_EQ(Run("press " + name)["ok"], true) << name; }
  // Plays until `key` of the state holds something, at most `seconds`.
  bool Until(const std::function<bool(const Json&)>& holds, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      if (holds(State())) return true;
      game().Frame();
    }
    return holds(State());
  }
  void ToKnitting() { MainLevelManager::Instance->ToKnittingSystem(); }
  // Knits the scarf on the needles full.
  void KnitFull() {
    ToKnitting();
    Run("advance 0.1");
    Run("down MenuKnitting.Touch");
    ASSERT_TRUE(Until([](const Json& s) { return s["knit"]["fill"].get<double>() > 0.999; }, 10));
    Run("up MenuKnitting.Touch");
  }
  void WindRolls() {
    Reels({0, 1});
    for (int i = 0; i < 12; ++i) {
      Map().OnTouchDown({0, 0});
      game().Advance(0.25);
    }
    StopRotor();
    ASSERT_GT(State()["rolls"].get<int>(), 0);
    // Rolls wound since the map's last save are not kept by a kill, by design: they are stored before the
    // press, so that what the sale pays is all that a kill can catch half done.
    Map().Save();
  }
  void WaitForPopup() {
    ASSERT_TRUE(Until([](const Json& s) { return !s["popup"].is_null(); }, 3))
        << State().dump().substr(0, 3000);
  }
  // A reel on the rotor, and the first offer open.
  void ReelAndOffer() {
    Reels({0});
    WaitForPopup();
  }
  void Claim() { Press("popup.OnClick_Claim"); }

  void TestBody() override {}
  using test::GameFixture::Boot;
  using test::GameFixture::folder_;
  using test::GameFixture::game;
  using test::GameFixture::ReadDataFile;
  using test::GameFixture::Run;
  using test::GameFixture::State;
  using test::GameFixture::WriteDataFile;
};

struct Case {
  const char* name;
  const char* remoteConfig;
  std::vector<std::pair<std::string_view, float>> prefs;
  std::function<void(Purchases&)> setUp;
  std::function<void(Purchases&)> press;
  // Paid by an advertisement: the price is paid when its reward arrives, the frame after the press.
  bool rewarded;
};

constexpr const char* kOffers = R"({"PopUpTimeFirst": 1, "PopupOrder": ")";

std::string OfferConfig(int kind) {
  std::string order = std::to_string(kind);
  for (int k = 0; k < 6; ++k)
    if (k != kind) order += "," + std::to_string(k);
  return std::string(kOffers) + order + "\"}";
}

const std::vector<Case>& Cases() {
  static const std::string offerConfigs[6] = {OfferConfig(0), OfferConfig(1), OfferConfig(2),
                                              OfferConfig(3), OfferConfig(4), OfferConfig(5)};
  using P = Purchases;
  static const std::vector<Case> cases = {
      {"add a reel", "", {}, [](P& p) { p.Reels({0}); }, [](P& p) { p.Upgrades().OnAdd(false, 1); }, false},
      {"add three reels for an advertisement",
       "",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Upgrades().OnAdd(true, 3); },
       true},
      {"merge",
       "",
       {},
       [](P& p) {
         p.Reels({0, 0, 1});
       },
       [](P& p) { p.Upgrades().OnMerge(false, 1); },
       false},
      {"merge twice for an advertisement",
       "",
       {},
       [](P& p) {
         p.Reels({0, 0, 0, 0});
       },
       [](P& p) { p.Upgrades().OnMerge(true, 2); },
       true},
      {"income",
       "",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Upgrades().OnIncomeUpgrade(false, 1); },
       false},
      {"income three times for an advertisement",
       "",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Upgrades().OnIncomeUpgrade(true, 3); },
       true},
      {"next map", "", {}, [](P& p) { p.Reels({0}); }, [](P& p) { p.Upgrades().OnNextMap(); }, false},
      {"previous map",
       "",
       {{PrefUtility::PREF_CURRENT_ROPE_SYSTEM, 1}, {PrefUtility::PREF_MAP_UPGRADE_LEVEL, 1}},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Upgrades().OnPreviousMap(); },
       false},
      {"two extra reels after a merge",
       "",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Upgrades().AddExtraRopeOffer(nullptr, 2, 2); },
       true},
      {"a reel from the owned ropes",
       "",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Upgrades().AddRopeFromMyRopes(1, 1); },
       false},
      {"gift: a reel skin",
       "",
       {{PrefUtility::PREF_GIFT_TIMER, 0}},
       [](P& p) {
         p.Reels({0});
         p.Run("advance 0.6");
       },
       [](P& p) { p.Press("UIGiftButton.OnTapButton"); },
       false},
      {"gift: a reel skin on an empty rotor",
       "",
       {{PrefUtility::PREF_GIFT_TIMER, 0}},
       [](P& p) { p.Run("advance 0.6"); },
       [](P& p) { p.Press("UIGiftButton.OnTapButton"); },
       false},
      {"gift: money",
       "",
       {{PrefUtility::PREF_GIFT_TIMER, 0}, {PrefUtility::PREF_GIFT, 3}},
       [](P& p) { p.Run("advance 0.6"); },
       [](P& p) { p.Press("UIGiftButton.OnTapButton"); },
       false},
      {"auto-click bonus", "", {}, [](P& p) { p.Reels({0}); }, [](P& p) { p.Bonus().OnAutoClick(); }, true},
      {"x-money bonus", "", {}, [](P& p) { p.Reels({0}); }, [](P& p) { p.Bonus().OnXMoney(); }, true},
      {"x-speed bonus", "", {}, [](P& p) { p.Reels({0}); }, [](P& p) { p.Bonus().OnSpeedUp(); }, true},
      {"special-rope bonus",
       "",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Bonus().OnAddSpecialRope(); },
       true},
      {"two more slots",
       R"({"IsSlotAddEnabled": true, "MinSlotCount": 6})",
       {},
       [](P& p) { p.Reels({0}); },
       [](P& p) { p.Bonus().OnScaleSlot(); },
       true},
      {"auto-click offer",
       offerConfigs[0].c_str(),
       {},
       [](P& p) { p.ReelAndOffer(); },
       [](P& p) { p.Claim(); },
       true},
      {"x-money offer",
       offerConfigs[1].c_str(),
       {},
       [](P& p) { p.ReelAndOffer(); },
       [](P& p) { p.Claim(); },
       true},
      {"x-speed offer",
       offerConfigs[2].c_str(),
       {},
       [](P& p) { p.ReelAndOffer(); },
       [](P& p) { p.Claim(); },
       true},
      {"special-rope offer",
       offerConfigs[3].c_str(),
       {},
       [](P& p) { p.ReelAndOffer(); },
       [](P& p) { p.Claim(); },
       true},
      {"knitting offer",
       offerConfigs[4].c_str(),
       {},
       [](P& p) { p.ReelAndOffer(); },
       [](P& p) { p.Claim(); },
       true},
      {"rope offer",
       offerConfigs[5].c_str(),
       {},
       [](P& p) { p.ReelAndOffer(); },
       [](P& p) { p.Claim(); },
       true},
      {"sell the rolls", "", {}, [](P& p) { p.WindRolls(); }, [](P& p) { p.Map().OnSell(); }, false},
      {"multiplied sell of the rolls",
       "",
       {},
       [](P& p) { p.WindRolls(); },
       [](P& p) { p.Bonus().On5xSell(); },
       true},
      {"knitting sale",
       "",
       {},
       [](P& p) {
         p.Reels({0});
         p.KnitFull();
       },
       [](P& p) { p.Press("MenuKnitting.OnClick_Sell"); },
       false},
      {"multiplied knitting sale",
       "",
       {},
       [](P& p) {
         p.Reels({0});
         p.KnitFull();
       },
       [](P& p) { p.Press("MenuKnitting.OnClick_Sell3x"); },
       true},
      {"more rope while knitting",
       "",
       {{PrefUtility::PREF_ROPE, 0}},
       [](P& p) {
         p.Reels({0});
         p.ToKnitting();
         p.Run("advance 0.1");
         p.Run("down MenuKnitting.Touch");
         p.Run("advance 0.2");
         p.Run("up MenuKnitting.Touch");
         p.WaitForPopup();
       },
       [](P& p) { p.Claim(); },
       true},
      {"a garment unlocked for an advertisement",
       "",
       {},
       [](P& p) {
         p.Reels({0});
         p.ToKnitting();
         p.Run("advance 0.1");
         p.Press("MenuKnitting.OnClick_MyDress");
       },
       [](P& p) { p.Press("UIMyDress.UIMyDressElements[1].OnClick"); },
       true},
  };
  return cases;
}

// What must survive: everything the player bought or was given, read from the state and the knit file.
Json Kept(Purchases& p) {
  const Json s = p.State();
  Json kept;
  for (const char* key : {"map", "reels", "slots", "reelSkin", "rolls", "rollsValue", "addLevel",
                          "mergeLevel", "incomeLevel", "offer", "money", "rope", "totalRope"})
    kept[key] = s[key];
  kept["gifts"] = s["gift"]["gifts"];
  kept["unlocked"] = s["knit"]["unlocked"];
  // The add-slots button's cool-down is no reward: it starts again with the game.
  for (const auto& [kind, bonus] : s["bonuses"].items())
    if (kind != "addSlots")
      kept["bonuses"][kind] = Json{{"active", bonus["active"]}, {"multiplier", bonus["multiplier"]}};
  std::string error;
  if (auto knit = KnitSystemFromJson(p.ReadDataFile("KnitSystemNew.json"), &error))
    kept["garment"] = Json{knit->ItemIndex, knit->ItemKnitIndex};
  return kept;
}

// Numbers are compared to a few parts in a million: a float stored and read back may print apart.
bool Same(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::fabs(x - y) <= 1e-5 * std::max({1.0, std::fabs(x), std::fabs(y)});
  }
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.items())
      if (!b.contains(key) || !Same(value, b[key])) return false;
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

std::string Differences(const Json& want, const Json& got) {
  std::string out;
  for (const auto& [key, value] : want.items())
    if (!got.contains(key) || !Same(value, got[key]))
      out += "\n    " + key + ": kept " + (got.contains(key) ? got[key].dump() : "nothing") + ", bought " +
             value.dump();
  return out;
}

enum class Leave { KILL, RESTART };

// A fresh folder with a wallet that buys anything and the case's own values, played up to the press.
bool PlayUpToThePress(Purchases& p, const Case& c) {
  {
    std::string error;
    auto prefs = SqlitePreferenceStore::OpenFile(p.folder_.path() / "prefs.sqlite3", &error);
    EXPECT_TRUE(prefs) << error;
    if (!prefs) return false;
    prefs->SetInt(PrefUtility::PREF_IS_FIRST_PLAY, 0);
    prefs->SetInt(PrefUtility::PREF_IS_TUTORIAL_DONE, 1);
    prefs->SetInt(PrefUtility::PREF_IS_KNIT_TUTORIAL_DONE, 1);
    prefs->SetFloat(PrefUtility::PREF_MONEY, 1e6f);
    prefs->SetFloat(PrefUtility::PREF_ROPE, 1000);
    for (const auto& [key, value] : c.prefs) {
      if (key == PrefUtility::PREF_MONEY || key == PrefUtility::PREF_ROPE) {
        prefs->SetFloat(key, value);
      } else {
        prefs->SetInt(key, static_cast<int>(value));
      }
    }
  }
  if (*c.remoteConfig) p.WriteDataFile("remote_config.json", c.remoteConfig);
  p.Boot();
  p.Run("advance 0.1");
  c.setUp(p);
  p.StopRotor();
  return true;
}

// The press and, for an advertisement, the frame its reward arrives in.
void PressAndPay(Purchases& p, const Case& c) {
  c.press(p);
  if (c.rewarded) p.game().Frame();
}

struct Reference {
  Json before;              // what the folder holds just before the press
  Json bought;              // what it holds once the press and its animation are over
  double pressSeconds = 0;  // wall time of the press and the 0.2 s after it
};

Reference Bought(const Case& c) {
  Purchases p;
  Reference r;
  if (!PlayUpToThePress(p, c)) return r;
  r.before = Kept(p);
  const auto started = std::chrono::steady_clock::now();
  PressAndPay(p, c);
  p.game().Advance(0.2);
  r.pressSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Long enough for every animation that shows a purchase to end; the rotor of a newly loaded map is held
  // still too.
  for (int frame = 0; frame < 150; ++frame) {
    p.game().Frame();
    if (MainLevelManager::Instance && MainLevelManager::Instance->ActiveRopeSystem) p.StopRotor();
  }
  r.bought = Kept(p);
  return r;
}

// Plays the case on a fresh folder; the game ends `delay` seconds after the price was paid and starts
// again. Returns what the game then keeps.
Json Play(const Case& c, Leave leave, double delay) {
  Purchases p;
  if (!PlayUpToThePress(p, c)) return {};
  PressAndPay(p, c);
  p.game().Advance(delay);
  p.Run(leave == Leave::KILL ? "kill" : "restart");
  p.Run("advance 0.2");
  return Kept(p);
}

// The same with a real SIGKILL at a moment of the wall clock, `wallDelay` seconds after the press began:
// it can land inside the purchase's own writes. The game runs in a child process of this one.
Json PlayAndSigkill(const Case& c, double wallDelay) {
  Purchases p;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    if (PlayUpToThePress(p, c)) {
      const char pressed = 'p';
      if (write(pipeFds[1], &pressed, 1) != 1) _exit(2);
      PressAndPay(p, c);
      p.game().Advance(0.2);
    }
    for (;;) pause();
  }
  close(pipeFds[1]);
  char pressed = 0;
  const bool started = read(pipeFds[0], &pressed, 1) == 1;
  close(pipeFds[0]);
  if (started) std::this_thread::sleep_for(std::chrono::duration<double>(wallDelay));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(started) << c.name << ": the child never reached the press";
  p.Boot();
  p.Run("advance 0.2");
  return Kept(p);
}

// What moving from `before` to `bought` costs the player at `key`: the price side of a purchase (money
// spent, rolls sold, a box opened, a garment sold), or what it bought.
bool IsPriceSide(const std::string& key, const Json& before, const Json& bought) {
  if (!before.is_number() && !before.is_array()) return false;
  if (key == "money" || key == "rope" || key == "totalRope" || key == "rolls" || key == "rollsValue")
    return bought.get<double>() < before.get<double>();
  if (key == "gifts") return bought.get<int>() > before.get<int>();
  if (key == "garment") return bought.at(1).get<int>() < before.at(1).get<int>();
  // Price tiers and the offer counters are neither.
  if (key == "addLevel" || key == "mergeLevel" || key == "offer") return false;
  return false;
}

// A kill inside a purchase may leave it undone, or done, or done without its price, never its price paid
// without what it bought. Returns what is wrong, or nothing.
std::string Torn(const Reference& r, const Json& kept) {
  std::vector<std::string> paid, missing, neither;
  for (const auto& [key, value] : r.bought.items()) {
    // A file the press first wrote (the knitting save) was nothing before it.
    const Json before = r.before.contains(key) ? r.before[key] : Json();
    if (Same(before, value)) continue;
    const bool atBought = kept.contains(key) && Same(kept[key], value);
    const bool atBefore = kept.contains(key) ? Same(kept[key], before) : before.is_null();
    if (!atBought && !atBefore) {
      neither.push_back(key);
    } else if (IsPriceSide(key, before, value)) {
      if (atBought) paid.push_back(key);
    } else if (key != "addLevel" && key != "mergeLevel" && key != "offer" && atBefore) {
      missing.push_back(key);
    }
  }
  auto at = [&kept](const std::string& key) { return kept.contains(key) ? kept[key].dump() : "nothing"; };
  std::string out;
  for (const std::string& key : neither)
    out += "\n    " + key + ": kept " + at(key) + ", neither " +
           (r.before.contains(key) ? r.before[key].dump() : "nothing") + " nor " + r.bought[key].dump();
  if (!paid.empty() && !missing.empty())
    for (const std::string& key : missing)
      out += "\n    " + key + " not bought (" + at(key) + ") although " + paid.front() + " was paid";
  return out;
}

TEST(PurchaseDurability, EveryPurchaseIsKeptWhenTheGameEndsRightAfterIt) {
  for (const Case& c : Cases()) {
    const Json bought = Bought(c).bought;
    for (const Leave leave : {Leave::KILL, Leave::RESTART})
      for (const double delay : {0.0, 0.04, 0.1}) {
        const Json kept = Play(c, leave, delay);
        EXPECT_TRUE(Same(bought, kept))
            << c.name << ", " << (leave == Leave::KILL ? "killed " : "left ") << delay
            << " s after the price was paid:" << Differences(bought, kept);
      }
  }
}

// Hundreds of kills at random moments within 0.2 s of every kind of purchase and reward.
TEST(PurchaseDurability, CrashLoopOfKillsRightAfterPurchasesLosesNothing) {
  const char* text = std::getenv("LUMORA_PURCHASE_CYCLES");
  const int cycles = text && *text ? std::atoi(text) : 60;
  const std::vector<Case>& cases = Cases();
  std::vector<Reference> bought;
  for (const Case& c : cases) bought.push_back(Bought(c));
  const char* seed = std::getenv("LUMORA_PURCHASE_SEED");
  std::mt19937_64 random(seed && *seed ? std::strtoull(seed, nullptr, 10) : 20261225);
  int lost = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    const size_t k = static_cast<size_t>(cycle) % cases.size();
    const double delay = std::uniform_real_distribution<double>(0.0, 0.2)(random);
    const Leave leave =
        std::uniform_real_distribution<double>(0, 1)(random) < 0.8 ? Leave::KILL : Leave::RESTART;
    const Json kept = Play(cases[k], leave, delay);
    if (Same(bought[k].bought, kept)) continue;
    ++lost;
    ADD_FAILURE() << "cycle " << cycle << ": " << cases[k].name << ", "
                  << (leave == Leave::KILL ? "killed " : "left ") << delay
                  << " s after:" << Differences(bought[k].bought, kept);
    if (lost >= 5) break;
  }
  // Half as many again with a real SIGKILL, at a random moment of the press and the 0.2 s after it.
  int sigkills = 0, torn = 0, undone = 0;
  for (int cycle = 0; cycle < cycles / 2 && torn < 5; ++cycle) {
    const size_t k = static_cast<size_t>(cycle) % cases.size();
    const double wallDelay =
        std::uniform_real_distribution<double>(0.0, 1.2)(random) * bought[k].pressSeconds;
    const Json kept = PlayAndSigkill(cases[k], wallDelay);
    ++sigkills;
    if (Same(bought[k].before, kept)) ++undone;
    const std::string wrong = Torn(bought[k], kept);
    if (wrong.empty()) continue;
    ++torn;
    ADD_FAILURE() << "SIGKILL " << wallDelay * 1000 << " ms into " << cases[k].name << ":" << wrong;
  }
  test::ReportFigures("purchase crash loop", {{"cycles", cycles},
                                              {"kinds", static_cast<double>(cases.size())},
                                              {"lostAcknowledgedChanges", lost},
                                              {"sigkills", sigkills},
                                              {"sigkillsBeforeThePrice", undone},
                                              {"tornPurchases", torn}});
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace lumora
