/*
 * Tests a share sheet that, instead of opening any dialog, copies the picture to share/Image.png
 * under its folder and logs where it went. Share returns the path of the copy, or an empty path on
 * failure, and records the request in either case. The fixture's log watch lives through the whole
 * test, so its counts add up over several shares.
 */
#include "platform/headless/HeadlessShareSheet.h"

#include <gtest/gtest.h>

#include "platform/PlatformTestSupport.h"

namespace lumora {
namespace {

class ShareSheetTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  HeadlessShareSheet sheet_{folder_.path()};
  // The length 8 covers the PNG signature. The zero bytes and the line ending catch a copy that
  // stops at a null or translates text.
  std::string picture_ = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, '\0') + "end";
  test::LogWatch log_;
};

TEST_F(ShareSheetTest, CopiesThePictureAndLogsWhereItWent) {
  test::WriteFile(folder_ / "shot.png", picture_);
  const auto expected = folder_ / "share" / "Image.png";
  EXPECT_EQ(sheet_.Share(folder_ / "shot.png", "My rolls", "Look", "https://x.invalid"), expected);
  EXPECT_EQ(test::ReadFile(expected), picture_);
  EXPECT_EQ(log_.CountContaining("Share: My rolls -> " + expected.string()), 1u) << log_.All();

  // A second share replaces the first picture, and sharing the copy itself works too.
  test::WriteFile(folder_ / "shot.png", "second");
  EXPECT_EQ(sheet_.Share(folder_ / "shot.png", "s", "t", "l"), expected);
  EXPECT_EQ(test::ReadFile(expected), "second");
  // Source and target are the same file here; opening the target for writing first would empty the
  // picture before it was read.
  EXPECT_EQ(sheet_.Share(expected, "s", "t", "l"), expected);
  EXPECT_EQ(test::ReadFile(expected), "second");

  ASSERT_EQ(sheet_.Shares().size(), 3u);
  EXPECT_EQ(sheet_.Shares()[0].text, "Look");
  EXPECT_EQ(sheet_.Shares()[0].link, "https://x.invalid");
}

TEST_F(ShareSheetTest, FailureAnswersAnEmptyPathAndAnError) {
  EXPECT_TRUE(sheet_.Share(folder_ / "missing.png", "s", "t", "l").empty());
  // A folder exists but is no picture, so it must fail in the same way as a missing file.
  EXPECT_TRUE(sheet_.Share(folder_.path(), "s", "t", "l").empty());

  EXPECT_EQ(log_.Count(), 2u) << log_.All();
  for (const auto& line : log_.Lines()) EXPECT_TRUE(line.isError);
  ASSERT_EQ(sheet_.Shares().size(), 2u);
  EXPECT_TRUE(sheet_.Shares()[1].path.empty());
}

TEST_F(ShareSheetTest, AFileWhereTheFolderBelongsIsKeptAsideAndTheShareGoesOn) {
  test::WriteFile(folder_ / "shot.png", picture_);
  test::WriteFile(folder_ / "share", "a file where the folder belongs");
  // The stray file is renamed to share.damaged-1 with its content intact, which frees the name for
  // the folder.
  EXPECT_EQ(sheet_.Share(folder_ / "shot.png", "s", "t", "l"), folder_ / "share" / "Image.png");
  EXPECT_EQ(test::ReadFile(folder_ / "share.damaged-1"), "a file where the folder belongs");
  EXPECT_EQ(log_.CountContaining("share.damaged-1"), 1u) << log_.All();
}

}  // namespace
}  // namespace lumora
