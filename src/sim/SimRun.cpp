#include "sim/SimRun.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "driver/Driver.h"
#include "engine/persistence/SimulationSaves.h"
#include "platform/headless/JsonRemoteConfig.h"
#include "sim/GameView.h"
#include "sim/Milestones.h"
#include "sim/RunRecorder.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

EconomyModel ModelFor(const RunSettings& settings) {
  if (!settings.remoteConfig) {
    JsonRemoteConfig none;
    return EconomyModel::FromRemote(none);
  }
  JsonRemoteConfig remote = JsonRemoteConfig::FromFile(*settings.remoteConfig);
  return EconomyModel::FromRemote(remote);
}

constexpr double kLongestStretch = 2.0;
// Game times are whole frames; a sum of frames may miss a round number by rounding.
constexpr double kTimeSlack = 1e-6;

// Plays until the end of the run and answers what happened.
class Session {
 public:
  Session(const RunSettings& settings, const fs::path& data)
      : settings_(settings),
        bot_(settings.bot, ModelFor(settings)),
        driver_(HeadlessGame::Options{data, settings.remoteConfig, settings.seed, false, true}),
        commands_(driver_.commands()),
        recorder_(settings.runDir),
        random_(settings.seed) {
    if (settings.trace) trace_.open(settings.runDir / "trace.log", std::ios::binary | std::ios::trunc);
  }

  bool ok() const { return recorder_.ok(); }

  void Play() {
    const double end = settings_.hours * 3600.0;
    double nextSample = 0;
    for (;;) {
      // Read straight into the last look, which the report takes its final figures from.
      last_ = GameView::Read(driver_.game().scene());
      const GameView& view = last_;
      milestones_.Observe(time_, view);
      recorder_.Observe(time_, view, bot_);
      if (time_ + kTimeSlack >= nextSample) {
        recorder_.Sample(time_, view);
        nextSample += settings_.sampleSeconds;
      }
      CountOfflineEarnings();
      if (time_ + kTimeSlack >= end) return;
      if (LeaveDue()) {
        Leave();
        continue;
      }
      ++decisions_;
      bot_.SetEarnedPerSecond(recorder_.EarnedPerSecond());
      const std::vector<std::string> commands = bot_.Decide(view, time_);
      for (const std::string& command : commands) Send(command);
      quiet_ = commands.empty() && !view.popupOpen ? quiet_ + 1 : 0;
      // Rows of the series fall on whole sample periods, so seeds line up sample by sample.
      const double toSample = nextSample - time_;
      Pass(std::min({Stretch() * Reaction(), end - time_, toSample}), bot_.TapRate(view));
    }
  }

  Json Report() const {
    Json final{{"money", last_.money},
               {"rope", last_.rope},
               {"totalRope", last_.totalRope},
               {"map", last_.map},
               {"addLevel", last_.addLevel},
               {"mergeLevel", last_.mergeLevel},
               {"incomeLevel", last_.incomeLevel},
               {"reels", last_.reels},
               {"earned", recorder_.Earned()},
               {"spent", recorder_.Spent()},
               {"offlineEarned", offlineEarned_},
               {"sessions", sessions_}};
    return Json{{"milestones", milestones_.ToJson()},
                {"final", final},
                {"gameSeconds", time_},
                {"decisions", decisions_},
                {"refusals", refusals_},
                {"purchases", recorder_.Purchases()},
                {"taps", taps_},
                {"gameCpuSeconds", playCpu_}};
  }

 private:
  // Game time counts play only: the time away passes on the wall clock, between sessions.
  bool LeaveDue() const {
    return settings_.sessionMinutes > 0 &&
           time_ + kTimeSlack >= static_cast<double>(sessions_) * settings_.sessionMinutes * 60.0;
  }

  void Leave() {
    ++sessions_;
    char command[48];
    std::snprintf(command, sizeof command, "restart %.0f", settings_.awayMinutes * 60.0);
    Send(command);
    // The new game starts with no finger down and its analytics counted from 0.
    bot_.Answer("up ", true);
    eventMark_ = 0;
    quiet_ = 0;
  }

  // What the welcome-back popup paid, as the game reported it.
  void CountOfflineEarnings() {
    const HeadlessAnalytics& analytics = driver_.game().platform().Analytics();
    if (analytics.NextSeq() == eventMark_) return;
    for (const AnalyticsRecord& e : analytics.EventsSince(eventMark_))
      if (e.name == "offline_earnings")
        offlineEarned_ += HeadlessAnalytics::ToJson(e)["params"].value("amount", 0.0);
    eventMark_ = analytics.NextSeq();
  }

