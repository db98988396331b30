// The window client's parts that need no GL context: options, the canvas mapping, pacing, the test
// advertisements, sound, text layout, meshes and sprite looks.
#ifdef LUMORA_HAS_DESKTOP

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/ClientOptions.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/gl/AdOverlay.h"
#include "platform/gl/CanvasViewport.h"
#include "platform/gl/ClipSynth.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/gl/DesktopHaptics.h"
#include "platform/gl/DesktopShareSheet.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/FramePacer.h"
#include "platform/gl/MeshCatalog.h"
#include "platform/gl/ParticleView.h"
#include "platform/gl/Primitives.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/SpriteStyles.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/ViewFrustum.h"
#include "presentation/GameClips.h"
#include "support/Skips.h"
#include "support/TempFolder.h"

namespace lumora::test {
namespace {

// Each row is parsed on its own and must either give options or an error text, never neither. The
// refused rows cover values out of range, trailing characters, missing values, unknown flags, and
// flags such as --screenshot, --press and --layout given without --frames.
TEST(ClientOptionsTest, ReadsTheCommandLineAndRefusesWhatItCannotUse) {
  // For a refused row the three numbers are placeholders: the loop moves on before it reads them.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int width, height, frames;
  };
  const Case cases[] = {
      {{}, true, 540, 960, 0},
      {{"--window", "720x1280"}, true, 720, 1280, 0},
      {{"--frames", "240", "--screenshot", "/tmp/x.png"}, true, 540, 960, 240},
      {{"--data-dir", "/tmp/d", "--remote-config", "r.json", "--seed", "7"}, true, 540, 960, 0},
      {{"--window", "720"}, false, 0, 0, 0},
      {{"--window", "10x10"}, false, 0, 0, 0},
      {{"--window", "720x99999"}, false, 0, 0, 0},
      {{"--window", "axb"}, false, 0, 0, 0},
      {{"--frames", "0"}, false, 0, 0, 0},
      {{"--frames", "-3"}, false, 0, 0, 0},
      {{"--frames", "12x"}, false, 0, 0, 0},
      {{"--screenshot", "/tmp/x.png"}, false, 0, 0, 0},
      {{"--frames"}, false, 0, 0, 0},
      {{"--fullscreen"}, false, 0, 0, 0},
      {{"--seed", "many"}, false, 0, 0, 0},
      {{"--frames", "60", "--press", "MenuGame.OnClick_Settings@0.5"}, true, 540, 960, 60},
      {{"--press", "MenuGame.OnClick_Settings@0.5"}, false, 0, 0, 0},
      {{"--frames", "60", "--press", "MenuGame.OnClick_Settings"}, false, 0, 0, 0},
      {{"--frames", "60", "--press", "@2"}, false, 0, 0, 0},
      {{"--frames", "60", "--press", "A@-1"}, false, 0, 0, 0},
      {{"--frames", "60", "--press", "A@soon"}, false, 0, 0, 0},
      {{"--window", "390x844", "--safe-area", "47,0,34,0"}, true, 390, 844, 0},
      {{"--safe-area", "47,0,34"}, false, 0, 0, 0},
      {{"--safe-area", "47,0,34,0,1"}, false, 0, 0, 0},
      {{"--safe-area", "47,-1,34,0"}, false, 0, 0, 0},
      {{"--safe-area", "top"}, false, 0, 0, 0},
      {{"--frames", "60", "--layout", "/tmp/l.json"}, true, 540, 960, 60},
      {{"--layout", "/tmp/l.json"}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    const ParsedClientOptions parsed = ParseClientOptions(c.args);
    // Fatal on a mismatch, because the checks below dereference the options, which a refused line
    // does not have.
    ASSERT_EQ(parsed.options.has_value(), c.ok) << line << parsed.error;
    if (!c.ok) {
      EXPECT_FALSE(parsed.error.empty()) << line;
      continue;
    }
    EXPECT_EQ(parsed.options->windowWidth, c.width) << line;
    EXPECT_EQ(parsed.options->windowHeight, c.height) << line;
    EXPECT_EQ(parsed.options->frames, c.frames) << line;
  }

  // Presses keep their order on the line; the name may itself hold an '@'.
  const auto parsed =
      ParseClientOptions({"--frames", "9", "--press", "a@b@1.5", "--press", "c@0", "--seed", "4"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  ASSERT_EQ(parsed.options->presses.size(), 2u);
  EXPECT_EQ(parsed.options->presses[0].name, "a@b");
  EXPECT_DOUBLE_EQ(parsed.options->presses[0].seconds, 1.5);
  EXPECT_EQ(parsed.options->presses[1].name, "c");
  // A flag of its own tells a given seed from the default one, so any seed value, whatever the
  // default is, can be asked for.
  EXPECT_TRUE(parsed.options->seedGiven);
  EXPECT_EQ(parsed.options->seed, 4u);
  EXPECT_FALSE(ParseClientOptions({}).options->seedGiven);

  // Four different numbers, so that two swapped sides would show. The order is top, right, bottom,
  // left.
  const auto notch = ParseClientOptions({"--safe-area", "47,5,34,6"});
  ASSERT_TRUE(notch.options) << notch.error;
  EXPECT_EQ(notch.options->safeTop, 47.0f);
  EXPECT_EQ(notch.options->safeRight, 5.0f);
  EXPECT_EQ(notch.options->safeBottom, 34.0f);
  EXPECT_EQ(notch.options->safeLeft, 6.0f);
}

// Goes from a window point to the canvas, then from the expected canvas point to drawable pixels.
// The canvas keeps at least 1080 by 1920 units and grows along the longer side: a 390x844 window
// has 1080 / 390 = 2.77 units per pixel, so it is 844 * 2.77 = 2337.23 high.
TEST(CanvasViewportTest, WindowPointsLandOnTheCanvasFromTheBottomLeft) {
  struct Case {
    const char* what;
    int drawableW, drawableH;
    Vec2 window;  // window size in its own units
    Vec2 point;   // top-left origin
    Vec2 canvas;
  };
  // The y axis flips on the way. For the point (135, 720) in a 540x960 window, x is 135 * 2 = 270
  // and y is (960 - 720) * 2 = 480. The wide window has 1920 / 1080 = 1.78 units per pixel, which
  // puts its middle at x = 1706.67.
  const Case cases[] = {
      {"default window, top-left corner", 540, 960, {540, 960}, {0, 0}, {0, 1920}},
      {"default window, middle", 540, 960, {540, 960}, {270, 480}, {540, 960}},
      {"high density: twice the pixels", 1080, 1920, {540, 960}, {135, 720}, {270, 480}},
      // A wide window's canvas is 1920 high and wider than the reference: its left edge is still 0.
      {"wide window, middle", 1920, 1080, {1920, 1080}, {960, 540}, {1706.67f, 960}},
      {"wide window, bottom-left corner", 1920, 1080, {1920, 1080}, {0, 1080}, {0, 0}},
      {"tall phone: 1080 wide, taller", 390, 844, {390, 844}, {390, 0}, {1080, 2337.23f}},
  };
  for (const Case& c : cases) {
    const CanvasViewport v = CanvasViewport::Fit(c.drawableW, c.drawableH);
    const Vec2 got = v.WindowToCanvas(c.point, c.window);
    EXPECT_NEAR(got.x, c.canvas.x, 0.5f) << c.what;
    EXPECT_NEAR(got.y, c.canvas.y, 0.5f) << c.what;
    const Vec2 back = v.CanvasToDrawable(c.canvas);
    // Drawable pixels per window unit: 1 on an ordinary display, 1080 / 540 = 2 in the high
    // density row, where window x 135 must come back as pixel 270. Only x is compared on the way
    // back.
    const float ratio = static_cast<float>(c.drawableW) / c.window.x;
    EXPECT_NEAR(back.x, c.point.x * ratio, 0.5f) << c.what;
  }
}

// Time is a plain number handed in by the test, so no real waiting happens. The second argument of
// FramePresented says whether the picture moved and the third whether the window can be seen.
TEST(FramePacerTest, KeepsTheDisplayRateWhileThingsMoveAndSleepsWhenTheyStop) {
  FramePacer pacer;
  double now = 0.0;
  // The loop leaves now one frame past the last presented frame, so the wait checked below is that
  // of a loop running on schedule. The 1e-9 absorbs rounding from the repeated additions.
  for (int i = 0; i < 10; ++i, now += FramePacer::kFrameSeconds) pacer.FramePresented(now, true, true);
  EXPECT_FALSE(pacer.IsIdle());
  EXPECT_LE(pacer.WaitSeconds(now), FramePacer::kFrameSeconds + 1e-9);

  // Still pictures for longer than the settling time: a few frames a second.
  for (int i = 0; i < 60; ++i, now += FramePacer::kFrameSeconds) pacer.FramePresented(now, false, true);
  EXPECT_TRUE(pacer.IsIdle());
  // Two bounds, so that the pacer has to slow down clearly and yet keeps drawing at its idle rate.
  EXPECT_GT(pacer.WaitSeconds(now), FramePacer::kFrameSeconds * 2);
  EXPECT_LE(pacer.WaitSeconds(now), FramePacer::kIdleFrameSeconds + 1e-9);

  // A finger wakes it at once; a stall never queues frames to catch up.
  pacer.Wake(now);
  EXPECT_FALSE(pacer.IsIdle());
  // Exactly zero: the wait left over from the idle rate is dropped, so the answer to a touch is
  // not held up.
  EXPECT_EQ(pacer.WaitSeconds(now), 0.0);
  pacer.FramePresented(now + 5.0, true, true);
  // The frame comes 5 seconds late, yet the next one is timed from it. Counting from the missed
  // schedule would give a zero wait here and a run of frames with no pause.
  EXPECT_GT(pacer.WaitSeconds(now + 5.0), 0.0);

  // A hidden window idles whatever it draws.
  pacer.FramePresented(now + 6.0, true, false);
  EXPECT_TRUE(pacer.IsIdle());
}

// The handler set by Init appends each result code to results, so a test sees both which results
// came and when. The vector belongs to the fixture and outlives the wrappers, which are locals of
// the test bodies and hold a handler that points back to it.
class AdvertisingTest : public ::testing::Test {
 protected:
  // The handler goes in before anything can produce a result, and the pump after Initialize leaves
  // the wrapper ready to show.
  void Init(DesktopAdvertisingWrapper& ads) {
    ads.SetRewardedResultHandler([this](int code) { results.push_back(code); });
    ads.Initialize("1a2b3c4d5");
    ads.Pump();
  }
  std::vector<int> results;
};

TEST_F(AdvertisingTest, TheOverlayCountsDownThenOffersItsCloseButton) {
  // The second argument is the share of requests turned away; 0.0 keeps chance out of the tests
  // that need an advertisement.
  DesktopAdvertisingWrapper ads(1, 0.0);
  Init(ads);
  ASSERT_TRUE(ads.IsRewardedAvailable());
  ads.ShowRewarded("RW_Upgrade_Income_X");
  EXPECT_TRUE(ads.Overlay().IsOpen());
  // One at a time: while an overlay is open no other can be offered.
  EXPECT_FALSE(ads.IsRewardedAvailable());
  EXPECT_EQ(ads.Overlay().SecondsLeft(), 5);

  // Close is not there yet: a tap on its place does nothing.
  const Vec2 close = AdOverlay::CloseRect().Center();
  ads.Advance(2.2);
  // 5 less 2.2 leaves 2.8, shown as 3; cutting off the fraction would show 2 too early.
  EXPECT_EQ(ads.Overlay().SecondsLeft(), 3);
  ads.PointerDown(close);
  ads.PointerUp(close);
  ads.Pump();
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(ads.Overlay().IsOpen());

  // 2.2 + 3.0 = 5.2 seconds, just past the countdown of 5.
  ads.Advance(3.0);
  EXPECT_TRUE(ads.Overlay().CanClose());
  ads.PointerDown(close);
  ads.PointerUp(close);
  EXPECT_FALSE(ads.Overlay().IsOpen());
  // The overlay shuts on release but the result is held, so game code never runs from inside the
  // pointer call; it hears of it in the next Pump.
  EXPECT_TRUE(results.empty()) << "results wait for the pump";
  ads.Pump();
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(RewardedResult::Finished)}));
}

// Guards the moment when skip turns into close: a player who has earned the reward must not lose
// it through a press begun earlier.
TEST_F(AdvertisingTest, OnceTheRewardIsEarnedSkipIsGoneAndOnlyClosingIsLeftWhichGrants) {
  DesktopAdvertisingWrapper ads(1, 0.0);
  Init(ads);
  ads.ShowRewarded("RW_Bonus_AutoClick_Button");
  const Vec2 skip = AdOverlay::SkipRect().Center();
  // Pressed on skip in the countdown's last moment, released once earned: no skip any more.
  ads.Advance(AdOverlay::kCountdownSeconds - 0.1);
  // The press starts 0.1 s before the end and the release comes 0.1 s after it. What counts is the
  // state at release, so this skip no longer works.
  ads.PointerDown(skip);
  ads.Advance(0.2);
  ads.PointerUp(skip);
  // A whole new press on the old place of skip does nothing either; it is not only the late
  // release that is ignored.
  ads.PointerDown(skip);
  ads.PointerUp(skip);
  ads.Pump();
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(ads.Overlay().IsOpen());
  const Vec2 close = AdOverlay::CloseRect().Center();
  ads.PointerDown(close);
  ads.PointerUp(close);
  ads.Pump();
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(RewardedResult::Finished)}));
}

