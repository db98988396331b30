#include "platform/headless/HeadlessAnalytics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <random>

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/LineFile.h"

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

bool IsIdentifier(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

uint64_t RandomSeed() {
  try {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
  } catch (...) {
    // No entropy source: the clock still keeps two installs apart.
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

// A version-4 style UUID in lowercase.
std::string MakeIdentifier() {
  std::mt19937_64 rng(RandomSeed());
  uint64_t high = rng();
  uint64_t low = rng();
  high = (high & ~uint64_t{0xF000}) | 0x4000;
  low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  std::string error;
  std::optional<std::string> text = ReadWholeFile(path, &error);
  if (!text) return std::nullopt;
  text->resize(std::min<size_t>(text->size(), 64));
  while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) text->pop_back();
  return text;
}

Json ParamsToJson(const ParameterBag& bag) {
  Json params = Json::object();
  for (const auto& entry : bag.Values()) {
    Json& slot = params[entry.first];
    std::visit([&slot](const auto& v) { slot = v; }, entry.second);
  }
  return params;
}

// The one stored copy of an event name. The set is small, so a scan finds it; a name seen for the first
// time is added, and nothing is ever removed, so every view handed out stays valid.
std::string_view InternedName(std::string_view name) {
  static std::mutex guard;
  static std::deque<std::string> names;
  const std::lock_guard<std::mutex> lock(guard);
  for (const std::string& known : names)
    if (known == name) return known;
  return names.emplace_back(name);
}

}  // namespace

// Writes a record's line into one reused buffer, the way ToJson(record).dump() would: the usual event,
// with plain short texts, then costs no allocation. Numbers go through the JSON library's own serializer
// so they read exactly as before; a text that needs escaping falls back to the full path.
class HeadlessAnalytics::LineWriter {
 public:
  static constexpr size_t kLineRoom = 512;

  LineWriter()
      : numbers_(nlohmann::detail::output_adapter<char>(line_), ' ', Json::error_handler_t::replace) {
    line_.reserve(kLineRoom);
  }

  // The line for `record` with its newline, or nullptr when the fast path does not apply.
  const std::string* Write(const AnalyticsRecord& record) {
    line_.clear();
    line_ += "{\"seq\":";
    Integer(record.seq);
    line_ += ",\"time\":";
    numbers_.dump(Json(record.time), false, false, 0);
    line_ += ",\"name\":";
    if (!Text(record.name)) return nullptr;
    if (record.level) {
      line_ += ",\"level\":";
      Integer(*record.level);
      line_ += ",\"params\":{";
      if (!Params(record.params)) return nullptr;
      line_ += '}';
    } else {
      line_ += ",\"token\":";
      if (!Text(record.token)) return nullptr;
    }
    line_ += "}\n";
    return &line_;
  }

 private:
  template <class N>
  void Integer(N value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line_.append(digits, end);
  }

  // Printable ASCII without quotes or backslashes is written as it is; anything else needs escaping.
  bool Text(std::string_view text) {
    for (char c : text)
      if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    line_ += '"';
    line_ += text;
    line_ += '"';
    return true;
  }

  bool Params(const ParameterBag& bag) {
    bool first = true;
    for (const auto& [key, value] : bag.Values()) {
      if (!first) line_ += ',';
      first = false;
      if (!Text(key)) return false;
      line_ += ':';
      if (const auto* text = std::get_if<std::string>(&value)) {
        if (!Text(*text)) return false;
      } else if (const auto* whole = std::get_if<int64_t>(&value)) {
        Integer(*whole);
      } else {
        numbers_.dump(Json(std::get<double>(value)), false, false, 0);
      }
    }
    return true;
  }

  std::string line_;
  nlohmann::detail::serializer<Json> numbers_;
};

HeadlessAnalytics::HeadlessAnalytics(std::filesystem::path dataFolder, std::function<double()> realTime)
    : dataFolder_(std::move(dataFolder)),
      eventsPath_(dataFolder_.empty() ? std::filesystem::path() : dataFolder_ / kEventsFile),
      writer_(std::make_unique<LineWriter>()),
      realTime_(std::move(realTime)) {}

HeadlessAnalytics::~HeadlessAnalytics() = default;

void HeadlessAnalytics::SendEvent(std::string_view name, int32_t level, const ParameterBag* parameters) {
  AnalyticsRecord record;
  record.name = InternedName(name);
  record.level = level;
  if (parameters) record.params = *parameters;
  Append(std::move(record));
}

void HeadlessAnalytics::LevelCompleted(int32_t level) {
  AnalyticsRecord record;
  record.name = "level_completed";
  record.level = level;
  Append(std::move(record));
}

void HeadlessAnalytics::ShowSettingsView() {
  Log::Info("Privacy settings view opened");
}

void HeadlessAnalytics::TrackEvent(std::string_view token) {
  AnalyticsRecord record;
  record.name = "attribution";
  record.token = token;
  Append(std::move(record));
}

std::vector<AnalyticsRecord> HeadlessAnalytics::EventsSince(uint64_t seq) const {
  std::vector<AnalyticsRecord> since;
  for (uint64_t n = std::max(seq, events_.First()); n < events_.Total(); ++n) since.push_back(events_.At(n));
  return since;
}

Json HeadlessAnalytics::ToJson(const AnalyticsRecord& record) {
  Json line = Json::object();
  line["seq"] = record.seq;
  line["time"] = record.time;
  line["name"] = record.name;
  if (record.level) {
    line["level"] = *record.level;
    line["params"] = ParamsToJson(record.params);
  } else {
    line["token"] = record.token;
  }
  return line;
}

void HeadlessAnalytics::Append(AnalyticsRecord record) {
  record.seq = nextSeq_++;
  record.time = realTime_ ? realTime_() : 0.0;
  if (!dataFolder_.empty()) {
    if (const std::string* line = writer_->Write(record)) {
      WriteLine(*line);
    } else {
      // Text from the game may hold broken UTF-8; replace it rather than lose the line.
      WriteLine(ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
    }
  }
  events_.Push(std::move(record));
}

void HeadlessAnalytics::WriteLine(const std::string& line) {
  if (!file_) file_ = std::make_unique<LineFile>(dataFolder_, std::string(kEventsFile));
  const bool written = file_->Append(line);
  if (std::string notice = file_->TakeNotice(); !notice.empty()) Log::Error("analytics: " + notice);
  if (written) {
    if (unwrittenEvents_ > 0)
      Log::Info("analytics: writing " + eventsPath_.string() + " again; " + std::to_string(unwrittenEvents_) +
                " events were not written");
    unwrittenEvents_ = 0;
    return;
  }
  // Said once per stretch of failures; each event is written whole or not at all.
  if (unwrittenEvents_++ == 0)
    Log::Error("analytics: cannot write " + eventsPath_.string() + " (" + file_->Failure() +
               "); events are kept in memory only until it can be written again");
}

std::string HeadlessAnalytics::AdvertisingIdentifier() {
  if (identifier_.empty()) identifier_ = LoadOrMakeIdentifier();
  return identifier_;
}

std::string HeadlessAnalytics::LoadOrMakeIdentifier() {
  if (dataFolder_.empty()) return MakeIdentifier();
  const std::filesystem::path path = dataFolder_ / kIdentifierFile;
  std::optional<std::string> stored = ReadSmallFile(path);
  if (stored && IsIdentifier(*stored)) return *stored;
  if (stored) Log::Error("analytics: " + path.string() + " is damaged; making a new advertising identifier");
  std::string made = MakeIdentifier();
  if (!WriteFileAtomically(path, made + "\n", nullptr))
    Log::Error("analytics: cannot write " + path.string() +
               "; the advertising identifier lasts this run only");
  return made;
}

}  // namespace lumora
