// Save files: their JSON form, the start-up gate, damaged files and the advertising record's defaults.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Log.h"
#include "engine/persistence/SimulationSaves.h"
#include "persistence/SaveRecords.h"
#include "persistence/SaveSystem.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

using test::GameFixture;

// Covers saving at two levels: the record functions that turn structs into JSON and back, and
// SaveSystem, which stores that JSON in one file per map plus one each for knitting and
// advertising. The SaveRecordsTest cases need no game; the SaveSystemTest ones boot one on a
// temporary folder and plant files there, before or after the start. Readers answer with an empty
// optional when there is no usable record, except ReadAdsSystem, which answers with a default
// record. The last test switches the process-wide in-memory mode on and must leave it off again.
class SaveSystemTest : public GameFixture {};

TEST(SaveRecordsTest, RopeFileHasTheKeysInOrder) {
  DataRopeSystem data;
  data.InputReelGroups.push_back(DataInputReelGroup(0, 0, {DataInputReel(2), DataInputReel(0)}, 6));
  // Compared as text, so the order of the keys is part of the format. The constructor takes the
  // slot count last, yet SlotCount is written before InputReels.
  EXPECT_EQ(
      ToJson(data).dump(),
      R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":6,"InputReels":[{"ReelLevel":2},{"ReelLevel":0}]}]})");
  std::string error;
  auto back = RopeSystemFromJson(ToJson(data).dump(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, data);
}

TEST(SaveRecordsTest, AdsAndKnitRecordsRoundTrip) {
  DataAdsSystem ads;
  EXPECT_EQ(
      ToJson(ads).dump(),
      R"({"popup":-1,"popupOffer":[-1,-1,-1,-1,-1,-1],"isTakenPopupOffer":false,"takenPopupOfferCounter":0,)"
      R"("upgrade":[1,1,1],"sellRope":2,"sellKnit":1,"addRope":0})");
  // Moved off the defaults, so a reader that ignored its input would not pass the comparison.
  ads.popup = 3;
  ads.upgrade = {2, 2, 3};
  auto backAds = AdsSystemFromJson(ToJson(ads).dump(), nullptr);
  ASSERT_TRUE(backAds);
  EXPECT_EQ(*backAds, ads);
  DataKnitSystem knit(4, 17, {0, 1, 1, 2});
  EXPECT_EQ(ToJson(knit).dump(), R"({"ItemIndex":4,"ItemKnitIndex":17,"ReelIndexes":[0,1,1,2]})");
  auto backKnit = KnitSystemFromJson(ToJson(knit).dump(), nullptr);
  ASSERT_TRUE(backKnit);
  EXPECT_EQ(*backKnit, knit);
}

TEST(SaveRecordsTest, ReadersRefuseWhatIsNotTheRecord) {
  // Each text breaks one thing. 9223372036854775808 is one more than a signed 64-bit integer can
  // hold, and 1e400 is past the largest double, about 1.8e308, so neither may be wrapped or
  // rounded into a slot count.
  const char* ropeCases[] = {
      "",
      "{\"InputReelGroups\":[",                                        // truncated
      "[1,2]",                                                         // not an object
      R"({"InputReelGroups":{}})",                                     // wrong kind
      R"({"InputReelGroups":[{"InputReels":[{"ReelLevel":"2"}]}]})",   // text for a number
      R"({"InputReelGroups":[{"InputReels":[{"ReelLevel":2.5}]}]})",   // fraction
      R"({"InputReelGroups":[{"SlotCount":9223372036854775808}]})",    // 2^63
      R"({"InputReelGroups":[{"SlotCount":1e400}]})",                  // out of double range
      R"({"InputReelGroups":[{"InputReels":[{"ReelLevel":true}]}]})",  // a boolean is not a level
      R"({"InputReelGroups":[7]})",
  };
  for (const char* text : ropeCases) {
    std::string error;
    EXPECT_FALSE(RopeSystemFromJson(text, &error)) << text;
    // Empty text must be refused too, but it need not come with a reason.
    if (*text) {
      EXPECT_FALSE(error.empty()) << text;
    }
  }
  // One wrong element refuses the whole record, and the error pointer may be null. In the next
  // line the number 1 is not accepted for a boolean.
  EXPECT_FALSE(KnitSystemFromJson(R"({"ReelIndexes":[1,"x"]})", nullptr));
  EXPECT_FALSE(AdsSystemFromJson(R"({"isTakenPopupOffer":1})", nullptr));
}

TEST(SaveRecordsTest, MissingKeysKeepDefaultsAndListsAreFittedToTheirLength) {
  // An unknown key such as Extra is ignored, and a reel without ReelLevel reads as level 0.
  auto rope =
      RopeSystemFromJson(R"({"InputReelGroups":[{"Index":0,"InputReels":[{}]}], "Extra": 1})", nullptr);
  ASSERT_TRUE(rope);
  ASSERT_EQ(rope->InputReelGroups.size(), 1u);
  EXPECT_EQ(rope->InputReelGroups[0].InputReels[0].ReelLevel, 0);
  auto ads = AdsSystemFromJson(R"({"popupOffer":[2,3],"upgrade":[2,2,2,2,2],"sellRope":null})", nullptr);
  ASSERT_TRUE(ads);
  // popupOffer has six places, so [2,3] is filled up with -1. upgrade has three, so five entries
  // are cut to the first three, and a null sellRope counts as missing and keeps its default of 2.
  EXPECT_EQ(ads->popupOffer, (std::vector<int>{2, 3, -1, -1, -1, -1}));
  EXPECT_EQ(ads->upgrade, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(ads->sellRope, 2);
  // -0 is a valid JSON number and has to read as plain 0, not be refused.
  auto negative = RopeSystemFromJson(R"({"InputReelGroups":[{"SlotCount":-0}]})", nullptr);
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->InputReelGroups[0].SlotCount, 0);
}

TEST_F(SaveSystemTest, FirstStartHasNoFilesAndNewAdvertisingCounters) {
  BootAndStart();
  EXPECT_FALSE(SaveSystem::ReadRopeSystemInputReels(0));
  EXPECT_FALSE(SaveSystem::ReadKnitSystem());
  // With no file to read, this still returns a usable record, so callers have no empty case to
  // handle.
  const DataAdsSystem ads = SaveSystem::ReadAdsSystem();
  EXPECT_EQ(ads.upgrade, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ads.sellRope, 2);
  EXPECT_EQ(ads.sellKnit, 1);
  EXPECT_EQ(ads.addRope, 0);
}

TEST_F(SaveSystemTest, MapsHaveTheirOwnFiles) {
  BootAndStart();
  DataRopeSystem three;
  three.InputReelGroups.push_back(DataInputReelGroup(0, 1, {DataInputReel(5)}, 8));
  SaveSystem::SaveInputReels(3, three);
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "InputReelSave3.json"));
  // Map 0 still has no save: the map number picks the file, so writing map 3 must not show up
  // under another map.
  EXPECT_FALSE(SaveSystem::ReadRopeSystemInputReels(0));
  auto back = SaveSystem::ReadRopeSystemInputReels(3);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, three);
}