// A button acts when press and release both land on it. Two broken attempts come first, and the
// last, complete one shows that neither left the overlay stuck.
TEST_F(AdvertisingTest, SkippingEndsItWithNoRewardAndAReleaseElsewhereOrCancelledDoesNothing) {
  DesktopAdvertisingWrapper ads(1, 0.0);
  Init(ads);
  ads.ShowRewarded("RW_Sell");
  const Vec2 skip = AdOverlay::SkipRect().Center();
  // Pressed on skip, released off it: changed one's mind.
  ads.PointerDown(skip);
  // The middle of the 1080 by 1920 canvas, away from the skip button.
  ads.PointerUp({540, 960});
  ads.Pump();
  EXPECT_TRUE(ads.Overlay().IsOpen());
  // Pressed on skip as the window went away: the release that follows is nobody's.
  ads.PointerDown(skip);
  // Forgets the press. Without it the release below would match the press above and end the
  // advertisement unasked.
  ads.PointerCancel();
  ads.PointerUp(skip);
  ads.Pump();
  EXPECT_TRUE(ads.Overlay().IsOpen());
  ads.PointerDown(skip);
  ads.PointerUp(skip);
  ads.Pump();
  // One entry in all: the two abandoned presses added nothing of their own.
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(RewardedResult::Skipped)}));
}

