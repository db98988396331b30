/*
 * Checks that a font atlas written to disk and read back equals the one baked from the font, and
 * that a bad file is refused. The fixture bakes and saves an atlas before each of its tests, which
 * then compare against the baked one in memory. The last test stands apart: it needs no font, only
 * the atlas left by the build. Missing inputs lead to a skip, not a failure.
 */
#include <gtest/gtest.h>

#ifdef LUMORA_HAS_DESKTOP
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/gl/FontAtlas.h"
#include "support/TempFolder.h"

namespace lumora::test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the caller loads the file. Truncating keeps no tail of a longer earlier case.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Floats are compared exactly, with no tolerance: saving and loading must not round anything.
bool SameGlyph(const FontAtlas::Glyph& a, const FontAtlas::Glyph& b) {
  return a.advance == b.advance && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
         a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 && a.visible == b.visible;
}

class FontAtlasFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and keeps the test body from running, so no test sees an
    // unloaded `baked`.
    if (!baked.Load(FontAtlas::DefaultFontPath())) GTEST_SKIP() << "no DejaVu font here";
    file = folder.path() / "font.atlas";
    ASSERT_TRUE(baked.Save(file));
  }
  TempFolder folder;
  FontAtlas baked;
  std::filesystem::path file;
};

// What the build writes is what the clients would have baked: every glyph, kerning pair and pixel.
TEST_F(FontAtlasFileTest, AnAtlasReadBackDrawsExactlyAsTheBakedFont) {
  FontAtlas read;
  ASSERT_TRUE(read.Load(file));
  EXPECT_EQ(read.Width(), baked.Width());
  EXPECT_EQ(read.Height(), baked.Height());
  EXPECT_TRUE(read.Pixels() == baked.Pixels());
  EXPECT_EQ(read.Ascent(), baked.Ascent());
  EXPECT_EQ(read.Descent(), baked.Descent());
  EXPECT_EQ(read.LineHeight(), baked.LineHeight());
  EXPECT_EQ(read.EmPixels(), baked.EmPixels());
  int kerned = 0;
  // Only equal answers are asked for, so a character the font lacks must also give the same result
  // from both.
  for (uint32_t c : {0x20u, 0x41u, 0x56u, 0x54u, 0x6Fu, 0x3Fu, 0xE9u, 0x20ACu, 0x2026u, 0x4E2Du})
    EXPECT_TRUE(SameGlyph(read.Find(c), baked.Find(c))) << c;
  for (uint32_t a = 32; a < 127; ++a) {
    for (uint32_t b = 32; b < 127; ++b) {
      ASSERT_EQ(read.Kerning(a, b), baked.Kerning(a, b)) << char(a) << char(b);
      if (baked.Kerning(a, b) != 0.0f) ++kerned;
    }
  }
  // Without this count, two atlases with no kerning at all would pass the 95 x 95 comparisons
  // above.
  EXPECT_GT(kerned, 50) << "the face kerns pairs such as 'AV' and 'To'";
  EXPECT_LT(baked.Kerning('A', 'V'), 0.0f);
}

// A damaged atlas is refused with a log line, and one already loaded stays as it was.
TEST_F(FontAtlasFileTest, ADamagedAtlasIsRefusedAndChangesNothing) {
  const std::string good = ReadFile(file);
  // Keeps the cuts and byte edits below within the string; the furthest fixed index is 31.
  ASSERT_GT(good.size(), 100u);
  std::string otherSettings = good;
  otherSettings[8] ^= 0x40;  // the baked pixel size
  std::string hugeCount = good;
  // 8 + 5 * 4 + 3 = 31, the last of bytes 28 to 31; as the top byte, 0x7F makes the count at least
  // 0x7F000000, over two billion.
  hugeCount[8 + 5 * 4 + 3] = 0x7F;  // the glyph count's top byte
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"only the mark", good.substr(0, 8)},
                        {"cut in the header", good.substr(0, 20)},
                        {"cut in the pixels", good.substr(0, good.size() - 1)},
                        {"one byte too many", good + "x"},
                        {"other settings", otherSettings},
                        {"a count far too large", hugeCount}};
  // One atlas goes through all the cases, so it must survive each refusal in turn.
  FontAtlas atlas;
  ASSERT_TRUE(atlas.Load(file));
  for (const Case& c : cases) {
    const auto damaged = folder.path() / "damaged.atlas";
    WriteFile(damaged, c.bytes);
    // Taken right before the load, so that only lines logged from here on are counted.
    const uint64_t before = Log::NextNumber();
    EXPECT_FALSE(atlas.Load(damaged)) << c.name;
    const auto lines = Log::Since(before);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_TRUE(lines.front().isError) << c.name;
    EXPECT_NE(lines.front().text.find("damaged atlas"), std::string::npos) << lines.front().text;
    EXPECT_TRUE(atlas.IsLoaded()) << c.name;
    EXPECT_TRUE(atlas.Pixels() == baked.Pixels()) << c.name;
    EXPECT_EQ(atlas.Kerning('A', 'V'), baked.Kerning('A', 'V')) << c.name;
  }
}

// The build bakes the atlas the clients read; it must be one they accept.
TEST(FontAtlasBuildTest, TheBuildsAtlasLoads) {
  const std::filesystem::path built = FontAtlas::BuiltAtlasPath();
  std::error_code ec;
  // With `ec` a file system error gives false instead of throwing, and so ends in the skip.
  if (!std::filesystem::is_regular_file(built, ec)) GTEST_SKIP() << "no atlas at " << built;
  FontAtlas atlas;
  ASSERT_TRUE(atlas.Load(built));
  EXPECT_TRUE(atlas.Find('$').visible);
  EXPECT_TRUE(atlas.Find(0x2605).visible) << "the star of the game's texts";
}

}  // namespace
}  // namespace lumora::test
#endif  // LUMORA_HAS_DESKTOP
