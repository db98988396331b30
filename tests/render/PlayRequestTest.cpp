// The Play call check both mixing devices share.
#ifdef LUMORA_HAS_DESKTOP

#include "platform/gl/PlayRequest.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/PlatformTestSupport.h"
#include "presentation/GameClips.h"

namespace lumora {
namespace {

// Checks how a play call is turned into a request or refused. One table-driven test runs accepted
// and refused calls through the same check and compares voice, clip index and gain; a second test
// reads the log to see that each refusal names its cause.
struct PlayCase {
  const char* name;
  int voice;
  AudioClipId clip;
  float volume;
  bool accepted;
  int clip_index;
  float gain;
};

TEST(PlayRequestTest, ChecksVoiceClipAndVolume) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const PlayCase cases[] = {
      {"plain", 1, GameClip::Pop, 0.5f, true, 2, 0.5f},
      {"loud is clamped", 2, GameClip::Whoosh, 4.0f, true, 0, 1.0f},
      {"negative is silent", 0, GameClip::Whoosh, -1.0f, true, 0, 0.0f},
      {"not a number is silent", 0, GameClip::IncomeUpgrade, nan, true, 4, 0.0f},
      {"None stops", 0, AudioClipId::None, 0.7f, true, -1, 0.0f},
      {"voice past the end", 3, GameClip::Pop, 1.0f, false, 0, 0.0f},
      {"negative voice", -1, AudioClipId::None, 1.0f, false, 0, 0.0f},
      {"unknown clip", 0, static_cast<AudioClipId>(9), 1.0f, false, 0, 0.0f},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // With 3 voices the accepted indices are 0 to 2, so voice 3 is already refused.
    const auto request = CheckPlayRequest(c.voice, 3, GameClips(), c.clip, c.volume);
    ASSERT_EQ(request.has_value(), c.accepted);
    // Refused rows stop here, so their clip_index and gain are never compared.
    if (!request) continue;
    EXPECT_EQ(request->voice, static_cast<size_t>(c.voice));
    EXPECT_EQ(request->clip, c.clip_index);
    EXPECT_EQ(request->Stops(), c.clip_index < 0);
    // NaN equals nothing, itself included, so the not-a-number row passes only if the gain really
    // became 0.
    EXPECT_EQ(request->gain, c.gain);
  }
}

TEST(PlayRequestTest, ARefusedCallSaysWhy) {
  test::LogWatch log;
  EXPECT_FALSE(CheckPlayRequest(5, 3, GameClips(), GameClip::Pop, 1.0f));
  // Voice 0 is in range here, which leaves the clip as the only ground for refusal.
  EXPECT_FALSE(CheckPlayRequest(0, 3, GameClips(), static_cast<AudioClipId>(7), 1.0f));
  EXPECT_EQ(log.CountContaining("no voice 5"), 1u) << log.All();
  EXPECT_EQ(log.CountContaining("unknown clip 7"), 1u) << log.All();
}

}  // namespace
}  // namespace lumora

#endif  // LUMORA_HAS_DESKTOP