// Covers a show before Initialize and a show while another is open. Both answer Failed, so a
// caller waiting for a result is never left without one.
TEST_F(AdvertisingTest, ShowsThatCannotRunFailFromThePump) {
  DesktopAdvertisingWrapper early(1, 0.0);
  early.SetRewardedResultHandler([this](int code) { results.push_back(code); });
  EXPECT_FALSE(early.IsRewardedAvailable());
  early.ShowRewarded("RW_Early");
  // Even an immediate refusal waits for the pump, so the handler is not called while ShowRewarded
  // is still running.
  EXPECT_TRUE(results.empty());
  early.Pump();
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(RewardedResult::Failed)}));

  // Both halves write to the same vector, so the first result has to go before the second half is
  // compared.
  results.clear();
  DesktopAdvertisingWrapper busy(1, 0.0);
  Init(busy);
  busy.ShowRewarded("RW_One");
  busy.ShowRewarded("RW_Two");
  busy.Pump();
  // The single Failed belongs to RW_Two. RW_One is still open and has no result yet, as the
  // placement below confirms.
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(RewardedResult::Failed)}));
  EXPECT_TRUE(busy.Overlay().IsOpen());
  EXPECT_EQ(busy.Overlay().Placement(), "RW_One");
}

// Counts how many of 1000 requests are granted for a given share, with a new wrapper for each
// count.
TEST_F(AdvertisingTest, TheUnavailableShareTurnsThatShareOfRequestsAway) {
  const auto availableOf = [this](double share) {
    DesktopAdvertisingWrapper ads(42, share);
    Init(ads);
    int available = 0;
    // Every call is a request with its own draw, so asking again can give another answer. A caller
    // should ask once and act on that answer.
    for (int i = 0; i < 1000; ++i) available += ads.IsRewardedAvailable();
    return available;
  };
  EXPECT_EQ(availableOf(0.0), 1000);
  EXPECT_EQ(availableOf(1.0), 0);
  // A share of 0.3 turns away about 300 of 1000. The spread of such a count is about 14.5 (the
  // root of 1000 * 0.3 * 0.7), so 60 either way is about four times that.
  EXPECT_NEAR(availableOf(0.3), 700, 60);
  // NaN fits no range, so it is taken as 0 and turns nothing away.
  EXPECT_EQ(availableOf(std::nan("")), 1000);
}

