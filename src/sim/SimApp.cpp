/*
 * Runs the simulator from the command line: it plans points and seeds, plays each pair in a child
 * process of the same program, and gathers the results into a report. Plan lays out the folders
 * through Prepare, then either runs the batch at once or writes the commands to a file for another
 * runner. CollectRuns later rebuilds the same plan from the saved arguments and reads what the
 * runs left. Both ways meet in Collect, which judges a run by its run.json and how its process
 * ended, and in WriteOutputs. A child enters through the same SimMain and ends in RunOne.
 */
#include "sim/SimApp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "sim/ProcessPool.h"
#include "sim/RunRecorder.h"
#include "sim/SimReport.h"
#include "sim/SimRun.h"
#include "sim/SimSummary.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Replaces the whole file; if it cannot be opened the stream stays failed and the answer is false.
bool WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The child's side of a run. The exit status and run.json are what Collect in the parent goes by.
int RunOne(const SimOptions& o) {
  RunSettings settings;
  settings.runDir = o.runDir;
  settings.remoteConfig = o.remoteConfig;
  settings.seed = o.seed;
  settings.bot = o.bot;
  settings.hours = o.hours;
  settings.stepSeconds = o.stepSeconds;
  settings.awayMinutes = o.awayMinutes;
  settings.sessionMinutes = o.sessionMinutes;
  settings.sampleSeconds = o.sampleSeconds > 0 ? o.sampleSeconds : DefaultSamplePeriod(o.hours);
  settings.keepData = o.keepData;
  settings.trace = o.trace;
  std::error_code ec;
  fs::create_directories(settings.runDir, ec);
  const Json report = RunSimulation(settings);
  // Written before the error is looked at, so that a failed run still leaves its message for
  // Collect to read.
  if (!WriteText(settings.runDir / "run.json", report.dump(2) + "\n")) {
    std::fprintf(stderr, "lumora-sim: cannot write %s\n", (settings.runDir / "run.json").c_str());
    return 1;
  }
  if (report.contains("error")) {
    std::fprintf(stderr, "lumora-sim: %s\n", report["error"].get<std::string>().c_str());
    return 1;
  }
  return 0;
}

std::string Fixed(double v, int digits) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

// Spells the options out as ParseSimOptions reads them, so a new option that affects a run must be
// added here too or the child will not see it. Numbers pass through nine digits: a step of 1/60
// becomes 0.0166666667, just above the parser's lower limit and so still accepted.
std::vector<std::string> ChildArgs(const SimOptions& o, const fs::path& self, const fs::path& dir,
                                   const fs::path& config, uint64_t seed) {
  std::vector<std::string> a = {
      self.string(),     "--run-one",           "--run-dir", dir.string(),
      "--seed",          std::to_string(seed),  "--bot",     std::string(BotKindName(o.bot.kind)),
      "--hours",         FormatNumber(o.hours), "--step",    FormatNumber(o.stepSeconds),
      "--remote-config", config.string()};
  if (o.bot.ads) a.push_back("--ads");
  // The two go together because the parser refuses one without the other.
  if (o.sessionMinutes > 0)
    a.insert(a.end(), {"--away", FormatNumber(o.awayMinutes), "--session", FormatNumber(o.sessionMinutes)});
  if (o.bot.tapsPerSecond > 0) a.insert(a.end(), {"--taps", FormatNumber(o.bot.tapsPerSecond)});
  // Left out when not set; the child then derives the period from the same hours.
  if (o.sampleSeconds > 0) a.insert(a.end(), {"--sample", FormatNumber(o.sampleSeconds)});
  if (o.keepData) a.push_back("--keep-data");
  if (o.trace) a.push_back("--trace");
  return a;
}