TEST_F(SaveSystemTest, DamagedFilesAreLoggedAndKeptAside) {
  // Both files are planted before the boot. The map's file is read during the start, while the
  // advertising one is checked after the explicit read further down, so the mark has to precede
  // both.
  WriteDataFile("AdsSystem.json", "{\"popup\": tru");
  WriteDataFile("InputReelSave0.json", "\xEF\xBB\xBF{\"InputReelGroups\": 5}");
  const uint64_t mark = Log::NextNumber();
  BootAndStart();  // the map reads its own file as it starts
  EXPECT_TRUE(Logged("ReadRopeSystemInputReels ERROR", mark));
  // The copy kept aside has to match byte for byte, including the byte order mark at its front.
  EXPECT_EQ(ReadDataFile("InputReelSave0.json.damaged-1"), "\xEF\xBB\xBF{\"InputReelGroups\": 5}");
  const DataAdsSystem ads = SaveSystem::ReadAdsSystem();
  EXPECT_EQ(ads, DataAdsSystem());
  EXPECT_TRUE(Logged("ReadAdsSystem ERROR", mark));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "AdsSystem.json.damaged-1"));
}

// Whatever sits under a save's name and cannot be used is logged and kept aside before the next save
// replaces it: the evidence of what went wrong survives, and saving goes on.
TEST_F(SaveSystemTest, UnusableFilesAreKeptAsideBeforeTheNextSave) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::binary).flush(); }},
      {"oversized",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << R"({"InputReelGroups":[]})";
         // 100 << 20 is 104857600 bytes: the short record stays at the front and the rest reads as
         // zeros.
         fs::resize_file(p, uintmax_t{100} << 20);  // sparse: costs no disk
       }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
      {"link",
       [this](const fs::path& p) {
         // The link points to a valid record, so it has to be refused for being a link and not for
         // its content.
         WriteDataFile("elsewhere.json", R"({"InputReelGroups":[]})");
         fs::create_symlink(folder_.path() / "elsewhere.json", p);
       }},
  };
  BootAndStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Map 7 keeps these files away from map 0, whose save the running game uses.
    const fs::path path = folder_.path() / SaveSystem::RopeFileName(7);
    const fs::path aside = path.string() + ".damaged-1";
    // Clears the previous pass's leftover, so that this one is again numbered 1.
    fs::remove_all(aside);
    c.make(path);
    // symlink_status looks at the link itself, where status would report the file behind it. The
    // kind is noted before the read, because the read moves the entry away.
    const fs::file_type kind = fs::symlink_status(path).type();
    const uint64_t mark = Log::NextNumber();
    // For the pipe this also shows that reading does not wait for a writer, which would hang the
    // test here.
    EXPECT_FALSE(SaveSystem::ReadRopeSystemInputReels(7));
    EXPECT_TRUE(Logged("READ ERROR " + path.string(), mark));
    EXPECT_EQ(fs::symlink_status(aside).type(), kind) << "not kept aside as it was";
    DataRopeSystem fresh;
    fresh.InputReelGroups.push_back(DataInputReelGroup(0, 0, {DataInputReel(1)}, 4));
    SaveSystem::SaveInputReels(7, fresh);
    // An empty optional never equals a record, so this checks both that the save worked and what
    // it holds.
    EXPECT_EQ(SaveSystem::ReadRopeSystemInputReels(7), fresh);
    // The next case creates a folder, pipe or link under this name, which needs the name to be
    // free.
    fs::remove(path);
  }
}

