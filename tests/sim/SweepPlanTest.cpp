// A sweep spread by an outside runner: --plan writes one command a run, GNU parallel runs them, and
// --collect makes the same table as the simulator running them itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Shell(const std::string& command) {
  return std::system(command.c_str());
}

TEST(SweepPlanTest, ParallelRunsThePlanAndCollectMakesTheSameTable) {
  // The simulator is built beside the driver, whose path ctest hands every test.
  const char* driver = std::getenv("LUMORA_DRIVER");
  if (!driver) GTEST_SKIP() << "LUMORA_DRIVER is not set (ctest sets it)";
  const std::string simPath = (fs::path(driver).parent_path() / "lumora-sim").string();
  const char* sim = simPath.c_str();
  if (Shell("parallel --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "GNU parallel is not installed (scripts/deps.sh installs it)";
  test::TempFolder folder;
  const fs::path planned = folder.path() / "planned";
  const fs::path direct = folder.path() / "direct";
  const std::string sweep =
      std::string("'") + sim + "' --hours 0.02 --seeds 2 --sweep ExponentialIncomePrice=2:2.5:0.5";
  ASSERT_EQ(Shell(sweep + " --plan '" + planned.string() + "' >/dev/null"), 0);
  // Three points (the base and two swept values) of two seeds: six commands, one a line.
  const std::string jobs = ReadText(planned / "jobs.txt");
  EXPECT_EQ(std::count(jobs.begin(), jobs.end(), '\n'), 6);
  EXPECT_FALSE(fs::exists(planned / "summary.csv")) << "a plan runs nothing";

  ASSERT_EQ(Shell("parallel --jobs 2 < '" + (planned / "jobs.txt").string() + "'"), 0);
  ASSERT_EQ(Shell(std::string("'") + sim + "' --collect '" + planned.string() + "' >/dev/null"), 0);
  ASSERT_EQ(Shell(sweep + " --jobs 2 --out '" + direct.string() + "' >/dev/null 2>&1"), 0);
  EXPECT_EQ(ReadText(planned / "summary.csv"), ReadText(direct / "summary.csv"));
  EXPECT_EQ(ReadText(planned / "table.txt"), ReadText(direct / "table.txt"));
  EXPECT_TRUE(fs::exists(planned / "index.html"));

  // A run that never ran is reported, and the collection says so in its exit status.
  fs::remove(planned / "runs" / "p00-s2" / "run.json");
  EXPECT_NE(Shell(std::string("'") + sim + "' --collect '" + planned.string() + "' >/dev/null 2>&1"), 0);
}

}  // namespace
}  // namespace lumora