// Joins what the process did with what it wrote. The first cause that fits becomes the error: not
// started, killed, the report's own message, then the exit status. An error left empty by all four
// means none was found.
RunRecord Collect(size_t point, uint64_t seed, const fs::path& dir, const ChildResult& child) {
  RunRecord r;
  r.point = point;
  r.seed = seed;
  r.dir = dir;
  r.cpuSeconds = child.cpuSeconds;
  const JsonFile read = ReadJsonFile(dir / "run.json");
  if (read.status == JsonFileStatus::Ok && read.document.is_object()) r.report = read.document;
  if (!child.started) {
    r.error = "could not start";
  } else if (child.signal != 0) {
    r.error = "killed by signal " + std::to_string(child.signal) + " (see child.log)";
  } else if (r.report.contains("error")) {
    // Comes before the exit status because RunOne also exits with 1 for such a report, and the
    // message says more than the number.
    r.error = r.report["error"].get<std::string>();
  } else if (child.exitCode != 0 || r.report.is_null()) {
    // A child that exits with 0 but leaves no readable run.json also counts as failed, shown as
    // "exit status 0".
    r.error = "exit status " + std::to_string(child.exitCode) + " (see child.log)";
  }
  return r;
}

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i) line += ' ';
    line += argv[i];
  }
  return line;
}

// The runs of a plan: every point with every seed, each in its own folder with its own data folder.
struct Batch {
  // Four lists side by side: index i means the same run in each, and in the results of
  // RunChildren, so they must grow together.
  std::vector<ChildJob> jobs;
  std::vector<size_t> points;
  std::vector<uint64_t> seeds;
  std::vector<fs::path> dirs;
};

// `lay` false only names the folders (for collecting runs that were made elsewhere).
std::optional<Batch> Prepare(const SimOptions& o, const SimPlan& plan, bool lay = true) {
  const fs::path self = SelfExecutable();
  std::error_code ec;
  if (lay) {
    // Only the simulator's own folders are cleared: what a previous, larger run left must not linger.
    for (const char* ours : {"points", "runs", "charts"}) fs::remove_all(o.out / ours, ec);
    fs::create_directories(o.out / "points", ec);
    fs::create_directories(o.out / "runs", ec);
  }
  // When only naming folders, ec stays clear and the program's own path is the one thing that can
  // fail here.
  if (ec || self.empty()) {
    std::fprintf(stderr, "lumora-sim: cannot prepare %s: %s\n", o.out.c_str(),
                 ec ? ec.message().c_str() : "");
    return std::nullopt;
  }
  Batch batch;
  for (size_t p = 0; p < plan.points.size(); ++p) {
    // Absolute, so that a job's command does not depend on the folder it is started from.
    const fs::path config = fs::absolute(o.out / "points" / (PointId(p) + ".json"));
    if (lay && !WriteText(config, PointConfig(plan.base, plan.points[p]).dump(2) + "\n")) {
      std::fprintf(stderr, "lumora-sim: cannot write %s\n", config.c_str());
      return std::nullopt;
    }
    // Seeds count from 1 inside each point: with 3 seeds, index 4 is the second point with seed 2.
    // CollectRuns relies on this same order and naming to find the folders again.
    for (int s = 1; s <= o.seeds; ++s) {
      const auto seed = static_cast<uint64_t>(s);
      const fs::path dir = fs::absolute(o.out / "runs" / (PointId(p) + "-s" + std::to_string(s)));
      if (lay) fs::create_directories(dir, ec);
      batch.jobs.push_back({ChildArgs(o, self, dir, config, seed), dir / "child.log"});
      batch.points.push_back(p);
      batch.seeds.push_back(seed);
      batch.dirs.push_back(dir);
    }
  }
  return batch;
}

// Sums over a batch. CPU time includes failed runs while game hours come from good ones, so
// failures lower the ratio.
struct Totals {
  double cpu = 0, gameHours = 0;
  std::optional<double> wall;  // unknown for runs made elsewhere
  std::string Text() const {
    // For example, 48 game hours in 12 s of CPU give 4.00 game hours per CPU second; with no CPU
    // time the ratio is 0 instead of a division by zero.
    return FormatNumber(gameHours) + " h of game time in " + Fixed(cpu, 2) + " s of CPU (" +
           Fixed(cpu > 0 ? gameHours / cpu : 0, 2) + " game hours per CPU second)" +
           (wall ? ", " + Fixed(*wall, 2) + " s on the clock" : "");
  }
  Json ToJson() const {
    return Json{{"gameHours", gameHours},
                {"cpuSeconds", cpu},
                {"gameHoursPerCpuSecond", cpu > 0 ? gameHours / cpu : 0},
                {"wallSeconds", wall ? Json(*wall) : Json(nullptr)}};
  }
};

