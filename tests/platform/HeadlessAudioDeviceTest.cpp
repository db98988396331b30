/*
 * Tests a silent audio device that models playback purely as time: Play starts a voice, Advance
 * moves the clock, and a voice falls silent once its clip's length has passed. Clip lengths come
 * from a table that must be loaded before anything can play. The helpers poll IsPlaying, while the
 * list of plays shows which requests were accepted and with what volume and time.
 */
#include "platform/headless/HeadlessAudioDevice.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/PlatformTestSupport.h"
#include "presentation/GameClips.h"

namespace lumora {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Returns the lowest silent voice, so when several are free the answer is still predictable;
// nullopt means that all are busy.
std::optional<int> FreeVoice(const HeadlessAudioDevice& audio) {
  for (int v = 0; v < audio.VoiceCount(); ++v)
    if (!audio.IsPlaying(v)) return v;
  return std::nullopt;
}

// Frames advanced until the voice falls silent.
int FramesUntilSilent(HeadlessAudioDevice& audio, int voice) {
  int frames = 0;
  // The limit of 1000 frames, over 16 seconds of clock, ends the loop if a voice never stops; the
  // caller's comparison then fails instead of hanging.
  while (audio.IsPlaying(voice) && frames < 1000) {
    audio.Advance(kFrame);
    ++frames;
  }
  return frames;
}

TEST(AudioClips, DurationsAndNames) {
  const std::tuple<AudioClipId, double, std::string_view> cases[] = {
      {GameClip::Whoosh, 0.6, "Whoosh"},
      {GameClip::SellRools, 0.5, "SellRools"},
      {GameClip::Pop, 0.25, "Pop"},
      {GameClip::MergeWhoosh, 0.7, "MergeWhoosh"},
      {GameClip::IncomeUpgrade, 0.9, "IncomeUpgrade"},
      {AudioClipId::None, 0.0, ""},
      {static_cast<AudioClipId>(5), 0.0, ""},
  };
  for (const auto& [clip, seconds, name] : cases) {
    EXPECT_EQ(ClipDurationSeconds(GameClips(), clip), seconds);
    EXPECT_EQ(ClipName(GameClips(), clip), name);
  }
}

TEST(HeadlessAudioDevice, EachVoiceLastsItsClipAtFrameSteps) {
  // Clip ids are row indexes in the table, so counting up to its size visits each clip.
  for (int c = 0; c < static_cast<int>(GameClips().size()); ++c) {
    const auto clip = static_cast<AudioClipId>(c);
    SCOPED_TRACE(ClipName(GameClips(), clip));
    HeadlessAudioDevice audio;
    audio.LoadClips(GameClips());
    audio.Play(1, clip, 1.0f);
    const double frames = ClipDurationSeconds(GameClips(), clip) / kFrame;
    // Pop lasts 0.25 s, which is 15 frames, so its voice must stop after 15 steps and not 14 or
    // 16, whatever rounding error the summed steps pick up.
    EXPECT_NEAR(FramesUntilSilent(audio, 1), frames, 0.5 + 1e-6);
  }
}

TEST(HeadlessAudioDevice, FourthSoundFindsNoVoiceUntilOneFinishes) {
  HeadlessAudioDevice audio;
  audio.LoadClips(GameClips());
  ASSERT_EQ(audio.VoiceCount(), 3);
  audio.Play(0, GameClip::IncomeUpgrade, 1.0f);
  audio.Play(1, GameClip::Pop, 1.0f);
  audio.Play(2, GameClip::Whoosh, 1.0f);
  EXPECT_FALSE(FreeVoice(audio));
  // The clock runs 0.24, 0.26, 0.61, 0.91. Pop (0.25) frees voice 1 at the second step, Whoosh
  // (0.6) frees voice 2 at the third, and IncomeUpgrade (0.9) ends at the last.
  audio.Advance(0.24);
  EXPECT_FALSE(FreeVoice(audio));
  audio.Advance(0.02);
  EXPECT_EQ(FreeVoice(audio), 1);
  audio.Advance(0.35);
  EXPECT_EQ(FreeVoice(audio), 1);
  EXPECT_FALSE(audio.IsPlaying(2));
  EXPECT_TRUE(audio.IsPlaying(0));
  audio.Advance(0.3);
  EXPECT_FALSE(audio.IsPlaying(0));
}

TEST(HeadlessAudioDevice, ReplayRestartsAndNoneStops) {
  HeadlessAudioDevice audio;
  audio.LoadClips(GameClips());
  audio.Play(0, GameClip::Pop, 0.5f);
  audio.Advance(0.2);
  audio.Play(0, GameClip::Pop, 0.5f);
  audio.Advance(0.2);
  // 0.4 s have passed in total, longer than Pop's 0.25, but only 0.2 since the replay, so the
  // voice is still busy.
  EXPECT_TRUE(audio.IsPlaying(0));
  audio.Play(0, AudioClipId::None, 1.0f);
  EXPECT_FALSE(audio.IsPlaying(0));
}

TEST(HeadlessAudioDevice, RecordsPlaysAndRefusesBadInput) {
  HeadlessAudioDevice audio;
  audio.LoadClips(GameClips());
  test::LogWatch log;
  audio.Play(2, GameClip::SellRools, 0.75f);
  audio.Advance(0.5);
  // A volume above 1 is clamped to 1 and NaN becomes 0; both plays are still accepted and
  // recorded.
  audio.Play(0, GameClip::MergeWhoosh, 3.0f);
  audio.Play(1, GameClip::Pop, std::nanf(""));
  audio.Play(3, GameClip::Pop, 1.0f);
  audio.Play(-1, GameClip::Pop, 1.0f);
  // Unlike None, an unknown clip leaves the voice as it was, so MergeWhoosh goes on playing on
  // voice 0.
  audio.Play(0, static_cast<AudioClipId>(42), 1.0f);
  audio.Advance(-1.0);
  audio.Advance(std::nan(""));
  EXPECT_FALSE(audio.IsPlaying(3));
  EXPECT_FALSE(audio.IsPlaying(-1));
  EXPECT_TRUE(audio.IsPlaying(0));
  // Negative and NaN steps leave the clock at 0.5; a NaN let into the sum would spoil every later
  // time.
  EXPECT_DOUBLE_EQ(audio.Clock(), 0.5);
  EXPECT_EQ(log.Count(), 3u) << log.All();

  const auto& plays = audio.Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].voice, 2);
  EXPECT_EQ(plays[0].clip, GameClip::SellRools);
  EXPECT_EQ(plays[0].volume, 0.75f);
  EXPECT_EQ(plays[0].time, 0.0);
  EXPECT_EQ(plays[1].volume, 1.0f);
  EXPECT_EQ(plays[1].time, 0.5);
  EXPECT_EQ(plays[2].volume, 0.0f);
}

