// Bad files in the data folder before the game starts: every save file, the remote configuration, the
// settings and the preference database, truncated, of the wrong kind field by field, out of range, with
// lists of the wrong length, a byte-order mark, invalid UTF-8, deep nesting. Each must be refused with a
// log line or give a state the game can run: it reaches GAME, plays, saves again and starts again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>

#include "driver/Driver.h"
#include "engine/Log.h"
#include "engine/persistence/SqlitePreferenceStore.h"
#include "persistence/PrefUtility.h"
#include "persistence/SaveRecords.h"
#include "persistence/SaveSystem.h"
#include "reliability/FolderAudit.h"
#include "reliability/Monkey.h"
#include "reliability/StateChecks.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

enum class Expect {
  Refused,    // not what the file may hold: an error line must say so
  Either,     // a record the reader may take; the game must cope with it
  EveryMark,  // several values refused at once: each mark must be named by an error line
};

enum class Shape { Text, Folder, Pipe };

struct Case {
  std::string name;
  std::string file;
  std::string text;
  Expect expect = Expect::Refused;
  Shape shape = Shape::Text;
  // Words of which one must be in the error line that refuses the case (the file name is always one).
  std::vector<std::string> marks;
  int map = 0;  // the map the game starts on
};

// A value put in place of a field, as raw JSON text, and whether a field of `kind` may hold it.
struct Substitute {
  const char* text;
  bool number;   // a JSON number
  bool integer;  // an integer within int32 (or -0)
};

constexpr Substitute kSubstitutes[] = {
    {"\"7\"", false, false},
    {"true", false, false},
    {"{}", false, false},
    {"[]", false, false},
    {"null", false, false},
    {"-0", true, true},
    {"-1", true, true},
    {"0", true, true},
    {"3.5", true, false},
    {"1e9", true, true},
    {"2147483647", true, true},
    {"-2147483648", true, true},
    {"2147483648", true, false},
    {"-2147483649", true, false},
    {"9223372036854775808", true, false},   // 2^63
    {"-9223372036854775809", true, false},  // below int64
    {"18446744073709551616", true, false},  // 2^64
    {"1e-400", true, true},                 // underflows to 0
    {"1e38", true, false},
    {"-1e38", true, false},
};

// What a reader makes of a field holding `s` when the field is of `kind` (taken from the valid value).
Expect SaveFieldExpect(const Json& valid, const Substitute& s) {
  const std::string_view text = s.text;
  if (text == "null") return Expect::Either;  // a missing field keeps its value
  if (valid.is_number()) return s.integer ? Expect::Either : Expect::Refused;
  if (valid.is_boolean()) return text == "true" ? Expect::Either : Expect::Refused;
  // An empty list or record of the field's own kind is a record the reader takes.
  if ((valid.is_array() && text == "[]") || (valid.is_object() && text == "{}")) return Expect::Either;
  return Expect::Refused;
}

// Every place in `doc` a value sits, as JSON pointers; list entries past the second are left out.
void Paths(const Json& doc, const Json::json_pointer& at, std::vector<Json::json_pointer>* out) {
  if (!at.empty()) out->push_back(at);
  if (doc.is_object())
    for (const auto& [key, value] : doc.items()) Paths(value, at / key, out);
  if (doc.is_array())
    for (size_t i = 0; i < doc.size() && i < 2; ++i) Paths(doc[i], at / i, out);
}

