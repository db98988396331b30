/*
 * Plays sounds through the manager and checks both ends: the AudioSource components it picks and
 * the voices of the test device behind them. A sound goes to the first source that is not playing
 * and is dropped when there is none, so the order of calls and the frames run between them decide
 * which source each test must look at.
 */
#include <array>

#include "PresentationTestSupport.h"
#include "engine/Log.h"
#include "persistence/PrefUtility.h"
#include "presentation/AudioSource.h"
#include "presentation/InGameAudioManager.h"

namespace lumora::test {
namespace {

// The sound player with its three sources wired to the device's three voices.
class AudioTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    GameObject& root = scene.CreateObject("Audio");
    manager = &root.AddComponent<InGameAudioManager>();
    for (int i = 0; i < 3; ++i) {
      sources[i] = &root.CreateChild("Source").AddComponent<AudioSource>();
      // Source i speaks through voice i, which is why the tests can compare sources[0] with
      // voices[0].
      sources[i]->voice = i;
      manager->source[i] = sources[i];
    }
  }

  std::array<AudioSource*, 3> sources{};
  InGameAudioManager* manager = nullptr;
};

TEST_F(AudioTest, InstanceIsTheLiveManager) {
  EXPECT_EQ(InGameAudioManager::Instance, manager);
  scene.Destroy(manager->gameObject());
  Frames(1);
  EXPECT_EQ(InGameAudioManager::Instance, nullptr);
}

TEST_F(AudioTest, ShortcutsPlayTheirClipAtTheirVolume) {
  struct Case {
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*shortcut)(InGameAudioManager&);
    AudioClipId clip;
    float volume;
  };
  const Case cases[] = {
      {[](InGameAudioManager& m) { m.PlayWhoosh(); }, GameClip::Whoosh, 0.5f},
      {[](InGameAudioManager& m) { m.PlaySell(); }, GameClip::SellRools, 0.35f},
      {[](InGameAudioManager& m) { m.PlayPop(); }, GameClip::Pop, 0.4f},
      {[](InGameAudioManager& m) { m.PlayMergeWhoosh(); }, GameClip::MergeWhoosh, 0.25f},
      {[](InGameAudioManager& m) { m.PlayIncomeUpgrade(); }, GameClip::IncomeUpgrade, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.clip));
    c.shortcut(*manager);
    EXPECT_EQ(sources[0]->clip, c.clip);
    EXPECT_FLOAT_EQ(sources[0]->volume, c.volume);
    EXPECT_EQ(audio.voices[0].clip, c.clip);
    EXPECT_FLOAT_EQ(audio.voices[0].volume, c.volume);
    Frames(30);  // past the clip, so the next one finds the first source free again
  }
}

TEST_F(AudioTest, FirstFreeSourceTakesTheSoundAndAFourthIsDropped) {
  manager->PlayWhoosh();
  manager->PlayPop();
  manager->PlaySell();
  // All three sources are busy by now, since no frame has run, so this sound is dropped and does
  // not cut another off.
  manager->PlayIncomeUpgrade();
  EXPECT_EQ(audio.plays, 3);
  EXPECT_EQ(sources[0]->clip, GameClip::Whoosh);
  EXPECT_EQ(sources[1]->clip, GameClip::Pop);
  EXPECT_EQ(sources[2]->clip, GameClip::SellRools);
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());

  Frames(30);
  for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
  // Idle sources keep their last clip: source 0 takes the new sound while source 1 still shows
  // Pop.
  manager->PlayMergeWhoosh();
  EXPECT_EQ(sources[0]->clip, GameClip::MergeWhoosh);
  EXPECT_EQ(sources[1]->clip, GameClip::Pop);
}

TEST_F(AudioTest, SoundOffChangesNoSource) {
  PrefUtility::SetSoundState(false);
  manager->PlayWhoosh();
  manager->PlayPop();
  for (AudioSource* s : sources) EXPECT_EQ(s->clip, AudioClipId::None);
  EXPECT_EQ(audio.plays, 0);

  // The preference is read at every sound, not cached.
  PrefUtility::SetSoundState(true);
  manager->PlayPop();
  EXPECT_EQ(sources[0]->clip, GameClip::Pop);
}

TEST_F(AudioTest, DisabledFirstSourceSilencesThePlayer) {
  // A disabled source ends the search, it is not passed over: sources 1 and 2 are free here and
  // still get nothing. An empty slot, by contrast, is skipped.
  sources[0]->SetEnabled(false);
  manager->PlayPop();
  for (AudioSource* s : sources) EXPECT_EQ(s->clip, AudioClipId::None);
  EXPECT_EQ(audio.plays, 0);
}

TEST_F(AudioTest, MissingSourcesAreSkipped) {
  manager->source[1] = nullptr;
  manager->PlayPop();
  // Source 0 is busy and slot 1 is empty, so the sound lands on source 2.
  manager->PlayWhoosh();
  EXPECT_EQ(sources[0]->clip, GameClip::Pop);
  EXPECT_EQ(sources[2]->clip, GameClip::Whoosh);
  manager->source[0] = nullptr;
  // Slots 0 and 1 are now empty and source 2 is still playing, so nothing can take this sound and
  // the count stays at 2.
  manager->PlaySell();
  EXPECT_EQ(audio.plays, 2);
}

TEST_F(AudioTest, WithoutADeviceNothingPlaysOrCrashes) {
  // Taken away after the sources were set up, so the device has to be looked up when a sound is
  // played.
  Services::Current().audio = nullptr;
  manager->PlayPop();
  manager->PlayWhoosh();
  for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.plays, 0);
}

TEST_F(AudioTest, AVoiceTheDeviceLacksIsReportedOnce) {
  // The device has three voices. Source 0 never starts playing, so the second sound picks it
  // again; plays staying at 0 shows that it did not move on to a working source, and the error is
  // not logged twice.
  sources[0]->voice = 7;
  const size_t errors = Log::ErrorCount();
  manager->PlayPop();
  manager->PlayPop();
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(audio.plays, 0);
}

}  // namespace
}  // namespace lumora::test
