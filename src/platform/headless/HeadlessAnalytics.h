#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/RecentRecords.h"
#include "engine/services/AnalyticsSdk.h"

namespace lumora {

class LineFile;

struct AnalyticsRecord {
  uint64_t seq = 0;  // from 0 for each HeadlessAnalytics
  double time = 0.0;
  // Event names come from the game's small fixed set: each is kept once for the life of the process, so
  // recording an event stores no text of its own (and steady play allocates nothing for it).
  std::string_view name;
  std::optional<int32_t> level;  // absent for attribution events
  ParameterBag params;
  std::string token;  // attribution events only
};

// Both SDKs in one stream: every event goes to "analytics.jsonl" in the data folder, one whole object a
// line (rotated at 8 MB into "analytics.jsonl.1"), and the newest kKeptEvents stay in memory for the driver
// (the file keeps them all). A file that cannot be written is reported once per stretch of failures; the
// game goes on.
class HeadlessAnalytics : public AnalyticsSdk, public AttributionSdk {
 public:
  static constexpr std::string_view kEventsFile = "analytics.jsonl";
  static constexpr std::string_view kIdentifierFile = "advertising_id";

  // An empty data folder keeps events in memory only and the identifier for this run only.
  HeadlessAnalytics(std::filesystem::path dataFolder, std::function<double()> realTime);
  ~HeadlessAnalytics() override;
  HeadlessAnalytics(const HeadlessAnalytics&) = delete;
  HeadlessAnalytics& operator=(const HeadlessAnalytics&) = delete;

  void SendEvent(std::string_view name, int32_t level, const ParameterBag* parameters) override;
  void LevelCompleted(int32_t level) override;
  void ShowSettingsView() override;
  // Made on first use and kept in the data folder, so later runs answer the same text.
  std::string AdvertisingIdentifier() override;

  void TrackEvent(std::string_view token) override;

  const RecentRecords<AnalyticsRecord>& Events() const { return events_; }
  // The seq the next event gets.
  uint64_t NextSeq() const { return nextSeq_; }
  // Kept records whose seq is at least `seq`.
  std::vector<AnalyticsRecord> EventsSince(uint64_t seq) const;

  // The record as written to the file.
  static nlohmann::ordered_json ToJson(const AnalyticsRecord& record);

  // Events kept in memory: hours of play, a few MB at most however long the game runs.
  static constexpr size_t kKeptEvents = 4096;

 private:
  class LineWriter;

  void Append(AnalyticsRecord record);
  void WriteLine(const std::string& line);
  std::string LoadOrMakeIdentifier();

  std::filesystem::path dataFolder_;
  std::filesystem::path eventsPath_;
  std::unique_ptr<LineWriter> writer_;
  std::function<double()> realTime_;
  RecentRecords<AnalyticsRecord> events_{kKeptEvents};
  uint64_t nextSeq_ = 0;
  std::unique_ptr<LineFile> file_;
  uint64_t unwrittenEvents_ = 0;
  std::string identifier_;
};

}  // namespace lumora