TEST_F(SaveSystemTest, AWriteFailureIsLoggedAndTheGameGoesOn) {
  BootAndStart();
  std::filesystem::create_directory(folder_.path() / "KnitSystemNew.json");  // a folder in the file's place
  const uint64_t mark = Log::NextNumber();
  SaveSystem::SaveKnitSystem(DataKnitSystem(1, 2, {0, 0}));
  // A file cannot take the place of a folder, so the save fails. The failure surfaces as a log
  // line, with nothing for the caller to handle, and the game must still be in play half a second
  // later.
  EXPECT_TRUE(Logged("SAVE ERROR", mark));
  game().Advance(0.5);
  EXPECT_EQ(State()["gameState"], "GAME");
}

// The simulator's saves: held in memory, read back as written, on disk only when written out, and the
// disk again the moment the mode is off.
TEST_F(SaveSystemTest, SimulationSavesStayInMemoryUntilWrittenOut) {
  namespace fs = std::filesystem;
  BootAndStart();
  // Off again however the test ends: the next tests write to disk.
  struct InMemory {
    InMemory() { SimulationSaves::SetInMemory(true); }
    ~InMemory() {
      // Drops the held saves before the mode goes off, so none of them linger for a later test.
      SimulationSaves::Clear();
      SimulationSaves::SetInMemory(false);
    }
  };
  // Held by pointer so the test can end the mode midway with reset(); if an assertion returns
  // early, the destructor still does it.
  auto held = std::make_unique<InMemory>();
  DataRopeSystem two;
  two.InputReelGroups.push_back(DataInputReelGroup(0, 0, {DataInputReel(1), DataInputReel(0)}, 6));
  SaveSystem::SaveInputReels(2, two);
  SaveSystem::SaveKnitSystem(DataKnitSystem(1, 2, {0, 0}));
  EXPECT_FALSE(fs::exists(folder_.path() / "InputReelSave2.json"));
  // There is no file on disk at this point, so the answer can only come from memory.
  auto back = SaveSystem::ReadRopeSystemInputReels(2);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, two);

  std::string error;
  EXPECT_TRUE(SimulationSaves::WriteOut(&error)) << error;
  // Written out, the records have the same text an ordinary save would produce, so a game can load
  // them later.
  EXPECT_EQ(ReadDataFile("InputReelSave2.json"), ToJson(two).dump());
  EXPECT_EQ(ReadDataFile("KnitSystemNew.json"), ToJson(DataKnitSystem(1, 2, {0, 0})).dump());

  held.reset();
  DataRopeSystem one;
  one.InputReelGroups.push_back(DataInputReelGroup(0, 0, {DataInputReel(3)}, 6));
  // With the mode off, this save replaces the file that WriteOut left, without another call to
  // write it out.
  SaveSystem::SaveInputReels(2, one);
  EXPECT_EQ(ReadDataFile("InputReelSave2.json"), ToJson(one).dump());
}

}  // namespace
}  // namespace lumora