  // A bot's command, called in the same process: presses and touches go straight to the command set,
  // only what a bot seldom sends goes through the text protocol.
  std::string Run(std::string_view command) {
    const size_t space = command.find(' ');
    const std::string_view verb = command.substr(0, space);
    const std::string_view name = space == std::string_view::npos ? "" : command.substr(space + 1);
    if (verb == "press") return std::string(commands_.PressButton(name));
    if (verb == "down" || verb == "up") return std::string(commands_.Touch(verb == "down", name));
    if (command == "ad finished") {
      commands_.ExpectAd(HeadlessAdvertisingWrapper::ScriptedOutcome::Finished);
      return {};
    }
    const Json answer = commands_.Execute(command);
    return answer.value("ok", false) ? std::string() : answer.value("error", std::string("refused"));
  }

  bool Send(std::string_view command) {
    const std::string refusal = Run(command);
    const bool accepted = refusal.empty();
    if (trace_.is_open())
      trace_ << FormatNumber(time_) << ' ' << command << " -> " << (accepted ? "ok" : refusal) << '\n';
    bot_.Answer(command, accepted);
    if (!accepted) ++refusals_;
    return accepted;
  }

  void AdvanceFrames(long frames) {
    if (frames <= 0) return;
    const double start = CpuSeconds();
    time_ = commands_.AdvanceBy(static_cast<double>(frames) * HeadlessGame::kFrameSeconds);
    playCpu_ += CpuSeconds() - start;
  }

  // While the bot keeps finding nothing to do it looks less often, up to kLongestStretch: the screen
  // costs more to read than a few frames cost to play.
  double Stretch() const {
    const double longer = settings_.stepSeconds * static_cast<double>(1 << std::min(quiet_ / 2, 4));
    return std::min(longer, std::max(settings_.stepSeconds, kLongestStretch));
  }

  // A player does not look at the screen on a fixed beat: each look comes after half to one and a half
  // times the usual gap, drawn from the run's seed, so seeds differ even where the game draws nothing.
  double Reaction() {
    const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return 0.5 + unit;
  }

  // A stretch of game time, whole frames and at least one, with the bot's taps spread over it.
  void Pass(double seconds, double tapRate) {
    const long frames = std::max(1L, std::lround(seconds / HeadlessGame::kFrameSeconds));
    tapDebt_ += tapRate * static_cast<double>(frames) * HeadlessGame::kFrameSeconds;
    const long taps = std::min(frames, static_cast<long>(std::floor(tapDebt_)));
    tapDebt_ -= static_cast<double>(taps);
    long done = 0;
    for (long i = 0; i < taps; ++i) {
      if (!Send("down MenuGame.Touch")) break;
      Send("up MenuGame.Touch");
      ++taps_;
      const long until = (i + 1) * frames / taps;
      AdvanceFrames(until - done);
      done = until;
    }
    AdvanceFrames(frames - done);
  }

  const RunSettings& settings_;
  Bot bot_;
  Driver driver_;
  DriverCommands& commands_;
  RunRecorder recorder_;
  Milestones milestones_;
  GameView last_;
  double time_ = 0;
  double tapDebt_ = 0;
  long decisions_ = 0;
  long refusals_ = 0;
  long taps_ = 0;
  int quiet_ = 0;
  int sessions_ = 1;
  uint64_t eventMark_ = 0;
  double offlineEarned_ = 0;
  std::mt19937_64 random_;
  double playCpu_ = 0;
  std::ofstream trace_;
};

}  // namespace

double DefaultSamplePeriod(double hours) {
  return std::max(1.0, std::round(hours * 3600.0 / 1000.0));
}

Json RunSimulation(const RunSettings& settings) {
  Json report{{"seed", settings.seed}, {"bot", settings.bot.Name()}, {"hours", settings.hours}};
  std::error_code ec;
  const fs::path data = settings.runDir / "data";
  fs::remove_all(data, ec);
  fs::create_directories(data, ec);
  if (ec) {
    report["error"] = "cannot make the data folder " + data.string() + ": " + ec.message();
    return report;
  }
  const double cpuStart = CpuSeconds();
  // The run's save files live in memory and reach the disk only when the run keeps its data.
  SimulationSaves::SetInMemory(true);
  SimulationSaves::Clear();
  {
    Session session(settings, data);
    if (!session.ok()) {
      report["error"] = "cannot write the run's files in " + settings.runDir.string();
    } else {
      session.Play();
      report.update(session.Report());
    }
  }
  std::string unsaved;
  if (settings.keepData && !report.contains("error") && !SimulationSaves::WriteOut(&unsaved))
    report["error"] = "cannot keep the run's save files: " + unsaved;
  SimulationSaves::Clear();
  SimulationSaves::SetInMemory(false);
  if (report.contains("error")) return report;
  const double cpu = CpuSeconds() - cpuStart;
  report["cpuSeconds"] = cpu;
  report["gameHoursPerCpuSecond"] = cpu > 0 ? report["gameSeconds"].get<double>() / 3600.0 / cpu : 0.0;
  if (!settings.keepData) fs::remove_all(data, ec);
  return report;
}

}  // namespace lumora