std::vector<RunRecord> RunBatch(const SimOptions& o, const SimPlan& plan, const Batch& batch,
                                Totals& totals) {
  // Without --jobs, as many children run at once as there are cores available.
  const int parallel = o.jobs > 0 ? o.jobs : AvailableCores();
  std::fprintf(stderr, "lumora-sim: %zu run(s) of %s h, bot %s, %d at a time\n", batch.jobs.size(),
               FormatNumber(o.hours).c_str(), o.bot.Name().c_str(), parallel);
  const auto wallStart = std::chrono::steady_clock::now();
  size_t finished = 0;
  const std::vector<ChildResult> results =
      RunChildren(batch.jobs, parallel, [&](size_t i, const ChildResult& r) {
        // `finished` counts the runs reported so far, while i is the place in the batch, so the
        // two numbers need not agree.
        std::fprintf(stderr, "  [%zu/%zu] %s seed %llu: %s, %.2f s of CPU\n", ++finished, batch.jobs.size(),
                     plan.points[batch.points[i]].label.c_str(),
                     static_cast<unsigned long long>(batch.seeds[i]), r.exitCode == 0 ? "done" : "FAILED",
                     r.cpuSeconds);
      });
  totals.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::vector<RunRecord> runs;
  for (size_t i = 0; i < batch.jobs.size(); ++i) {
    // Collected in batch order once RunChildren has returned, whatever order the runs ended in.
    runs.push_back(Collect(batch.points[i], batch.seeds[i], batch.dirs[i], results[i]));
    totals.cpu += results[i].cpuSeconds;
    // A report without gameSeconds adds nothing; one with 7200 adds 2 hours.
    if (runs.back().ok()) totals.gameHours += runs.back().report.value("gameSeconds", 0.0) / 3600.0;
  }
  return runs;
}

void WriteOutputs(const SimOptions& o, const SimPlan& plan, const std::vector<RunRecord>& runs,
                  const std::string& commandLine, const Totals& totals) {
  // One summary feeds the JSON, the CSV, the text table and the HTML report, so their figures
  // agree.
  const SimSummary summary(plan.points, runs);
  Json points = Json::array();
  for (size_t p = 0; p < plan.points.size(); ++p)
    points.push_back(
        Json{{"id", PointId(p)}, {"label", plan.points[p].label}, {"base", plan.points[p].isBase}});
  const Json summaryJson{{"command", commandLine},
                         {"bot", o.bot.Name()},
                         {"taps", o.bot.tapsPerSecond},
                         {"hours", o.hours},
                         {"seeds", o.seeds},
                         {"points", points},
                         {"table", summary.ToJson()},
                         {"performance", totals.ToJson()}};
  WriteText(o.out / "summary.json", summaryJson.dump(2) + "\n");
  WriteText(o.out / "summary.csv", summary.Csv());
  WriteText(o.out / "table.txt", summary.Table());
  WriteReport(ReportInput{o, plan, runs, summary, commandLine, totals.Text()});
  // The result goes to stdout and progress to stderr, so the table can be piped on its own.
  std::cout << "Time to milestones (median [min-max] over " << o.seeds
            << " seed(s); k/n: reached in k of n runs)\n"
            << summary.Table() << '\n'
            << totals.Text() << '\n'
            << "Report: " << (o.out / "index.html").string() << '\n';
}

// These names tie WritePlan to CollectRuns: both look for them in the same folder.
constexpr const char* kPlanFile = "plan.json";
constexpr const char* kJobsFile = "jobs.txt";
constexpr const char* kBaseFile = "base.json";