// Walks the clip table by index, relying on a clip's id being its place in the table.
TEST(ClipSynthTest, EveryClipLastsAsLongAsTheTableSaysAndNeverClicks) {
  constexpr int kRate = 48000;
  std::vector<std::vector<float>> clips;
  for (int i = 0; i < static_cast<int>(GameClips().size()); ++i) {
    const auto id = static_cast<AudioClipId>(i);
    const std::vector<float> s = SynthesiseClip(GameClips(), id, kRate);
    // Length in samples is seconds times rate, rounded: a clip of 0.25 s would have 12000 samples
    // at 48000 a second.
    ASSERT_EQ(static_cast<double>(s.size()), std::round(ClipDurationSeconds(GameClips(), id) * kRate))
        << ClipName(GameClips(), id);
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // Loud enough to hear, and with headroom below full scale at 1.0 for other voices mixed on
    // top.
    EXPECT_GT(peak, 0.5f) << ClipName(GameClips(), id);
    EXPECT_LE(peak, 0.81f) << ClipName(GameClips(), id);
    // A clip that began or ended far from zero would jump against the silence around it, which is
    // heard as a click.
    EXPECT_LT(std::abs(s.front()), 0.01f) << ClipName(GameClips(), id);
    EXPECT_LT(std::abs(s.back()), 0.01f) << ClipName(GameClips(), id);
    // Compared sample by sample with every clip before it, so each pair is checked once.
    for (const auto& other : clips)
      EXPECT_NE(other, s) << ClipName(GameClips(), id) << " sounds like another clip";
    clips.push_back(s);
  }
  EXPECT_TRUE(SynthesiseClip(GameClips(), AudioClipId::None, kRate).empty());
  // A number cast to an id must give an empty clip, not a read beyond the table.
  EXPECT_TRUE(SynthesiseClip(GameClips(), static_cast<AudioClipId>(17), kRate).empty());
}

// With no sound output nothing consumes samples, so Advance alone moves the voices on. Game logic
// that waits for a clip to end then behaves the same on a silent machine.
TEST(SdlAudioDeviceTest, WithoutAnOutputVoicesKeepTheClipsTime) {
  SdlAudioDevice audio(false);
  audio.LoadClips(GameClips());
  ASSERT_FALSE(audio.HasOutput());
  EXPECT_EQ(audio.VoiceCount(), 3);
  const double pop = ClipDurationSeconds(GameClips(), GameClip::Pop);
  audio.Play(1, GameClip::Pop, 0.4f);
  EXPECT_TRUE(audio.IsPlaying(1));
  EXPECT_FALSE(audio.IsPlaying(0));
  // Stops 0.01 s short of the clip's end; the next step of 0.02 s goes 0.01 s past it.
  audio.Advance(pop - 0.01);
  EXPECT_TRUE(audio.IsPlaying(1));
  audio.Advance(0.02);
  EXPECT_FALSE(audio.IsPlaying(1));

  audio.Play(2, GameClip::Whoosh, 1.0f);
  // Playing None on a busy voice silences it.
  audio.Play(2, AudioClipId::None, 1.0f);
  EXPECT_FALSE(audio.IsPlaying(2));

  const uint64_t mark = Log::NextNumber();
  // There are 3 voices, numbered 0 to 2, so voice 3 does not exist, and on the next line it is the
  // clip that does not. Each refusal writes one log line.
  audio.Play(3, GameClip::Pop, 1.0f);
  audio.Play(0, static_cast<AudioClipId>(9), 1.0f);
  EXPECT_FALSE(audio.IsPlaying(0));
  EXPECT_EQ(Log::Since(mark).size(), 2u);
  // Counts the Pop on voice 1 and the Whoosh on voice 2; the None and the two refused calls are
  // left out.
  EXPECT_EQ(audio.PlayCount(), 2);
}

// Calls Mix directly on a buffer, so the sums can be checked with no sound card.
TEST(SdlAudioDeviceTest, TheMixerAddsVoicesAtTheirVolumes) {
  SdlAudioDevice audio(false);
  audio.LoadClips(GameClips());
  // Filled with ones so that the zeros below prove Mix overwrites the buffer. Adding to what was
  // there would leave the ones standing.
  std::vector<float> out(2048, 1.0f);
  audio.Mix(out.data(), static_cast<int>(out.size()));
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));

  // A new device for each measurement starts the clip from its first sample, so the sums differ by
  // volume alone.
  const auto loudness = [&](float volume) {
    SdlAudioDevice device(false);
    device.LoadClips(GameClips());
    device.Play(0, GameClip::SellRools, volume);
    std::vector<float> mixed(4096);
    device.Mix(mixed.data(), static_cast<int>(mixed.size()));
    float sum = 0.0f;
    for (float v : mixed) sum += std::abs(v);
    return sum;
  };
  EXPECT_EQ(loudness(0.0f), 0.0f);
  EXPECT_GT(loudness(0.5f), 10.0f);
  // Twice the volume gives between 1.5 and 2 times the loudness: the mix may hold loud samples
  // back but must not add to them.
  EXPECT_GT(loudness(1.0f), loudness(0.5f) * 1.5f);
  EXPECT_LE(loudness(1.0f), loudness(0.5f) * 2.0f);
}