// The device knows no clip until the game hands it a table; then each voice lasts its row's length.
TEST(HeadlessAudioDevice, PlaysOnlyFromTheTableItWasHanded) {
  HeadlessAudioDevice audio;
  test::LogWatch log;
  audio.Play(0, GameClip::Pop, 1.0f);
  EXPECT_FALSE(audio.IsPlaying(0));
  EXPECT_EQ(log.CountContaining("audio: unknown clip 2"), 1u) << log.All();

  constexpr AudioClip kTable[] = {{"Short", 0.1, nullptr}, {"Long", 0.5, nullptr}};
  audio.LoadClips(kTable);
  audio.Play(0, AudioClipId{0}, 1.0f);
  audio.Play(1, AudioClipId{1}, 1.0f);
  // Two rows give the ids 0 and 1, so 2 is the first id past the end. It is logged and does not
  // count among the plays.
  audio.Play(2, AudioClipId{2}, 1.0f);
  audio.Advance(0.2);
  EXPECT_FALSE(audio.IsPlaying(0));
  EXPECT_TRUE(audio.IsPlaying(1));
  EXPECT_FALSE(audio.IsPlaying(2));
  EXPECT_EQ(audio.Plays().size(), 2u);
  EXPECT_EQ(log.CountContaining("audio: unknown clip 2"), 2u) << log.All();
}

}  // namespace
}  // namespace lumora