// One word for sh: inside single quotes nothing is special but the quote itself.
std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The arguments that plan the same runs again, for --collect: the base values from the copy in DIR, and
// nothing about where or how many at a time they ran.
std::vector<std::string> CollectArgs(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<std::string> kept;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Each of these takes a value, so the extra step drops the value as well: "--plan d --hours 2"
    // keeps "--hours 2".
    if (a == "--plan" || a == "--out" || a == "--remote-config" || a == "--jobs") {
      ++i;
      continue;
    }
    kept.push_back(a);
  }
  // Points at the copy WritePlan saves, so a later change to the user's own configuration file
  // does not alter the collected plan.
  kept.insert(kept.end(), {"--remote-config", (dir / kBaseFile).string(), "--out", dir.string()});
  return kept;
}

// Lays the runs out and writes one command a run: each stands alone (the program, its run folder, its
// point's values, all by absolute path), so any runner on any machine that sees the folder can run it.
int WritePlan(const SimOptions& o, const SimPlan& plan, const Batch& batch,
              const std::vector<std::string>& args, const std::string& commandLine) {
  const fs::path dir = fs::absolute(o.out);
  std::string jobs;
  for (const ChildJob& job : batch.jobs) {
    for (const std::string& a : job.argv) jobs += ShellWord(a) + ' ';
    // The order of the redirections matters: stdout goes to the log first, then stderr follows it
    // there.
    jobs += "> " + ShellWord(job.log.string()) + " 2>&1\n";
  }
  const Json record{{"command", commandLine}, {"args", CollectArgs(args, dir)}, {"runs", batch.jobs.size()}};
  // The job list is written last, and not at all if either file that --collect depends on failed.
  if (!WriteText(dir / kBaseFile, plan.base.dump(2) + "\n") ||
      !WriteText(dir / kPlanFile, record.dump(2) + "\n") || !WriteText(dir / kJobsFile, jobs)) {
    std::fprintf(stderr, "lumora-sim: cannot write the plan in %s\n", dir.c_str());
    return 1;
  }
  std::printf("%zu run(s) planned in %s\nRun them, e.g.: parallel < %s\nThen: lumora-sim --collect %s\n",
              batch.jobs.size(), (dir / kJobsFile).c_str(), (dir / kJobsFile).c_str(), dir.c_str());
  return 0;
}

// The report of a plan whose runs were made elsewhere, from what each run left in its folder.
int CollectRuns(const fs::path& dir) {
  const JsonFile read = ReadJsonFile(dir / kPlanFile);
  if (read.status != JsonFileStatus::Ok || !read.document.is_object() || !read.document["args"].is_array()) {
    std::fprintf(stderr, "lumora-sim: %s is not a plan made by --plan\n", (dir / kPlanFile).c_str());
    return 2;
  }
  std::vector<std::string> args;
  for (const Json& a : read.document["args"])
    if (a.is_string()) args.push_back(a.get<std::string>());
  // Parsing and planning again from the saved arguments gives the points, seeds and folder names
  // that the runs were laid out with.
  const ParsedOptions parsed = ParseSimOptions(args);
  const SimPlan plan = PlanSimulation(parsed.options);
  if (!parsed.errors.empty() || !plan.errors.empty()) {
    std::fprintf(stderr, "lumora-sim: the plan in %s no longer reads\n", dir.c_str());
    return 2;
  }
  // With `lay` false nothing is cleared or created, which would destroy the very runs being
  // collected.
  const std::optional<Batch> batch = Prepare(parsed.options, plan, false);
  if (!batch) return 1;
  Totals totals;
  std::vector<RunRecord> runs;
  for (size_t i = 0; i < batch->jobs.size(); ++i) {
    // There is no child process to ask, so its result is filled in from run.json: a readable
    // object counts as exit 0, and the CPU time is the one the run reported.
    ChildResult child;
    child.started = true;
    const JsonFile run = ReadJsonFile(batch->dirs[i] / "run.json");
    const bool ran = run.status == JsonFileStatus::Ok && run.document.is_object();
    child.exitCode = ran ? 0 : 1;
    if (ran) child.cpuSeconds = run.document.value("cpuSeconds", 0.0);
    runs.push_back(Collect(batch->points[i], batch->seeds[i], batch->dirs[i], child));
    // Replaces Collect's "exit status 1", which would suggest a process had been seen to fail.
    if (!ran) runs.back().error = "not run (no run.json)";
    totals.cpu += child.cpuSeconds;
    if (runs.back().ok()) totals.gameHours += runs.back().report.value("gameSeconds", 0.0) / 3600.0;
  }
  // Carries the command that made the plan, not the --collect one; totals.wall stays empty because
  // the clock time is not known.
  WriteOutputs(parsed.options, plan, runs, read.document.value("command", std::string()), totals);
  bool allOk = true;
  for (const RunRecord& r : runs)
    if (!r.ok()) {
      allOk = false;
      std::fprintf(stderr, "lumora-sim: run %s failed: %s\n", r.dir.c_str(), r.error.c_str());
    }
  return allOk ? 0 : 1;
}

