/*
 * Checks how the data folder is chosen from an override, XDG_DATA_HOME and HOME, in that order,
 * and what comes back when the chosen one cannot be used. The fixture saves both variables before
 * a test and puts them back afterwards, because the environment belongs to the whole process. Each
 * test sets its variables, calls ResolveDataFolder, then compares the returned path and looks at
 * the disk or the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/persistence/DataFolder.h"
#include "persistence_platform/PersistenceTestSupport.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::LoggedErrorSince;
using test::TempFolder;
using test::WriteFile;

// Sets the two variables for one test and puts back what was there.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    Save("XDG_DATA_HOME", &xdg_);
    Save("HOME", &home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
  }

  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

  TempFolder folder_;

 private:
  // Leaves the optional empty when the variable is unset, so that Restore unsets it again instead
  // of leaving an empty string. The value is copied because a later setenv may invalidate the
  // pointer from getenv.
  static void Save(const char* name, std::optional<std::string>* out) {
    if (const char* value = std::getenv(name)) *out = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) { Set(name, value); }

  std::optional<std::string> xdg_;
  std::optional<std::string> home_;
};

TEST_F(DataFolderTest, PicksTheFirstUsableSourceAndCreatesIt) {
  const std::string home = (folder_ / "home").string();
  const std::string xdg = (folder_ / "xdg").string();
  struct Case {
    const char* name;
    std::optional<std::string> overrideFolder;
    std::optional<std::string> xdgValue;
    fs::path expected;
  };
  // The first two rows also set a usable xdg value, so they show the override beating it. Each row
  // expects its own folder or the shared fallback below HOME, which the last three rows reach.
  const Case cases[] = {
      {"override wins", (folder_ / "given" / "deep").string(), xdg, folder_ / "given" / "deep"},
      {"override with trailing slash", (folder_ / "slash").string() + "/", xdg, folder_ / "slash"},
      {"xdg when absolute", std::nullopt, xdg, folder_ / "xdg" / "lumora"},
      {"relative xdg is ignored", std::nullopt, "relative/xdg",
       folder_ / "home" / ".local" / "share" / "lumora"},
      {"empty xdg is ignored", std::nullopt, "", folder_ / "home" / ".local" / "share" / "lumora"},
      {"no xdg", std::nullopt, std::nullopt, folder_ / "home" / ".local" / "share" / "lumora"},
  };
  Set("HOME", home);
  for (const Case& c : cases) {
    Set("XDG_DATA_HOME", c.xdgValue);
    EXPECT_EQ(ResolveDataFolder(c.overrideFolder), c.expected) << c.name;
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
  }
}

TEST_F(DataFolderTest, RelativeOverrideBecomesAbsolute) {
  const fs::path previous = fs::current_path();
  // The working folder must change before the call, as the relative path is resolved against it.
  // It is put back before the checks, so a failed check cannot leave the process inside a folder
  // about to be deleted.
  fs::current_path(folder_.path());
  const fs::path resolved = ResolveDataFolder(std::string("rel/data"));
  fs::current_path(previous);
  EXPECT_EQ(resolved, folder_ / "rel" / "data");
  EXPECT_TRUE(fs::is_directory(folder_ / "rel" / "data"));
}

TEST_F(DataFolderTest, UnusableFolderGivesEmptyPathAndAnError) {
  WriteFile(folder_ / "a-file", "x");
  struct Case {
    const char* name;
    std::optional<std::string> overrideFolder;
    std::optional<std::string> home;
    const char* logged;
  };
  // In the override rows HOME is absolute, yet the result must still be empty: a bad override is
  // an error and does not fall through to the next source.
  const Case cases[] = {
      {"override is a file", (folder_ / "a-file").string(), "/root", "a-file"},
      {"override below a file", (folder_ / "a-file" / "below").string(), "/root", "a-file"},
      {"empty override", std::string(), "/root", "--data-dir"},
      {"no home", std::nullopt, std::nullopt, "HOME"},
      {"relative home", std::nullopt, "relative/home", "HOME"},
  };
  Set("XDG_DATA_HOME", std::nullopt);
  for (const Case& c : cases) {
    Set("HOME", c.home);
    const uint64_t since = Log::NextNumber();
    EXPECT_EQ(ResolveDataFolder(c.overrideFolder), fs::path()) << c.name;
    EXPECT_TRUE(LoggedErrorSince(since, c.logged)) << c.name;
  }
}

}  // namespace
}  // namespace lumora
