/*
 * Reads the command line into options and turns those options into a plan of points to run.
 * ParseSimOptions walks the arguments with a Reader, and PlanSimulation then loads the base
 * values, reads the sweeps and expands them. Both collect their problems in a list and carry on,
 * so one attempt can show several. The caller must look at the errors first: a plan with errors
 * has no points.
 */
#include "sim/SimOptions.h"

#include <charconv>
#include <cmath>

#include "engine/JsonText.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// The whole text must be a number, so "2h" and an empty text are refused. from_chars accepts "inf"
// and "nan", which is why the finite check is needed.
std::optional<double> Number(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "3.0" is refused because reading stops at the point; a number too large for long long is refused
// too.
std::optional<long long> Whole(const std::string& text) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Shares its position with the loop in ParseSimOptions: taking a value moves i, so the loop does
// not read that value as a flag. It holds references, so the arguments and the error list must
// outlive it.
struct Reader {
  const std::vector<std::string>& args;
  size_t i = 0;
  std::vector<std::string>& errors;

  // Takes the next argument whatever it looks like, so "--away -5" reaches the range check and
  // gets its message.
  std::optional<std::string> Value(const std::string& flag) {
    if (i + 1 >= args.size()) {
      errors.push_back(flag + " needs a value");
      return std::nullopt;
    }
    return args[++i];
  }
  // Both limits are allowed. On a failure `out` keeps what it had, and the error is what stops the
  // run.
  void NumberIn(const std::string& flag, double lo, double hi, double& out) {
    auto text = Value(flag);
    if (!text) return;
    auto v = Number(*text);
    if (!v || *v < lo || *v > hi) {
      errors.push_back(flag + " takes a number from " + SweepGrid::FormatValue(lo) + " to " +
                       SweepGrid::FormatValue(hi) + ", not '" + *text + "'");
      return;
    }
    out = *v;
  }
  template <typename T>
  void WholeIn(const std::string& flag, long long lo, long long hi, T& out) {
    auto text = Value(flag);
    if (!text) return;
    auto v = Whole(*text);
    if (!v || *v < lo || *v > hi) {
      errors.push_back(flag + " takes a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + ", not '" + *text + "'");
      return;
    }
    // The range is checked before the cast, so lo and hi must fit in T.
    out = static_cast<T>(*v);
  }
};

}  // namespace

// Leaves out --run-one, --run-dir and --seed, which ChildArgs passes to the child processes.
std::string SimUsage() {
  return "usage: lumora-sim [--remote-config FILE] [--hours H] [--bot idle|tapper|greedy] [--ads] [--taps "
         "N]\n"
         "                  [--seeds N] [--sweep KEY=FROM:TO:STEP]... [--out DIR (out/sim)] [--jobs J]\n"
         "                  [--away MINUTES --session MINUTES] [--step S] [--sample S] [--no-base]\n"
         "                  [--keep-data] [--trace] [--plan DIR]\n"
         "       lumora-sim --collect DIR\n"
         "Plays the real game headless with a bot and reports the economy: CSV series, a summary table,\n"
         "SVG charts and DIR/index.html. Several --sweep options make a grid; every point runs N seeds.\n"
         "--plan DIR writes DIR/jobs.txt, one command a run (GNU parallel, xargs -P, a job array), and\n"
         "--collect DIR makes the report once they have run.\n";
}

// A flag given twice takes its last value, except --sweep, which adds an axis each time. Rules
// that involve two options wait until the loop is over, because flags may come in any order.
ParsedOptions ParseSimOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  SimOptions& o = parsed.options;
  Reader r{args, 0, parsed.errors};
  // Tells "--taps 0" from no --taps at all: the tapper gets its default rate in the second case
  // and is refused in the first.
  bool tapsGiven = false;
  for (r.i = 0; r.i < args.size(); ++r.i) {
    const std::string& a = args[r.i];
    if (a == "--remote-config") {
      if (auto v = r.Value(a)) o.remoteConfig = *v;
    } else if (a == "--hours") {
      r.NumberIn(a, 0.001, 1000, o.hours);
    } else if (a == "--bot") {
      auto v = r.Value(a);
      if (!v) continue;
      if (auto kind = BotKindFromName(*v)) {
        o.bot.kind = *kind;
      } else {
        parsed.errors.push_back("--bot takes idle, tapper or greedy, not '" + *v + "'");
      }
    } else if (a == "--ads") {
      o.bot.ads = true;
    } else if (a == "--no-ads") {
      o.bot.ads = false;
    } else if (a == "--taps") {
      r.NumberIn(a, 0, 30, o.bot.tapsPerSecond);
      tapsGiven = true;
    } else if (a == "--seeds") {
      r.WholeIn(a, 1, 1000, o.seeds);
    } else if (a == "--sweep") {
      if (auto v = r.Value(a)) o.sweeps.push_back(*v);
    } else if (a == "--out") {
      if (auto v = r.Value(a)) o.out = *v;
    } else if (a == "--plan") {
      if (auto v = r.Value(a)) {
        // --plan names the output folder as well, so it shares `out` with --out and the later of
        // the two decides.
        o.out = *v;
        o.planOnly = true;
      }
    } else if (a == "--collect") {
      if (auto v = r.Value(a)) o.collect = *v;
    } else if (a == "--jobs") {
      r.WholeIn(a, 1, 1024, o.jobs);
    } else if (a == "--away") {
      r.NumberIn(a, 0, 7 * 24 * 60, o.awayMinutes);
    } else if (a == "--session") {
      r.NumberIn(a, 1, 7 * 24 * 60, o.sessionMinutes);
    } else if (a == "--step") {
      r.NumberIn(a, 1.0 / 60.0, 10, o.stepSeconds);
    } else if (a == "--sample") {
      r.NumberIn(a, 0.5, 3600, o.sampleSeconds);
    } else if (a == "--no-base") {
      o.includeBase = false;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--keep-data") {
      o.keepData = true;
    } else if (a == "--run-one") {
      o.runOne = true;
    } else if (a == "--run-dir") {
      if (auto v = r.Value(a)) o.runDir = *v;
    } else if (a == "--seed") {
      r.WholeIn(a, 0, 1LL << 62, o.seed);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      parsed.errors.push_back("unknown argument '" + a + "'");
    }
  }
  if (!tapsGiven && o.bot.kind == BotKind::Tapper) o.bot.tapsPerSecond = BotSettings::kDefaultTaps;
  if (o.bot.kind == BotKind::Idle && o.bot.tapsPerSecond > 0)
    parsed.errors.push_back("--taps: the idle bot never taps");
  if (o.bot.kind == BotKind::Tapper && o.bot.tapsPerSecond <= 0)
    parsed.errors.push_back("--taps: the tapper bot needs a rate above 0");
  // Compares whether each is above 0, so "--away 0 --session 30" is refused like a lone --session.
  if ((o.awayMinutes > 0) != (o.sessionMinutes > 0))
    parsed.errors.push_back("--away and --session go together: away MINUTES after every session of MINUTES");
  if (o.runOne && o.runDir.empty()) parsed.errors.push_back("--run-one needs --run-dir");
  return parsed;
}

