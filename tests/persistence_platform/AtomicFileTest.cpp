/*
 * Exercises whole-file writes that either replace the target completely or leave it untouched, and
 * the matching reader. A write goes to a hidden temporary beside the target and is then renamed
 * over it, so the tests compare the folder listing before and after to catch a temporary left
 * behind. Failures come back as false or an empty optional with the reason in the error string.
 * The later tests cover the clean-up of temporaries from an interrupted run and how a new write
 * copes with them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "persistence_platform/PersistenceTestSupport.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Includes hidden names, which is how a stray temporary would show up. Sorted because a directory
// is walked in no particular order.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // With an empty path the files would land in the working folder; a fatal failure here makes the
  // test framework skip the test body.
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

  TempFolder folder_;
  // Built from folder_, so it has to be declared after it: members are initialised in declaration
  // order.
  fs::path target_ = folder_ / "save.json";
};

TEST_F(AtomicFileTest, WritesNewAndReplacesOldContentLeavingNoTemporary) {
  // The length is given because the string has a zero byte after "bytes"; without it the
  // constructor would stop there and keep 5 of the 15 bytes.
  const std::string binary("bytes\0with\xff nul", 15);
  // Runs in this order on one target: the empty and short contents follow longer ones, so any tail
  // of the old file would be noticed.
  for (const std::string& content : {std::string("{\"money\": 15}"), std::string(100000, 'x'), std::string(),
                                     binary, std::string("short")}) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target_, content, &error)) << error;
    std::string readError;
    // The reader returns an optional, so an empty file, which is a valid result, stays distinct
    // from a failed read.
    EXPECT_EQ(ReadWholeFile(target_, &readError), content) << readError;
    EXPECT_EQ(Listing(folder_.path()), std::vector<std::string>{"save.json"});
  }
}

TEST_F(AtomicFileTest, TargetWithoutFolderPartGoesToTheWorkingFolder) {
  const fs::path previous = fs::current_path();
  // A bare file name has an empty folder part, which has to mean the current folder. The working
  // folder belongs to the whole process, so it is put back before the assertion, which could leave
  // the test early.
  fs::current_path(folder_.path());
  std::string error;
  const bool written = WriteFileAtomically("plain.txt", "here", &error);
  fs::current_path(previous);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(ReadFile(folder_ / "plain.txt"), "here");
}

TEST_F(AtomicFileTest, FailedWriteLeavesOldFileAndNoTemporary) {
  WriteFile(target_, "old save");
  fs::create_directory(folder_ / "occupied");
  WriteFile(folder_ / "occupied" / "inside", "mine");
  const std::vector<std::string> before = Listing(folder_.path());

  struct Case {
    fs::path target;
    const char* reasonPart;
  };
  // Each case stops at a different point, and the reason must name it. Renaming over "occupied"
  // fails after the new content was written, so that case also proves the temporary is removed.
  // Joining an empty name leaves a path ending in a slash, which has no file name.
  for (const Case& c : {Case{folder_ / "no-such-folder" / "save.json", "open folder failed"},
                        Case{folder_ / "occupied", "rename failed"}, Case{folder_ / "", "no file name"},
                        Case{target_ / "below-a-file", "open folder failed"}}) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(c.target, "new save", &error)) << c.target;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.target << ": " << error;
    EXPECT_EQ(Listing(folder_.path()), before) << c.target;
  }
  EXPECT_EQ(ReadFile(target_), "old save");
  EXPECT_EQ(ReadFile(folder_ / "occupied" / "inside"), "mine");
}

TEST_F(AtomicFileTest, DiskFullMidWriteLeavesOldFileAndNoTemporary) {
  WriteFile(target_, "old save");
  // A file size limit makes the kernel cut the write short and then refuse it, as a full disk does.
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Lowers the soft limit alone, since an unprivileged process cannot raise a hard limit again.
  // 5000 bytes against a limit of 1000 makes the write fail partway.
  small.rlim_cur = 1000;
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write return an error instead, so this has to come before the limit is lowered.
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteFileAtomically(target_, std::string(5000, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("write failed"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(target_), "old save");
  EXPECT_EQ(Listing(folder_.path()), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  std::string error;
  EXPECT_FALSE(ReadWholeFile(folder_ / "absent.json", &error));
  // A missing file has a fixed reason, so a caller can treat it as a first start and anything else
  // as damage.
  EXPECT_EQ(error, kReadFileMissing);

  error.clear();
  EXPECT_FALSE(ReadWholeFile(folder_.path(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error, kReadFileMissing);

  // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain open
  // would hang here.
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0644), 0);
  error.clear();
  EXPECT_FALSE(ReadWholeFile(folder_ / "pipe", &error)) << "must not wait for a writer";
  EXPECT_NE(error, kReadFileMissing);
}

TEST_F(AtomicFileTest, ReadRefusesFilesOverTheCap) {
  const fs::path big = folder_ / "big.json";
  WriteFile(big, "");
  // Growing the file fills it with zeros. The cap is inclusive: a file of exactly
  // kMaxReadFileBytes is read whole, and one byte more is refused.
  fs::resize_file(big, kMaxReadFileBytes);
  std::string error;
  const auto atCap = ReadWholeFile(big, &error);
  ASSERT_TRUE(atCap) << error;
  EXPECT_EQ(atCap->size(), kMaxReadFileBytes);

  fs::resize_file(big, kMaxReadFileBytes + 1);
  EXPECT_FALSE(ReadWholeFile(big, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, CleanUpRemovesOnlyOurTemporaries) {
  // The form is a dot, the target's name, ".lumora-tmp-", digits, a dash and digits, with nothing
  // after. "..hidden" is therefore the temporary of a target called ".hidden".
  const std::vector<std::string> ours = {".save.json.lumora-tmp-123-0", ".prefs.lumora-tmp-1-99",
                                         "..hidden.lumora-tmp-7-7"};
  // Near misses, which could be someone else's files: no leading dot, no target name, a missing
  // number, a letter where a digit belongs, or something after the last digit.
  const std::vector<std::string> foreign = {"save.json",
                                            ".save.json.tmp",
                                            ".save.json.tmp-123-0",
                                            "save.json.lumora-tmp-123-0",
                                            ".lumora-tmp-1-2",
                                            ".x.lumora-tmp-1-",
                                            ".x.lumora-tmp--2",
                                            ".x.lumora-tmp-1-2x",
                                            ".x.lumora-tmp-1-2.bak",
                                            ".x.lumora-tmp-a-2"};
  for (const std::string& name : ours) WriteFile(folder_ / name, "partial");
  for (const std::string& name : foreign) WriteFile(folder_ / name, "keep");
  // The name fits but it is a folder, so it has to stay.
  fs::create_directory(folder_ / ".dir.lumora-tmp-1-2");

  const uint64_t since = Log::NextNumber();
  EXPECT_EQ(RemoveLeftoverTemporaries(folder_.path()), static_cast<int>(ours.size()));
  std::vector<std::string> expected = foreign;
  expected.push_back(".dir.lumora-tmp-1-2");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(folder_.path()), expected);

  int removalLines = 0;
  for (const Log::Line& line : Log::Since(since))
    if (line.text.find("leftover temporary") != std::string::npos) ++removalLines;
  // Each removal leaves one log line, so a deleted file can be traced.
  EXPECT_EQ(removalLines, static_cast<int>(ours.size()));

  // A second run finds nothing, and a folder that does not exist counts as nothing to do, not as
  // an error.
  EXPECT_EQ(RemoveLeftoverTemporaries(folder_.path()), 0);
  EXPECT_EQ(RemoveLeftoverTemporaries(folder_ / "missing"), 0);
}

TEST_F(AtomicFileTest, WriteGetsPastLeftoversThatCarryOurPid) {
  // A restarted container hands out the same pid, so last run's leftovers can sit on our next names.
  constexpr int kLeftovers = 50;
  for (int n = 0; n < kLeftovers; ++n) {
    const std::string name = ".save.json.lumora-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    // Guards the test itself: if the naming scheme changed, the planted files would no longer
    // stand in the way and the write would prove nothing.
    ASSERT_TRUE(IsAtomicTemporaryName(name));
    WriteFile(folder_ / name, "partial");
  }
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target_, "new", &error)) << error;
  EXPECT_EQ(ReadFile(target_), "new");
  // All 50 are still there after the write, so it picked a free name and neither reused nor
  // deleted a leftover.
  EXPECT_EQ(RemoveLeftoverTemporaries(folder_.path()), kLeftovers);
  EXPECT_EQ(Listing(folder_.path()), std::vector<std::string>{"save.json"});
}

}  // namespace
}  // namespace lumora
