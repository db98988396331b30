#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/services/PresentationServices.h"
#include "platform/headless/HeadlessShareSheet.h"

namespace lumora {

// A desktop has no share targets: the picture is kept in the data folder, and the player is told where
// with a short notice over the game.
class DesktopShareSheet final : public ShareSheet {
 public:
  static constexpr double kNoticeSeconds = 4.0;

  DesktopShareSheet(std::filesystem::path dataFolder, std::function<double()> realTime);

  std::filesystem::path Share(const std::filesystem::path& picture, std::string_view subject,
                              std::string_view text, std::string_view link) override;
  const RecentRecords<ShareRecord>& Shares() const { return files_.Shares(); }

  struct Notice {
    std::string title;
    std::string detail;
    float opacity = 1.0f;  // fades out over its last half second
  };
  // The notice to show at real time `now`, if one is still up.
  std::optional<Notice> CurrentNotice(double now) const;

 private:
  HeadlessShareSheet files_;
  std::function<double()> realTime_;
  std::string title_;
  std::string detail_;
  double shownAt_ = -1.0;
};

}  // namespace lumora