// Names each key that the game does not know or whose value it would refuse, instead of stopping
// at the first.
std::vector<ConfigError> CheckRemoteValues(const Json& values) {
  std::vector<ConfigError> errors;
  for (const auto& [name, value] : values.items()) {
    const RemoteKey* key = RemoteKeys::Find(name);
    if (!key) {
      errors.push_back({name, "unknown key"});
    } else if (auto problem = RemoteKeys::Problem(*key, value)) {
      errors.push_back({name, *problem + " (the key is " + std::string(RemoteKindName(key->kind)) + ")"});
    }
  }
  return errors;
}

// An empty configuration option skips the file, leaving plan.base as it was created. The sweeps
// are still read when the file is bad, so both kinds of problem are reported together.
SimPlan PlanSimulation(const SimOptions& options) {
  SimPlan plan;
  if (options.remoteConfig) {
    const JsonFile read = ReadJsonFile(*options.remoteConfig);
    const std::string file = options.remoteConfig->string();
    if (read.status == JsonFileStatus::Missing) {
      plan.errors.push_back({"--remote-config", file + " does not exist"});
    } else if (read.status != JsonFileStatus::Ok) {
      plan.errors.push_back({"--remote-config", file + " cannot be used: " + read.error});
    } else if (!read.document.is_object()) {
      plan.errors.push_back({"--remote-config", file + " does not hold a JSON object"});
    } else {
      plan.base = read.document;
      for (ConfigError& e : CheckRemoteValues(plan.base)) plan.errors.push_back(std::move(e));
    }
  }
  for (const std::string& text : options.sweeps) {
    ConfigError error;
    if (auto axis = SweepGrid::ParseAxis(text, error)) {
      plan.axes.push_back(std::move(*axis));
    } else {
      plan.errors.push_back(std::move(error));
    }
  }
  // Looks at the axes as a group, after each has been read on its own; an axis that failed to
  // parse is not among them.
  for (ConfigError& e : SweepGrid::CheckTogether(plan.axes)) plan.errors.push_back(std::move(e));
  if (!plan.errors.empty()) return plan;

  // Without a sweep the base point is added even under --no-base, so there is something to run.
  if (options.includeBase || plan.axes.empty()) {
    SweepPoint base;
    base.label = "base";
    base.isBase = true;
    plan.points.push_back(std::move(base));
  }
  // The base point, when present, stays at index 0. If the sweeps expand to 6 points the plan then
  // has 7, and 5 seeds make 35 runs.
  for (SweepPoint& p : SweepGrid::Expand(plan.axes)) plan.points.push_back(std::move(p));
  return plan;
}

}  // namespace lumora