// `doc` with the value at `path` replaced by raw JSON text.
std::string Replace(Json doc, const Json::json_pointer& path, const std::string& raw) {
  constexpr const char* kMarker = "@@substitute@@";
  doc[path] = kMarker;
  std::string text = doc.dump();
  return text.replace(text.find(std::string("\"") + kMarker + "\""), std::string(kMarker).size() + 2, raw);
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Damage that any JSON file can suffer, whatever it holds.
void AddWholeFileCases(const std::string& file, const std::string& valid, std::vector<Case>* cases) {
  auto add = [&](std::string name, std::string text, Expect expect, Shape shape = Shape::Text) {
    cases->push_back(Case{file + ": " + name, file, std::move(text), expect, shape, {}});
  };
  add("empty", "", Expect::Either);
  for (size_t cut : {size_t{1}, valid.size() / 3, valid.size() / 2, valid.size() - 1})
    add("truncated to " + std::to_string(cut) + " bytes", valid.substr(0, cut), Expect::Refused);
  add("a byte-order mark", "\xEF\xBB\xBF" + valid, Expect::Either);
  add("trailing text", valid + " x", Expect::Refused);
  add("a stray byte that is not UTF-8", valid.substr(0, 1) + "\xFF" + valid.substr(1), Expect::Refused);
  add("invalid UTF-8 in a key", "{\"\xC3\x28\":1}", Expect::Refused);
  add("a NUL byte", valid.substr(0, 1) + std::string(1, '\0') + valid.substr(1), Expect::Refused);
  add("100000-deep nesting", Repeat("[", 100000) + Repeat("]", 100000), Expect::Refused);
  add("100000-deep objects", Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000), Expect::Refused);
  add("1e400", "1e400", Expect::Refused);
  add("a list", "[1,2,3]", Expect::Refused);
  add("null", "null", Expect::Refused);
  add("a number", "5", Expect::Refused);
  add("text", "\"text\"", Expect::Refused);
  add(
      "random bytes",
      [] {
        std::mt19937 random(3);
        std::string bytes(4096, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        return bytes;
      }(),
      Expect::Refused);
  add("a folder", "", Expect::Refused, Shape::Folder);
  add("a pipe", "", Expect::Refused, Shape::Pipe);
}

// Every field of a save record replaced by every substitute, lists resized, keys doubled.
void AddSaveFileCases(const std::string& file, const Json& valid, std::vector<Case>* cases) {
  AddWholeFileCases(file, valid.dump(), cases);
  std::vector<Json::json_pointer> paths;
  Paths(valid, Json::json_pointer(), &paths);
  for (const auto& path : paths) {
    const Json& original = valid[path];
    for (const Substitute& s : kSubstitutes)
      cases->push_back(Case{file + ": " + path.to_string() + " = " + s.text,
                            file,
                            Replace(valid, path, s.text),
                            SaveFieldExpect(original, s),
                            Shape::Text,
                            {}});
    if (std::string_view(original.dump()) != "1e400")
      cases->push_back(Case{file + ": " + path.to_string() + " = 1e400",
                            file,
                            Replace(valid, path, "1e400"),
                            Expect::Refused,
                            Shape::Text,
                            {}});
    if (!original.is_array()) continue;
    for (size_t length : {size_t{0}, size_t{1}, size_t{50}, size_t{20000}}) {
      Json resized = Json::array();
      for (size_t i = 0; i < length; ++i)
        resized.push_back(original.empty() ? Json(0) : original[i % original.size()]);
      Json doc = valid;
      doc[path] = resized;
      cases->push_back(Case{file + ": " + path.to_string() + " with " + std::to_string(length) + " entries",
                            file,
                            doc.dump(),
                            Expect::Either,
                            Shape::Text,
                            {}});
    }
  }
  // The last of two equal keys wins; either may stand.
  const std::string text = valid.dump();
  const auto [key, value] = *valid.items().begin();
  cases->push_back(Case{file + ": a doubled key",
                        file,
                        "{\"" + key + "\":" + value.dump() + "," + text.substr(1),
                        Expect::Either,
                        Shape::Text,
                        {}});
}

DataRopeSystem TwoReels() {
  DataRopeSystem rope;
  rope.InputReelGroups.push_back(DataInputReelGroup(0, 0, {DataInputReel(2), DataInputReel(0)}, 6));
  return rope;
}

std::vector<Case> RopeFileCases() {
  std::vector<Case> cases;
  AddSaveFileCases(SaveSystem::RopeFileName(0), ToJson(TwoReels()), &cases);
  // The other maps' files are read when the game starts on that map.
  for (int map = 1; map <= 4; ++map) {
    std::vector<Case> mapCases;
    AddWholeFileCases(SaveSystem::RopeFileName(map), ToJson(TwoReels()).dump(), &mapCases);
    for (Case& c : mapCases) {
      c.map = map;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

std::vector<Case> SaveFileCases(const std::string& file, const Json& valid) {
  std::vector<Case> cases;
  AddSaveFileCases(file, valid, &cases);
  return cases;
}

// The remote values the game reads at start, by kind: each bad value must be refused naming the key, or
// (a value of the right kind, however extreme) be played with.
struct RemoteKey {
  const char* key;
  char kind;  // 'i' integer, 'f' float, 'b' boolean, 's' text
};

constexpr RemoteKey kRemoteKeys[] = {
    {"CountdownSellButton", 'b'},
    {"HapticDefaultAndroid", 'b'},
    {"IsAIEnabled", 'b'},
    {"IsCameraTouchControlEnabled", 'b'},
    {"IsHoldEnable", 'b'},
    {"IsKnitEnabled", 'b'},
    {"IsNewMapEnable", 'b'},
    {"IsSlotAddEnabled", 'b'},
    {"KnitOfferaAskOnOpen", 'b'},
    {"ShowPopup", 'b'},
    {"BaseAddRopePrice", 'f'},
    {"BaseGiftPrice", 'f'},
    {"BaseIncomePrice", 'f'},
    {"BaseMergePrice", 'f'},
    {"BaseMoneyPointGain", 'f'},
    {"BaseRollPartGain", 'f'},
    {"DefaultRotatingSpeed", 'f'},
    {"ExponentialAddRopePrice", 'f'},
    {"ExponentialIncomePrice", 'f'},
    {"ExponentialMergePrice", 'f'},
    {"ExponentialMoneyPointGain", 'f'},
    {"ExponentialRollPartGain", 'f'},
    {"IdleRotatingSpeedMultiplier", 'f'},
    {"IncomeMultiplierMoneyPointGain", 'f'},
    {"IncomeMultiplierRollPartGain", 'f'},
    {"IncrementalAddRopePrice", 'f'},
    {"IncrementalGiftPrice", 'f'},
    {"IncrementalIncomePrice", 'f'},
    {"IncrementalMergePrice", 'f'},
    {"IncrementalMoneyPointGain", 'f'},
    {"IncrementalRollPartGain", 'f'},
    {"KnitSpeed", 'f'},
    {"LengthMultiplierGainPerRoll", 'f'},
    {"NewMapRopeLimit", 'f'},
    {"PopupExitBtnDelay", 'f'},
    {"CountToMerge", 'i'},
    {"ExtraRopeOfferEnablingLevel", 'i'},
    {"ExtraRopeOfferEnablingLevelOnCurrentSession", 'i'},
    {"ExtraRopeOfferPeriodOnCurrentSession", 'i'},
    {"FreeAddRopeEnablingLevel", 'i'},
    {"FreeIncomeEnablingLevel", 'i'},
    {"FreeMergeRopesEnablingLevel", 'i'},
    {"GiftBoxTimer", 'i'},
    {"KnitButtonShowLevel", 'i'},
    {"KnitItemPrice", 'i'},
    {"KnitOfferaAskPeriod", 'i'},
    {"KnittingMoreRopeOfferValue", 'i'},
    {"MinSlotCount", 'i'},
    {"MyRopesButtonShowLevel", 'i'},
    {"NewMapButtonShowLevel", 'i'},
    {"RankingEnableLevel", 'i'},
    {"RateUsPopupAsTime", 'i'},
    {"SellBonusReaskTimeOnAfterAccepted", 'i'},
    {"SellBonusReaskTimeOnAfterDeclined", 'i'},
    {"SellBonusRollCountToAsk", 'i'},
    {"UpgradeOfferPeriod", 'i'},
    {"PopupOrder", 's'},
};

bool Fits(char kind, const Substitute& s) {
  const std::string_view text = s.text;
  switch (kind) {
    case 'i':
      return s.integer;
    case 'f':
      return s.number;
    case 'b':
      return text == "true";
    default:
      return text.front() == '"';
  }
}

std::vector<Case> RemoteConfigCases() {
  const std::string file = "remote_config.json";
  std::vector<Case> cases;
  AddWholeFileCases(file, R"({"ExponentialIncomePrice":2.2,"PopupOrder":"1,0,2,3,4,5"})", &cases);
  for (Case& c : cases) c.marks = {"remote config"};
  // A value no key of some kind may hold, given to every such key at once: each falls back to its default
  // (so the game plays the defaults) and each must be named.
  for (const Substitute& s : kSubstitutes) {
    Case c{file + ": every key that cannot hold " + s.text, file, "{", Expect::EveryMark, Shape::Text, {}};
    for (const RemoteKey& k : kRemoteKeys) {
      if (Fits(k.kind, s)) continue;
      c.text += std::string(c.marks.empty() ? "" : ",") + "\"" + k.key + "\":" + s.text;
      c.marks.push_back(k.key);
    }
    c.text += "}";
    cases.push_back(std::move(c));
  }
  // A value of the right kind, however extreme, is played with, one key at a time.
  for (const RemoteKey& k : kRemoteKeys) {
    auto add = [&](const std::string& raw) {
      cases.push_back(Case{file + ": " + k.key + " = " + raw.substr(0, 40),
                           file,
                           "{\"" + std::string(k.key) + "\":" + raw + "}",
                           Expect::Either,
                           Shape::Text,
                           {k.key}});
    };
    for (const Substitute& s : kSubstitutes)
      if (Fits(k.kind, s)) add(s.text);
    if (k.kind == 'b') add("false");
    if (k.kind != 's') continue;
    for (const char* text : {"\"\"", "\"9,9,9\"", "\"a,b\"", "\"-1,0\"", "\"0,0,0,0,0,0,0,0,0,0,0,0,0,0\"",
                             "\",,,,\"", "\"2147483648,1\""})
      add(text);
    add("\"" + Repeat("1,", 50000) + "1\"");
  }
  return cases;
}

std::vector<Case> SettingsCases() {
  const std::string file = "settings.json";
  const Json valid = {{"appKey", "0a1b2c3d4"},
                      {"gameId", "lumora-qa"},
                      {"gameSecret", "k33p-th1s-s3cr3t"},
                      {"tokenLevel2", "aaaaaa"},
                      {"tokenLevel3And6", "bbbbbb"},
                      {"tokenLevel4", "cccccc"},
                      {"tokenLevel5", "dddddd"},
                      {"rateUsLink", "https://example.invalid/rate"},
                      {"shareLink", "https://example.invalid/share"},
                      {"adUnavailableShare", 0.5}};
  std::vector<Case> cases;
  AddWholeFileCases(file, valid.dump(), &cases);
  for (Case& c : cases) c.marks = {"settings"};
  for (const auto& [key, value] : valid.items()) {
    for (const Substitute& s : kSubstitutes) {
      // Text fields take only text, keys and tokens only of their shape; the share takes any number.
      const bool shaped = key == "appKey" || key.rfind("token", 0) == 0;
      const bool fits = value.is_number() ? s.number : s.text[0] == '"' && !shaped;
      const Expect expect = fits ? Expect::Either : Expect::Refused;
      cases.push_back(Case{file + ": " + key + " = " + s.text,
                           file,
                           Replace(valid, Json::json_pointer("/" + key), s.text),
                           expect,
                           Shape::Text,
                           {key}});
    }
    if (!value.is_string()) continue;
    for (const char* text : {"\"\"", "\"A1B2C3D4E\"", "\"\xC3\x28\"", "\"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\""}) {
      // Keys and tokens have a shape; free text (ids, links, the secret) takes anything that is text.
      const bool shaped = key == "appKey" || key.rfind("token", 0) == 0;
      const bool utf8 = std::string_view(text).find('\xC3') == std::string_view::npos;
      cases.push_back(Case{file + ": " + key + " = " + text,
                           file,
                           Replace(valid, Json::json_pointer("/" + key), text),
                           shaped || !utf8 ? Expect::Refused : Expect::Either,
                           Shape::Text,
                           {key, "settings"}});
    }
  }
  return cases;
}

class BadInput : public ::testing::Test {
 protected:
  struct Outcome {
    bool refused = false;
  };

  void WriteCase(const fs::path& folder, const Case& c) {
    const fs::path path = folder / c.file;
    if (c.shape == Shape::Folder) {
      fs::create_directory(path);
    } else if (c.shape == Shape::Pipe) {
      ::mkfifo(path.c_str(), 0644);
    } else {
      std::ofstream(path, std::ios::binary) << c.text;
    }
    if (c.map != 0) {
      std::string error;
      auto prefs = SqlitePreferenceStore::OpenFile(folder / "prefs.sqlite3", &error);
      ASSERT_TRUE(prefs) << error;
      prefs->SetInt(PrefUtility::PREF_CURRENT_ROPE_SYSTEM, c.map);
    }
  }

  static bool Named(uint64_t from, const std::string& mark) {
    for (const Log::Line& line : Log::Since(from))
      if (line.isError && line.text.find(mark) != std::string::npos) return true;
    return false;
  }

  // Every remote value is asked of its kind, as the game would sooner or later.
  static void AskEveryRemoteKey(Driver& driver) {
    JsonRemoteConfig& remote = driver.game().platform().Remote();
    for (const RemoteKey& k : kRemoteKeys) {
      if (k.kind == 'i') remote.GetInt(k.key, 0);
      if (k.kind == 'f') remote.GetFloat(k.key, 0);
      if (k.kind == 'b') remote.GetBool(k.key, false);
      if (k.kind == 's') remote.GetString(k.key, "");
    }
  }

  static bool ErrorMentions(uint64_t from, const Case& c) {
    for (const Log::Line& line : Log::Since(from)) {
      if (!line.isError) continue;
      if (line.text.find(c.file) != std::string::npos) return true;
      for (const std::string& mark : c.marks)
        if (line.text.find(mark) != std::string::npos) return true;
    }
    return false;
  }

  // Boots on the case, plays, saves, starts again; every check names the case. A refused file leaves the
  // game as a first start does, so those cases play on only now and then.
  void Run(const Case& c, uint64_t seed) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    WriteCase(folder.path(), c);
    const uint64_t from = Log::NextNumber();
    const bool play = c.expect != Expect::Refused || seed % 8 == 0;
    // What a start on a save file left must start again; extreme remote values and settings are played on
    // every case, and started again on every fourth.
    const bool startAgain = play && (test::IsSaveFileName(c.file) || seed % 4 == 0);
    {
      Driver driver({.dataFolder = folder.path(), .seed = seed, .logToStderr = false});
      driver.game().Advance(0.1);
      auto state = driver.State();
      ASSERT_EQ(state["gameState"], "GAME");
      test::Monkey monkey(seed, {.shortAdvanceMax = 0.5, .longAdvanceShare = 0, .afterPressMax = 0.2});
      for (int i = 0; play && i < 3; ++i) {
        for (const std::string& command : monkey.NextAction(state)) driver.Execute(command);
        state = driver.State();
        for (const std::string& p : test::StateProblems(state)) ADD_FAILURE() << p;
      }
      // The game can save again: its own record of the offers goes back to disk and reads back.
      const uint64_t beforeSave = Log::NextNumber();
      SaveSystem::SaveAdsSystem(SaveSystem::ReadAdsSystem());
      for (const Log::Line& line : Log::Since(beforeSave))
        EXPECT_EQ(line.text.find("SAVE ERROR"), std::string::npos) << line.text;
      // The offers' file is read when an offer is used, the rest at start: by now each has been read.
      if (c.file == "remote_config.json") AskEveryRemoteKey(driver);
      const bool refused = ErrorMentions(from, c);
      EXPECT_TRUE(refused || c.expect == Expect::Either) << "refused without a log line";
      for (const std::string& mark : c.marks)
        EXPECT_TRUE(c.expect != Expect::EveryMark || Named(from, mark)) << mark << " refused without a line";
      ++(refused ? refused_ : played_);
      if (startAgain) {
        driver.Execute("restart");
        driver.game().Advance(0.1);
        EXPECT_EQ(driver.State()["gameState"], "GAME") << "after a restart";
      }
    }
    for (const Log::Line& line : Log::Since(from))
      EXPECT_EQ(line.text.find("k33p-th1s-s3cr3t"), std::string::npos) << "the secret reached the log";
    // A save file the game could not understand is kept, byte for byte, beside the fresh one.
    if (c.expect == Expect::Refused && c.shape == Shape::Text && test::IsSaveFileName(c.file)) {
      std::ifstream kept(folder.path() / (c.file + ".damaged-1"), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text)
          << "the damaged file is not kept";
    }
    CheckFolder(folder.path(), c);
  }

  // What the game wrote must read back and hold what the game keeps true; the case's own file, when it is
  // still there untouched, only has to be what the reader decided about it.
  void CheckFolder(const fs::path& folder, const Case& c) {
    const test::FolderAudit audit = test::FolderAudit::Of(folder, {.gameWritten = false});
    EXPECT_EQ(audit.temporaries, 0);
    for (const auto& [name, text] : audit.saveFiles) {
      if (name == c.file && text == c.text) continue;
      for (const std::string& p : test::CheckSaveText(name, text, true)) ADD_FAILURE() << p;
    }
    for (const std::string& p : audit.problems)
      if (p.find(c.file) == std::string::npos) ADD_FAILURE() << p;
  }

  void RunAll(const std::vector<Case>& cases, const char* figure) {
    uint64_t seed = 1;
    for (const Case& c : cases) {
      Run(c, seed++);
      if (HasFatalFailure()) return;
    }
    test::ReportFigures(figure, {{"cases", cases.size()}, {"refused", refused_}, {"played", played_}});
  }

  int refused_ = 0;
  int played_ = 0;
};

TEST_F(BadInput, RopeFilesAreRefusedWithALineOrPlayed) {
  RunAll(RopeFileCases(), "bad rope files");
}

TEST_F(BadInput, KnittingFilesAreRefusedWithALineOrPlayed) {
  RunAll(SaveFileCases(SaveSystem::kKnitFile, ToJson(DataKnitSystem(0, 3, {0, 1, 1}))), "bad knitting files");
}

TEST_F(BadInput, OfferFilesAreRefusedWithALineOrPlayed) {
  RunAll(SaveFileCases(SaveSystem::kAdsFile, ToJson(DataAdsSystem())), "bad offer files");
}

TEST_F(BadInput, RemoteValuesAreRefusedWithALineOrPlayed) {
  RunAll(RemoteConfigCases(), "bad remote configuration");
}

TEST_F(BadInput, SettingsAreRefusedWithALineOrPlayed) {
  RunAll(SettingsCases(), "bad settings");
}

// A file damaged again, after the game kept an earlier damaged copy, is kept too: neither replaces the
// other, and a folder where a save file belongs is moved aside the same way so that saves go on.
TEST_F(BadInput, EveryDamagedCopyIsKept) {
  test::TempFolder folder;
  const std::vector<std::string> damaged = {"{\"popup\":", "[1]", "{\"popup\":\"x\"}"};
  for (const std::string& text : damaged) {
    std::ofstream(folder.path() / SaveSystem::kAdsFile, std::ios::binary) << text;
    Driver driver({.dataFolder = folder.path(), .seed = 1, .logToStderr = false});
    driver.game().Advance(0.1);
    SaveSystem::SaveAdsSystem(SaveSystem::ReadAdsSystem());
  }
  fs::create_directory(folder.path() / SaveSystem::RopeFileName(0));
  {
    Driver driver({.dataFolder = folder.path(), .seed = 1, .logToStderr = false});
    driver.game().Advance(0.1);
    DataRopeSystem rope;
    rope.InputReelGroups.push_back(DataInputReelGroup(0, 0, {DataInputReel(1)}, 6));
    SaveSystem::SaveInputReels(0, rope);
  }
  auto read = [&](const std::string& name) {
    std::ifstream in(folder.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string ads = SaveSystem::kAdsFile;
  EXPECT_EQ(read(ads + ".damaged-1"), damaged[0]);
  EXPECT_EQ(read(ads + ".damaged-2"), damaged[1]);
  EXPECT_EQ(read(ads + ".damaged-3"), damaged[2]);
  EXPECT_TRUE(fs::is_directory(folder.path() / (SaveSystem::RopeFileName(0) + ".damaged-1")));
  EXPECT_TRUE(fs::is_regular_file(folder.path() / SaveSystem::RopeFileName(0)))
      << "the map was not saved again";
}

// The preference database itself: not a database, cut short, a table of someone else's, rows a hand
// edited. The store sets a damaged file aside with a line; odd rows read as the defaults.
TEST_F(BadInput, PreferenceDatabasesAreSetAsideOrRead) {
  const std::string file = "prefs.sqlite3";
  auto sql = [](std::string statements) {
    return [statements](const fs::path& path) {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr);
      sqlite3_close(db);
    };
  };
  const char* kTable =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL) "
      "WITHOUT ROWID;";
  struct DbCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    Expect expect;
  } dbCases[] = {
      {"random bytes",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(8192, '\x5a'); },
       Expect::Refused},
      {"an empty file", [](const fs::path& p) { std::ofstream(p, std::ios::binary); }, Expect::Either},
      {"a header and nothing else",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "SQLite format 3"; }, Expect::Refused},
      {"someone else's table", sql("CREATE TABLE prefs(a, b);"), Expect::Refused},
      {"rows of the wrong kind",
       sql((std::string(kTable) +
            "INSERT INTO prefs VALUES('PREF_MONEY', 1, NULL, 'lots');"
            "INSERT INTO prefs VALUES('PREF_ROPE', 1, NULL, 9e999);"
            "INSERT INTO prefs VALUES('PREF_TOTAL_ROPE', 1, NULL, -9e999);"
            "INSERT INTO prefs VALUES('PREF_ADD_ROPE_LEVEL', 0, 99999999999, NULL);"
            "INSERT INTO prefs VALUES('PREF_MERGE_LEVEL', 0, -5, NULL);"
            "INSERT INTO prefs VALUES('PREF_INCOME_UPGRADE_LEVEL', 0, 2147483647, NULL);"
            "INSERT INTO prefs VALUES('PREF_CURRENT_ROPE_SYSTEM', 0, -2147483648, NULL);"
            "INSERT INTO prefs VALUES('PREF_MAP_UPGRADE_LEVEL', 0, 2147483647, NULL);"
            "INSERT INTO prefs VALUES('PREF_GIFT_TIMER', 0, -2147483648, NULL);"
            "INSERT INTO prefs VALUES('PREF_SOUND', 7, 1, 1.0);")),
       Expect::Either},
      {"a wallet near the float limit",
       sql((std::string(kTable) + "INSERT INTO prefs VALUES('PREF_MONEY', 1, NULL, 3.4e38);"
                                  "INSERT INTO prefs VALUES('PREF_ROPE', 1, NULL, 3.4e38);"
                                  "INSERT INTO prefs VALUES('PREF_TOTAL_ROPE', 1, NULL, 3.4e38);")),
       Expect::Either},
  };
  uint64_t seed = 1;
  for (const DbCase& d : dbCases) {
    Case c{std::string(file) + ": " + d.name, file, "", d.expect, Shape::Text, {"preferences"}};
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    d.make(folder.path() / file);
    const uint64_t from = Log::NextNumber();
    Driver driver({.dataFolder = folder.path(), .seed = seed++, .logToStderr = false});
    driver.game().Advance(0.2);
    ASSERT_EQ(driver.State()["gameState"], "GAME");
    EXPECT_TRUE(c.expect == Expect::Either || ErrorMentions(from, c)) << "refused without a log line";
    test::Monkey monkey(seed, {.shortAdvanceMax = 0.5, .longAdvanceShare = 0});
    for (int i = 0; i < 5; ++i) {
      for (const std::string& command : monkey.NextAction(driver.State())) driver.Execute(command);
      for (const std::string& p : test::StateProblems(driver.State())) ADD_FAILURE() << p;
    }
    driver.Execute("restart");
    driver.game().Advance(0.2);
    EXPECT_EQ(driver.State()["gameState"], "GAME");
    // The edited rows stay as they were until the game writes those keys.
    const test::FolderAudit audit = test::FolderAudit::Of(folder.path(), {.gameWritten = false});
    EXPECT_TRUE(audit.problems.empty()) << audit.Problems();
  }
}

}  // namespace
}  // namespace lumora