// Loads the font once per test and lays text out into a batch in memory. On a machine without the
// font the macro decides whether that is a skip or a failure.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!atlas.Load(FontAtlas::DefaultFontPath())) LUMORA_SKIP_OR_FAIL("no DejaVu font here");
  }
  Rect Lay(std::string_view text, Rect box, float size, Text::Align align = Text::Align::Center) {
    // Cleared on each call, so QuadCount speaks of the latest text alone.
    batch.Clear();
    TextStyle style;
    style.size = size;
    style.align = align;
    return DrawText(batch, atlas, text, box, style);
  }
  FontAtlas atlas;
  UiBatch batch;
};

TEST_F(TextLayoutTest, FitsLabelsIntoTheirBoxesAsAPhoneLabelWould) {
  const Rect box{0, 0, 600, 200};
  const Rect one = Lay("SELL", box, 60);
  // One quad for each of the four letters.
  EXPECT_EQ(batch.QuadCount(), 4u);
  EXPECT_NEAR(one.Center().x, 300.0f, 6.0f);
  EXPECT_NEAR(one.Center().y, 100.0f, 8.0f);
  EXPECT_GT(one.height, 30.0f);

  // Too wide for one line: wrapped, centred, inside the box.
  const Rect two = Lay("Sell rolls on the map to get more rope", box, 60);
  // The same size on more than one line is clearly taller than one line. A text shrunk to fit a
  // single line would fail this.
  EXPECT_GT(two.height, one.height * 1.6f);
  EXPECT_LE(two.width, box.width + 1.0f);
  // One word too wide for the box: shrunk to its width.
  const Rect squeezed = Lay("$1234567890", {0, 0, 200, 60}, 60);
  EXPECT_LE(squeezed.width, 201.0f);
  // Alignment moves the line to its side.
  EXPECT_LT(Lay("LEFT", box, 40, Text::Align::Left).x, 5.0f);
  const Rect right = Lay("RIGHT", box, 40, Text::Align::Right);
  // The box ends at 600, so the line has to end within 10 units of it.
  EXPECT_GT(right.x + right.width, 590.0f);
  // Nothing to show, nothing drawn.
  EXPECT_EQ(Lay("", box, 40).width, 0.0f);
  // Lay cleared the batch, and an empty text added no quad to it.
  EXPECT_EQ(batch.QuadCount(), 0u);
}

TEST_F(TextLayoutTest, ReadsUtf8AndShowsBrokenBytesAsAMark) {
  const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xFF!";
  std::vector<uint32_t> got;
  // The loop has no step of its own: NextCodepoint moves i. It has to move even on a bad byte, or
  // this would never end.
  for (size_t i = 0; i < text.size();) got.push_back(FontAtlas::NextCodepoint(text, i));
  // C3 A9 is two bytes for E9 and E2 82 AC three for 20AC. FF can start nothing and becomes FFFD,
  // and the '!' after it is still read, so a bad byte costs just itself.
  EXPECT_EQ(got, (std::vector<uint32_t>{'c', 'a', 'f', 0xE9, ' ', 0x20AC, ' ', 0xFFFD, '!'}));
  size_t cut = 0;
  // A three-byte character cut after its second byte: the reader must stop at the end of the text
  // instead of looking for the third.
  EXPECT_EQ(FontAtlas::NextCodepoint("\xE2\x82", cut), 0xFFFDu);
  EXPECT_TRUE(atlas.Find(0xE9).visible);
  EXPECT_EQ(atlas.Find(0x4E2D).advance, atlas.Find('?').advance) << "unknown characters show as '?'";
}

TEST(FontAtlasTest, AFileThatIsNoFontIsRefusedWithALogLine) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"empty.ttf", ""}, {"short.ttf", "\x00\x01"}, {"text.ttf", std::string(4096, 'x')}};
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load opens the file.
    std::ofstream(folder.path() / c.name, std::ios::binary) << c.bytes;
    FontAtlas atlas;
    EXPECT_FALSE(atlas.Load(folder.path() / c.name)) << c.name;
    // A failed load must leave the atlas marked as not loaded, since callers may ask later instead
    // of keeping the result.
    EXPECT_FALSE(atlas.IsLoaded()) << c.name;
  }
  FontAtlas missing;
  EXPECT_FALSE(missing.Load(folder.path() / "none.ttf"));
}

// The atlas holds distances: the edge at kOnEdge, more inside the ink, less outside, nothing far away.
TEST_F(TextLayoutTest, TheAtlasHoldsDistancesFromEachGlyphsEdge) {
  // Reads the atlas at a place inside a glyph's box, u and v running from 0 to 1. The fractions
  // are scaled to pixels and cut to whole numbers, so the answer is the nearest lower texel with
  // no blending.
  const auto texel = [&](const FontAtlas::Glyph& g, float u, float v) {
    const float x = (g.u0 + (g.u1 - g.u0) * u) * static_cast<float>(atlas.Width());
    const float y = (g.v1 + (g.v0 - g.v1) * v) * static_cast<float>(atlas.Height());
    return static_cast<int>(
        atlas.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(atlas.Width()) + static_cast<size_t>(x)]);
  };
  const FontAtlas::Glyph& dot = atlas.Find('.');
  ASSERT_TRUE(dot.visible);
  EXPECT_GT(texel(dot, 0.5f, 0.5f), FontAtlas::kOnEdge + 20) << "the middle of a dot is well inside";
  EXPECT_LT(texel(dot, 0.02f, 0.02f), 30) << "the padding's corner is far outside";
  // From the middle of the dot outward the distance only falls.
  int last = 256;
  // Walks from the middle to the left side. The first value cannot fail, as last starts above any
  // byte, and the 1 of slack allows for rounding between neighbouring texels.
  for (float u = 0.5f; u > 0.0f; u -= 0.05f) {
    const int here = texel(dot, u, 0.5f);
    EXPECT_LE(here, last + 1) << u;
    last = here;
  }
  // A ring: inside its stroke, then its hole is outside again.
  const FontAtlas::Glyph& o = atlas.Find('o');
  EXPECT_LT(texel(o, 0.5f, 0.5f), FontAtlas::kOnEdge);
  int strongest = 0;
  // The stroke's exact place depends on the font, so the left half is scanned and its strongest
  // value taken.
  for (float u = 0.1f; u < 0.5f; u += 0.02f) strongest = std::max(strongest, texel(o, u, 0.5f));
  EXPECT_GT(strongest, FontAtlas::kOnEdge + 10);
  // A space takes up width but has no ink, so there is nothing to draw for it.
  EXPECT_FALSE(atlas.Find(' ').visible);
}

