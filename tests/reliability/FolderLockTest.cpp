// One game per data folder: a second driver or window on a folder in use says so and leaves with status
// 1, touching nothing, while the first plays on; the driver's own restart and kill keep the folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/persistence/FolderLock.h"
#include "reliability/ChildDriver.h"
#include "support/TempFolder.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ChildDriver;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderLock, ASecondGameOnTheFolderLeavesWithStatusOne) {
  if (ChildDriver::DriverPath().empty()) GTEST_SKIP() << "LUMORA_DRIVER is not set";
  test::TempFolder folder;
  ChildDriver first({.dataFolder = folder.path()});
  std::string error;
  ASSERT_TRUE(first.Start(&error)) << error;
  ASSERT_EQ((*first.Ask("advance 1"))["ok"], true);
  ASSERT_EQ((*first.Ask("restart"))["ok"], true);
  ASSERT_EQ((*first.Ask("kill"))["ok"], true);
  ASSERT_EQ((*first.Ask("advance 1"))["ok"], true);

  test::TempFolder logs;
  const fs::path stderrFile = logs.path() / "second.txt";
  ChildDriver second({.dataFolder = folder.path(), .stderrFile = stderrFile});
  ASSERT_TRUE(second.Start(&error)) << error;
  const int status = second.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ReadAll(stderrFile).find(FolderLock::kAlreadyRunning), std::string::npos) << ReadAll(stderrFile);

  // The window client says the same before it opens a window.
  const fs::path client = ChildDriver::DriverPath().parent_path() / "lumora";
  if (fs::exists(client)) {
    const std::string command = client.string() + " --data-dir " + folder.path().string() + " --frames 1 2>" +
                                (logs.path() / "client.txt").string();
    const int clientStatus = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(clientStatus));
    EXPECT_EQ(WEXITSTATUS(clientStatus), 1);
    EXPECT_NE(ReadAll(logs.path() / "client.txt").find(FolderLock::kAlreadyRunning), std::string::npos);
  }

  ASSERT_EQ((*first.Ask("advance 1"))["ok"], true) << "the first game plays on";
  EXPECT_EQ(first.Quit(), 0);
  // Once the first has gone, the folder is free again.
  ChildDriver third({.dataFolder = folder.path()});
  ASSERT_TRUE(third.Start(&error)) << error;
  EXPECT_EQ((*third.Ask("advance 1"))["ok"], true);
  EXPECT_EQ(third.Quit(), 0);
}

}  // namespace
}  // namespace lumora
