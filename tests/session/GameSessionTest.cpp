// The game session every host plays: leaving the screen and coming back, quitting and being killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/services/PreferenceStore.h"
#include "engine/ui/UIInput.h"
#include "knitting/KnitFixture.h"
#include "session/GameSession.h"

namespace lumora::test {
namespace {

class GameSessionTest : public KnitFixture {
 protected:
  GameSession& Session() { return game().session(); }
  int Rolls() { return State()["rolls"].get<int>(); }
  std::uintmax_t JournalBytes() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(folder_.path() / "prefs.sqlite3-wal", ec);
    return ec ? 0 : size;
  }
};

// Stitches are written only as the knitting view closes, so a phone that ends the game while it is away
// would lose them unless leaving the screen closes the view.
TEST_F(GameSessionTest, LeavingTheScreenClosesKnittingAndComingBackReopensIt) {
  Start();
  SetRope(1000);
  Enter();
  ASSERT_EQ(Run("down MenuKnitting.Touch")["ok"], true);
  game().Advance(0.5);
  ASSERT_TRUE(Knit()["isKnitting"].get<bool>());

  Session().Pause();
  const int knitted = Knitted();
  EXPECT_TRUE(Session().Paused());
  EXPECT_FALSE(game().input().IsPointerDown()) << "the finger let go";
  EXPECT_FALSE(Knitting().IsActive()) << "the knitting view closed";
  EXPECT_EQ(nlohmann::json::parse(ReadDataFile("KnitSystemNew.json"))["ItemKnitIndex"], knitted)
      << "its stitches are in the file";
  game().Advance(1.0);
  EXPECT_EQ(Knitted(), knitted) << "nothing knits while away";

  Session().Resume();
  EXPECT_FALSE(Session().Paused());
  EXPECT_TRUE(Knitting().IsActive()) << "back in knitting";
  EXPECT_EQ(Knitted(), knitted);
  Hold(0.5);
  EXPECT_GT(Knitted(), knitted) << "and it knits on";

  // Away from the map, coming back opens no knitting view.
  Leave();
  Session().Pause();
  Session().Resume();
  EXPECT_FALSE(Knitting().IsActive());
  EXPECT_EQ(State()["mode"], "ROPE");
}

// A quit stores what the game holds in memory (the rolls wound since the map's file was written) and
// folds the preferences journal into the file; a kill does neither.
TEST_F(GameSessionTest, QuittingFlushesEverythingAndBeingKilledNothing) {
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "kill");
    Start();
    WriteDataFile("InputReelSave0.json", R"({"InputReelGroups":[{"Index":0,"ReelMeshIndex":0,"SlotCount":12,)"
                                         R"("InputReels":[{"ReelLevel":2},{"ReelLevel":0}]}]})");
    Run("restart");
    game().Advance(0.1);
    ASSERT_EQ(Run("down MenuGame.Touch")["ok"], true);
    game().Advance(10.0);
    ASSERT_EQ(Run("up MenuGame.Touch")["ok"], true);
    const int rolls = Rolls();
    ASSERT_GT(rolls, 0);

    std::unique_ptr<PreferenceStore> leftOpen;  // as a killed process leaves it
    if (quit) {
      Session().Quit();
      EXPECT_EQ(JournalBytes(), 0u);
    } else {
      leftOpen = Session().Kill();
      EXPECT_GT(JournalBytes(), 0u);
    }
    EXPECT_FALSE(Session().Running());
    Session().Start();
    game().Advance(0.1);
    if (quit) {
      EXPECT_EQ(Rolls(), rolls);
    } else {
      EXPECT_LT(Rolls(), rolls);
    }
    leftOpen.reset();
  }
}

}  // namespace
}  // namespace lumora::test