// Checks that each name gives the right kind and slot count, then that the index data is sound
// enough to hand to the graphics card.
TEST(MeshCatalogTest, NamesBuildShapesWithTheirMaterialSlots) {
  struct Case {
    const char* name;
    MeshRecipe::Kind kind;
    int slots;
    bool known;
  };
  // For roll_part and rope_piece the number is the count of material slots, capped at 12, so 40
  // gives 12. For reel_frame it picks a variant and the slots stay at 1. An unknown name still
  // builds a one-slot shape, with known set to false.
  const Case cases[] = {
      {"rotor_base", MeshRecipe::Kind::Static, 1, true},
      {"roll_part_1", MeshRecipe::Kind::Static, 1, true},
      {"roll_part_7", MeshRecipe::Kind::Static, 7, true},
      {"rope_piece_12", MeshRecipe::Kind::Static, 12, true},
      {"rope_piece_40", MeshRecipe::Kind::Static, 12, true},
      {"knit_stitch", MeshRecipe::Kind::Static, 2, true},
      {"reel_frame_3", MeshRecipe::Kind::Static, 1, true},
      {"rope_strand", MeshRecipe::Kind::Strand, 0, true},
      {"knit_rope_piece", MeshRecipe::Kind::Strand, 0, true},
      {"sphere", MeshRecipe::Kind::Static, 1, true},
      {"a_new_decoration", MeshRecipe::Kind::Static, 1, false},
  };
  for (const Case& c : cases) {
    const MeshRecipe r = BuildMesh(c.name);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.known, c.known) << c.name;
    EXPECT_EQ(r.data.SlotCount(), c.slots) << c.name;
    // A strand's recipe carries a radius and no parts, as its tube is built later along a path, so
    // the index checks do not apply.
    if (r.kind == MeshRecipe::Kind::Strand) {
      EXPECT_GT(r.strandRadius, 0.0f) << c.name;
      continue;
    }
    // Every index points at a vertex, and the parts cover every index once, in order.
    uint32_t covered = 0;
    // Each part must begin where the one before it ended. A gap would leave triangles undrawn and
    // an overlap would draw some twice, with two materials.
    for (const MeshPart& p : r.data.parts) {
      EXPECT_EQ(p.firstIndex, covered) << c.name;
      covered += p.indexCount;
    }
    EXPECT_EQ(covered, r.data.indices.size()) << c.name;
    for (uint32_t i : r.data.indices) ASSERT_LT(i, r.data.vertices.size()) << c.name;
    // Lighting takes normals to have length 1; a zero or stretched one would shade the surface
    // wrongly.
    for (const MeshVertex& v : r.data.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << c.name;
  }
}

// The mesh shader tells a face's inside from its outside by its winding, so every triangle must wind
// counter-clockwise seen from the side its normals point to.
TEST(MeshCatalogTest, EveryTriangleWindsTowardItsNormals) {
  const char* names[] = {"rotor_base",    "slot_seat",      "reel_spool",
                         "money_marker",  "decor_pinwheel", "decor_sheep",
                         "output_spool",  "roll_core",      "knit_stitch",
                         "knit_reel",     "knit_reel_lock", "knit_reel_selection",
                         "knit_needle",   "tutorial_arrow", "box",
                         "sphere",        "cylinder",       "torus",
                         "disc",          "quad",           "cone",
                         "roll_part_1",   "roll_part_12",   "rope_piece_1",
                         "rope_piece_12", "reel_frame_0",   "reel_frame_1",
                         "reel_frame_2",  "reel_frame_3",   "a_new_decoration"};
  // A new mesh name has to be added to the list by hand, or its winding goes unchecked.
  for (const char* name : names) {
    const MeshRecipe r = BuildMesh(name);
    int wrong = 0;
    const auto& v = r.data.vertices;
    const auto& ix = r.data.indices;
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
      const MeshVertex& a = v[ix[t]];
      const MeshVertex& b = v[ix[t + 1]];
      const MeshVertex& c = v[ix[t + 2]];
      // The cross product points to the side from which a, b, c run counter-clockwise, and its
      // length is twice the triangle's area.
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::dot(face, face) < 1e-14f) continue;  // a sliver at a pole has no side
      // The three normals are added without being averaged, because only the sign of the product
      // matters: below zero, face and normals point to opposite sides.
      if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name << " of " << ix.size() / 3;
  }
  // Strands are tubes rebuilt every frame along a bending path.
  MeshData strand;
  // Bends along all three axes, since a straight path would not show a ring that turns over
  // between two points.
  const Vec3 path[] = {{0, 0, 0}, {0.2f, 0.5f, 0}, {0.1f, 1.0f, 0.3f}, {-0.4f, 1.2f, 0.2f}};
  primitives::Tube(strand, path, 4, 0.05f, 6, Vec4(1.0f));
  for (size_t t = 0; t + 2 < strand.indices.size(); t += 3) {
    const MeshVertex& a = strand.vertices[strand.indices[t]];
    const MeshVertex& b = strand.vertices[strand.indices[t + 1]];
    const MeshVertex& c = strand.vertices[strand.indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Strictly above zero, so a strand may hold no flat triangles either, unlike the meshes above.
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "strand triangle " << t / 3;
  }
}