int Plan(const SimOptions& o, const std::vector<std::string>& args, const std::string& commandLine) {
  // Planning comes before Prepare, so a bad configuration ends with status 2 while the results of
  // an earlier batch are still in place.
  const SimPlan plan = PlanSimulation(o);
  if (!plan.errors.empty()) {
    for (const ConfigError& e : plan.errors)
      std::fprintf(stderr, "lumora-sim: configuration error: %s: %s\n", e.key.c_str(), e.reason.c_str());
    std::fprintf(stderr, "lumora-sim: nothing was run\n");
    return 2;
  }
  const std::optional<Batch> batch = Prepare(o, plan);
  if (!batch) return 1;
  if (o.planOnly) return WritePlan(o, plan, *batch, args, commandLine);
  Totals totals;
  const std::vector<RunRecord> runs = RunBatch(o, plan, *batch, totals);
  WriteOutputs(o, plan, runs, commandLine, totals);
  bool allOk = true;
  for (const RunRecord& r : runs) {
    // One failed run makes the exit status 1, but the report has already been written with the
    // others.
    if (r.ok()) continue;
    allOk = false;
    std::fprintf(stderr, "lumora-sim: run %s failed: %s\n", r.dir.c_str(), r.error.c_str());
  }
  return allOk ? 0 : 1;
}

}  // namespace

Json PointConfig(const Json& base, const SweepPoint& point) {
  // Without base values the point starts from an empty object and holds just its swept keys.
  Json config = base.is_object() ? base : Json::object();
  for (const auto& [key, value] : point.values) {
    const RemoteKey* k = RemoteKeys::Find(key);
    if (k && k->kind == RemoteKind::Int) {
      // Rounds to the nearest whole number, so a grid value of 2.9999999 becomes 3, and stores a
      // JSON integer; as a double it would be written 3.0.
      config[key] = static_cast<int32_t>(std::llround(value));
    } else if (k && k->kind == RemoteKind::Bool) {
      // For a switch, 0 means false and any other swept value true.
      config[key] = value != 0;
    } else {
      config[key] = value;
    }
  }
  return config;
}

int SimMain(int argc, char** argv) {
  Log::SetEchoToStderr(false);
  const ParsedOptions parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
  // Errors come before --help, so a bad argument next to --help still ends with status 2.
  if (!parsed.errors.empty()) {
    for (const std::string& e : parsed.errors) std::fprintf(stderr, "lumora-sim: %s\n", e.c_str());
    // The configuration's own problems too, so one attempt shows everything there is to fix.
    if (!parsed.options.runOne)
      for (const ConfigError& e : PlanSimulation(parsed.options).errors)
        std::fprintf(stderr, "lumora-sim: configuration error: %s: %s\n", e.key.c_str(), e.reason.c_str());
    std::fputs(SimUsage().c_str(), stderr);
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }
  // Checked before the other modes: a child must play its run and never start a batch of its own.
  if (parsed.options.runOne) return RunOne(parsed.options);
  if (!parsed.options.collect.empty()) return CollectRuns(parsed.options.collect);
  return Plan(parsed.options, std::vector<std::string>(argv + 1, argv + argc), CommandLine(argc, argv));
}

}  // namespace lumora
