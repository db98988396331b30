// Links planted in the data folder never carry a write (or a driver read) outside it: each is moved aside
// with a line, and the game writes a file of its own in its place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/persistence/LineFile.h"
#include "platform/headless/HeadlessShareSheet.h"
#include "support/GameFixture.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::GameFixture;

class FolderLinksTest : public GameFixture {
 protected:
  // A file outside the data folder that no link may change.
  fs::path Outside(const std::string& name) {
    const fs::path path = outside_.path() / name;
    std::ofstream(path, std::ios::binary) << "outside";
    return path;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  test::TempFolder outside_;
};

TEST_F(FolderLinksTest, WritesReplaceLinksInsteadOfFollowingThem) {
  const char* names[] = {"lumora.log", "analytics.jsonl", "prefs.sqlite3", "prefs.sqlite3-wal",
                         "InputReelSave0.json"};
  for (const char* name : names) fs::create_symlink(Outside(name), folder_.path() / name);
  const uint64_t mark = Log::NextNumber();
  BootAndStart();
  ASSERT_EQ(Run("press MenuGame.UpgradeButtons[0].OnClick")["ok"], true);
  game().Advance(2.0);
  driver_.reset();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(outside_.path() / name), "outside");
    // The journal goes aside along with the store it belongs to.
    const std::string aside = name == std::string("prefs.sqlite3-wal") ? "prefs.sqlite3.damaged-1-wal"
                                                                       : std::string(name) + ".damaged-1";
    EXPECT_TRUE(fs::is_symlink(folder_.path() / aside));
    if (aside.find("-wal") == std::string::npos) {
      EXPECT_TRUE(Logged(aside, mark));
    }
  }
  for (const char* name : {"lumora.log", "analytics.jsonl", "prefs.sqlite3", "InputReelSave0.json"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_.path() / name))) << name;
}

TEST_F(FolderLinksTest, TheSharedPictureStaysInTheFolder) {
  fs::create_directory(outside_.path() / "share");
  fs::create_symlink(outside_.path() / "share", folder_.path() / "share");
  std::ofstream(folder_.path() / "Image.png", std::ios::binary) << "picture";
  HeadlessShareSheet sheet(folder_.path());
  EXPECT_EQ(sheet.Share(folder_.path() / "Image.png", "s", "t", "l"), folder_.path() / "share" / "Image.png");
  EXPECT_TRUE(fs::is_empty(outside_.path() / "share"));
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "share.damaged-1"));

  // A link in place of the picture inside the share folder is replaced, not written through.
  const fs::path target = Outside("target.png");
  fs::remove(folder_.path() / "share" / "Image.png");
  fs::create_symlink(target, folder_.path() / "share" / "Image.png");
  EXPECT_FALSE(sheet.Share(folder_.path() / "Image.png", "s", "t", "l").empty());
  EXPECT_EQ(Read(target), "outside");
  EXPECT_EQ(Read(folder_.path() / "share" / "Image.png"), "picture");
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "share" / "Image.png.damaged-1"));
  // Nor is a link in place of the picture to share read.
  fs::remove(folder_.path() / "Image.png");
  fs::create_symlink(target, folder_.path() / "Image.png");
  EXPECT_TRUE(sheet.Share(folder_.path() / "Image.png", "s", "t", "l").empty());
}

TEST_F(FolderLinksTest, TheFileCommandShowsOnlyTheFolderOwnFilesAndNeverTheSecret) {
  WriteDataFile("settings.json", R"({"gameId":"g","gameSecret":"s3cr3t-value"})");
  BootAndStart();
  fs::create_symlink(Outside("passwd"), folder_.path() / "linked");
  fs::create_hard_link(outside_.path() / "passwd", folder_.path() / "hard");
  EXPECT_TRUE(Run("file linked")["text"].is_null());
  EXPECT_TRUE(Run("file hard")["text"].is_null());
  const auto settings = Run("file settings.json");
  ASSERT_TRUE(settings["text"].is_string()) << settings.dump();
  EXPECT_EQ(settings["text"].get<std::string>().find("s3cr3t"), std::string::npos);
  EXPECT_NE(settings["text"].get<std::string>().find("\"gameId\":\"g\""), std::string::npos);
  WriteDataFile("settings.json", R"({"gameSecret":"s3cr3t-value",)");
  EXPECT_TRUE(Run("file settings.json")["text"].is_null());
}

// Lines go out whole: past the size limit the file moves to "<name>.1" (replacing the older one), and a
// line that meets a full file is cut off again rather than left half written.
TEST(LineFileTest, RotatesKeepingOnePreviousFileAndWritesWholeLinesOnly) {
  test::TempFolder folder;
  {
    LineFile file(folder.path(), "events.jsonl", 100);
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(file.Append("line " + std::to_string(i) + " ............\n"));
  }
  const auto lines = [&](const std::string& name) {
    std::ifstream in(folder.path() / name);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.rfind("line ", 0) == 0;
    return count;
  };
  EXPECT_EQ(lines("events.jsonl"), 2);
  EXPECT_EQ(lines("events.jsonl.1"), 5);
  EXPECT_FALSE(fs::exists(folder.path() / "events.jsonl.2"));

  // A file size limit stands in for a disk that fills in the middle of a line.
  LineFile cut(folder.path(), "cut.log");
  ASSERT_TRUE(cut.Append("first\n"));
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 10;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool written = cut.Append("second line\n");
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(cut.Failure().empty());
  EXPECT_TRUE(cut.Append("third\n"));
  std::ifstream in(folder.path() / "cut.log");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first\nthird\n");
}

}  // namespace
}  // namespace lumora