// Back faces of a part not marked two-sided are culled, which is only right on a closed surface: every
// edge of its triangles is shared by another triangle of the mesh (a stripe of a roll is closed by the
// other stripes).
TEST(MeshCatalogTest, PartsDrawnOneSidedAreClosed) {
  const char* names[] = {"rotor_base",
                         "slot_seat",
                         "reel_spool",
                         "money_marker",
                         "decor_pinwheel",
                         "decor_sheep",
                         "output_spool",
                         "roll_core",
                         "knit_stitch",
                         "knit_reel",
                         "knit_reel_lock",
                         "knit_reel_selection",
                         "knit_needle",
                         "tutorial_arrow",
                         "box",
                         "sphere",
                         "cylinder",
                         "torus",
                         "disc",
                         "quad",
                         "cone",
                         "roll_part_1",
                         "roll_part_5",
                         "roll_part_12",
                         "rope_piece_1",
                         "rope_piece_12",
                         "reel_frame_0",
                         "reel_frame_1",
                         "reel_frame_2",
                         "reel_frame_3",
                         "a_new_decoration"};
  using Point = std::tuple<long, long, long>;
  // Vertices at one place are often stored several times with different normals, so corners are
  // matched by position, rounded to 1/10000: 0.12344 and 0.12341 both become 1234. Matching by
  // index would see an open edge at every crease.
  const auto key = [](const Vec3& p) -> Point {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  int oneSided = 0;
  for (const char* name : names) {
    const MeshRecipe r = BuildMesh(name);
    // Uses are counted over all parts of the mesh, while mustClose lists edges of one-sided parts
    // alone. That is how one stripe can be closed by another, or by a two-sided part.
    std::map<std::pair<Point, Point>, int> uses;
    std::vector<std::pair<Point, Point>> mustClose;
    for (const MeshPart& part : r.data.parts) {
      oneSided += part.twoSided ? 0 : 1;
      for (uint32_t k = part.firstIndex; k + 2 < part.firstIndex + part.indexCount; k += 3) {
        const Point c[3] = {key(r.data.vertices[r.data.indices[k]].position),
                            key(r.data.vertices[r.data.indices[k + 1]].position),
                            key(r.data.vertices[r.data.indices[k + 2]].position)};
        // With two corners in one place, an edge would run from a point to itself and upset the
        // count.
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;  // a sliver at a pole
        for (int e = 0; e < 3; ++e) {
          // Puts the two ends in a fixed order, so neighbours that run along the edge in opposite
          // directions count as the same edge. The pair refers into c, and the map and the list
          // both store copies, so nothing points at c after this round.
          const auto edge = std::minmax(c[e], c[(e + 1) % 3]);
          ++uses[edge];
          if (!part.twoSided) mustClose.push_back(edge);
        }
      }
    }
    int open = 0;
    // Done after all parts are counted, as a later part may close an earlier one. An edge used
    // twice adds 0, and one used once or three times adds 1 for each listing.
    for (const auto& edge : mustClose) open += uses[edge] % 2;
    EXPECT_EQ(open, 0) << name;
  }
  // If every part were marked two-sided, the loop above would pass without checking anything.
  EXPECT_GT(oneSided, 20);
}

// The eye stands at z = 10 and looks toward the origin through a tall 9:16 view, so a sphere at z
// = 20 is behind it.
TEST(ViewFrustumTest, LeavesOutOnlyWhatTheViewCannotSee) {
  const RenderView view = RenderView::LookAt({0, 0, 10}, {0, 0, 0}, 40.0f, 9.0f / 16.0f, Color{});
  const ViewFrustum frustum(view.ViewProjection());
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, true},       // straight ahead
      {{0, 0, 20}, 0.5f, false},     // behind the eye
      {{30, 0, 0}, 1.0f, false},     // far to the right
      {{30, 0, 0}, 40.0f, true},     // big enough to reach back into view
      {{0, -20, 0}, 1.0f, false},    // below
      {{0, 0, -5000}, 1.0f, false},  // past the far plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(frustum.SeesSphere(c.centre, c.radius), c.seen)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
  // A placed mesh: its sphere moves and grows with the object's matrix.
  Mat4 world = glm::translate(Mat4(1.0f), Vec3(9.0f, 0, 0));
  // At x = 9 a sphere of radius 1 stays wholly to the right of the view.
  EXPECT_FALSE(frustum.SeesPlaced(world, Vec3(0.0f), 1.0f));
  // The stretch is along z alone, yet the radius grows to 8 in all directions and reaches back to
  // x = 1. Using the largest scale may keep an object that cannot be seen, but does not drop one
  // that can.
  world = glm::scale(world, Vec3(1.0f, 1.0f, 8.0f));
  EXPECT_TRUE(frustum.SeesPlaced(world, Vec3(0.0f), 1.0f));
}

