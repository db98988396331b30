/*
 * Turns the command line into `ClientOptions`, or into a message saying why it was refused.
 * Arguments are taken left to right, each value going through a strict parser that accepts no
 * leftover characters. Rules that tie options together are checked after the loop, so
 * `--screenshot` may stand before `--frames`.
 */
#include "platform/desktop/ClientOptions.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace lumora {
namespace {

// At 1/60 s a frame this is about 46 hours of virtual time, enough to reach the latest `--press`
// second, 86400, at frame 5,184,000.
constexpr int kMaximumFrames = 10'000'000;

// The number must fill the whole text: `12a` fails because parsing stops early, and an overflow
// fails through `ec`. `12a` still leaves 12 in `out`, so use `out` only on success.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x, so `1280x720x2` fails on `720x2`. The outputs are written only once both
// sides have passed.
bool ParseWindow(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
  const auto inRange = [](int side) {
    return side >= ClientOptions::kMinimumSide && side <= ClientOptions::kMaximumSide;
  };
  if (!inRange(w) || !inRange(h)) return false;
  width = w;
  height = h;
  return true;
}

// TOP,RIGHT,BOTTOM,LEFT, each 0 to the longest window side.
bool ParseSafeArea(std::string_view text, ClientOptions& out) {
  float values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const size_t comma = text.find(',');
    // The first three values must be followed by a comma and the fourth must not: `10,0,20` fails
    // at the third value, `1,2,3,4,5` at the fourth.
    if ((comma == std::string_view::npos) != (i == 3)) return false;
    int v = 0;
    if (!ParseWhole(text.substr(0, comma), v) || v < 0 || v > ClientOptions::kMaximumSide) return false;
    values[i] = static_cast<float>(v);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  out.safeTop = values[0];
  out.safeRight = values[1];
  out.safeBottom = values[2];
  out.safeLeft = values[3];
  return true;
}

// NAME@SECONDS, the seconds from 0 to a day.
bool ParsePress(std::string_view text, ClientOptions::Press& out) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view seconds = text.substr(at + 1);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
  if (seconds.empty() || ec != std::errc() || ptr != seconds.data() + seconds.size()) return false;
  // Written as a negated range so that NaN, which `from_chars` can produce from `nan`, is refused
  // too; comparing for below 0 or above 86400 would let it through.
  if (!(value >= 0.0 && value <= 86400.0)) return false;
  out.name = std::string(text.substr(0, at));
  out.seconds = value;
  return true;
}

ParsedClientOptions Refuse(std::string why) {
  return ParsedClientOptions{std::nullopt, std::move(why)};
}

}  // namespace

const char* ClientUsage() {
  return "usage: lumora [--data-dir DIR] [--remote-config FILE] [--window WxH] [--safe-area T,R,B,L]\n"
         "              [--seed N] [--frames N [--screenshot FILE.png] [--layout FILE.json]\n"
         "              [--press NAME@SECONDS]...]\n"
         "  --safe-area T,R,B,L  keep the UI clear of a phone's notch and home indicator (window units)\n"
         "  --frames N        render N frames on the virtual clock (1/60 s each), then exit\n"
         "  --screenshot FILE write the last of those frames as a PNG\n"
         "  --layout FILE     write where every shown button, label and touch area lies then, as JSON\n"
         "  --press NAME@S    tap the button NAME (as the driver names it) S seconds into those frames\n";
}

// Expects the arguments without the program name, which would be refused as unknown. The first
// problem ends parsing. A repeated option overwrites the earlier value, except `--press`, which
// adds to the list in order.
ParsedClientOptions ParseClientOptions(const std::vector<std::string>& args) {
  ClientOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Does not end parsing, so a bad argument after `--help` still refuses the whole line.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    // A new option with a value needs an entry here and a branch below; with the entry alone it
    // would fall through to the last branch and be parsed as the seed.
    const bool takesValue = arg == "--data-dir" || arg == "--remote-config" || arg == "--window" ||
                            arg == "--frames" || arg == "--screenshot" || arg == "--seed" ||
                            arg == "--press" || arg == "--safe-area" || arg == "--layout";
    if (!takesValue) return Refuse("unknown argument " + arg);
    if (i + 1 >= args.size()) return Refuse(arg + " needs a value");
    // Steps past the value, which is taken as it stands even if it looks like an option.
    const std::string& value = args[++i];
    if (arg == "--data-dir") {
      if (value.empty()) return Refuse("--data-dir needs a folder");
      options.dataDir = value;
    } else if (arg == "--remote-config") {
      if (value.empty()) return Refuse("--remote-config needs a file");
      options.remoteConfig = std::filesystem::path(value);
    } else if (arg == "--window") {
      if (!ParseWindow(value, options.windowWidth, options.windowHeight))
        return Refuse("--window takes WIDTHxHEIGHT, each " + std::to_string(ClientOptions::kMinimumSide) +
                      " to " + std::to_string(ClientOptions::kMaximumSide) + ", not " + value);
    } else if (arg == "--safe-area") {
      if (!ParseSafeArea(value, options))
        return Refuse("--safe-area takes TOP,RIGHT,BOTTOM,LEFT in whole window units, not " + value);
    } else if (arg == "--frames") {
      if (!ParseWhole(value, options.frames) || options.frames < 1 || options.frames > kMaximumFrames)
        return Refuse("--frames takes a whole number from 1 to " + std::to_string(kMaximumFrames) + ", not " +
                      value);
    } else if (arg == "--layout") {
      if (value.empty()) return Refuse("--layout needs a file");
      options.layout = value;
    } else if (arg == "--screenshot") {
      if (value.empty()) return Refuse("--screenshot needs a file");
      options.screenshot = value;
    } else if (arg == "--press") {
      ClientOptions::Press press;
      if (!ParsePress(value, press))
        return Refuse("--press takes NAME@SECONDS, the seconds from 0 to 86400, not " + value);
      options.presses.push_back(std::move(press));
    } else if (!ParseWhole(value, options.seed)) {
      return Refuse("--seed takes a whole number, not " + value);
    } else {
      // Lets a seed typed by the user be told from the default, even when the numbers are equal.
      options.seedGiven = true;
    }
  }
  // `--frames` accepts nothing below 1, so 0 here means it was not given.
  if (!options.screenshot.empty() && options.frames == 0) return Refuse("--screenshot needs --frames N");
  if (!options.presses.empty() && options.frames == 0) return Refuse("--press needs --frames N");
  if (!options.layout.empty() && options.frames == 0) return Refuse("--layout needs --frames N");
  return ParsedClientOptions{options, {}};
}

}  // namespace lumora