// Names the table does not know get a fallback look, so new art shows up before anyone gives it a
// style.
TEST(SpriteLookTest, KnownNamesHaveTheirLookAndNewOnesStillShow) {
  EXPECT_EQ(LookOf("").shape, SpriteLook::Shape::None);
  EXPECT_EQ(LookOf("button_close").icon, SpriteIcon::Close);
  EXPECT_TRUE(LookOf("button_close").raised);
  EXPECT_EQ(LookOf("rope_level_4").icon, SpriteIcon::Reel);
  EXPECT_EQ(LookOf("knit_icon_sock").icon, SpriteIcon::Garment);
  // The button_ start is enough for the raised look, even when the rest of the name is new.
  EXPECT_TRUE(LookOf("button_from_next_week").raised);
  const SpriteLook a = LookOf("badge_from_next_week");
  EXPECT_FALSE(a.known);
  // The fallback colour follows from the name: the same name gives the same colour each time, and
  // these two names give different ones.
  EXPECT_EQ(a.base, LookOf("badge_from_next_week").base);
  EXPECT_NE(a.base, LookOf("another_badge").base);
  EXPECT_GT(a.base.a, 0.0f);
}

TEST(DesktopHapticsTest, APulseNudgesThePictureBrieflyAndRecordsIt) {
  double now = 10.0;
  // The clock is a function that reads the local now, so the test decides when the pulse happens.
  DesktopHaptics haptics([&now] { return now; });
  EXPECT_EQ(haptics.NudgeOffset(now), Vec2(0.0f));
  haptics.Play(HapticPreset::RigidImpact);
  ASSERT_EQ(haptics.Pulses().size(), 1u);
  EXPECT_EQ(haptics.Pulses()[0].time, 10.0);
  // Looks an eighth of the way in, where the swing is under way. It must be at least a pixel to be
  // noticed and no more than the limit for this preset.
  const float swing = std::abs(haptics.NudgeOffset(now + DesktopHaptics::kNudgeSeconds / 8).x);
  EXPECT_GE(swing, 1.0f);
  EXPECT_LE(swing, DesktopHaptics::kRigidPixels);
  // Exactly zero at the end, so the picture does not stay shifted after the pulse.
  EXPECT_EQ(haptics.NudgeOffset(now + DesktopHaptics::kNudgeSeconds), Vec2(0.0f));
}

TEST(DesktopShareSheetTest, TheNoticeSaysWhereThePictureWentThenFades) {
  TempFolder folder;
  double now = 0.0;
  DesktopShareSheet sheet(folder.path(), [&now] { return now; });
  EXPECT_FALSE(sheet.CurrentNotice(now));
  const auto picture = folder.path() / "Image.png";
  std::ofstream(picture) << "png";
  // Returns the path where the picture was kept, empty on failure; the notice shows that same
  // path.
  const auto kept = sheet.Share(picture, "Lumora", "look", "https://example.invalid");
  ASSERT_FALSE(kept.empty());
  auto notice = sheet.CurrentNotice(now);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->detail, kept.string());
  EXPECT_EQ(notice->opacity, 1.0f);
  now = DesktopShareSheet::kNoticeSeconds - 0.25;
  // Half visible 0.25 s before the end, which puts the whole fade in the last 0.5 s.
  EXPECT_NEAR(sheet.CurrentNotice(now)->opacity, 0.5f, 0.01f);
  now = DesktopShareSheet::kNoticeSeconds;
  EXPECT_FALSE(sheet.CurrentNotice(now));

  // A picture that is not there: the notice says so.
  sheet.Share(folder.path() / "missing.png", "Lumora", "look", "");
  // The clock still stands where the first notice ended, so what shows now was started by the
  // failed share.
  ASSERT_TRUE(sheet.CurrentNotice(now));
  EXPECT_EQ(sheet.CurrentNotice(now)->title, "COULD NOT SHARE");
}

TEST(ParticleViewTest, EachPlayBurstsAgainAndEndsWithItsDuration) {
  ParticleEffect effect;
  effect.particleCount = 30;
  effect.duration = 1.0f;
  effect.Play();
  ParticleView view;
  std::vector<ParticleInstance> out;
  const Mat4 at(1.0f);
  // The 7 identifies the effect between calls. The burst's clock starts at the first Collect after
  // Play, here at 5.0, not at the call to Play, which is given no time.
  view.Collect(effect, 7, ParticleView::Style::Burst, at, 5.0, out);
  EXPECT_EQ(out.size(), 30u);
  // Collect adds to the list, so what is left from the last call has to go first.
  out.clear();
  // 6.3 - 5.0 = 1.3 s, past the duration of 1.
  view.Collect(effect, 7, ParticleView::Style::Burst, at, 6.3, out);
  EXPECT_TRUE(out.empty()) << "a burst is over after its duration";
  effect.Play();
  // Same effect and same number, but the new Play is noticed and the burst begins again at 6.4.
  view.Collect(effect, 7, ParticleView::Style::Burst, at, 6.4, out);
  EXPECT_EQ(out.size(), 30u) << "a restart plays anew";
  // Effects not seen for two frames are forgotten.
  view.EndFrame();
  // The first EndFrame closes the frame in which the effect was collected; this one and the next
  // are the two without it.
  view.EndFrame();
  view.EndFrame();
  EXPECT_EQ(view.Tracked(), 0u);
  // The "(Clone)" on the end of an instance's name does not keep its style from being found.
  EXPECT_EQ(ParticleView::StyleFor("FX_Confetti(Clone)"), ParticleView::Style::Confetti);
}

}  // namespace
}  // namespace lumora::test

#endif  // LUMORA_HAS_DESKTOP
