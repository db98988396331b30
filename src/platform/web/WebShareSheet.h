#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/services/PresentationServices.h"
#include "platform/gl/DesktopShareSheet.h"

namespace lumora {

// A browser has no share targets either: the picture is kept in the data folder with the same notice as
// on the desktop, and offered to the player as a PNG download.
class WebShareSheet final : public ShareSheet {
 public:
  WebShareSheet(std::filesystem::path dataFolder, std::function<double()> realTime);

  std::filesystem::path Share(const std::filesystem::path& picture, std::string_view subject,
                              std::string_view text, std::string_view link) override;
  std::optional<DesktopShareSheet::Notice> CurrentNotice(double now) const {
    return notice_.CurrentNotice(now);
  }
  int Downloads() const { return downloads_; }

 private:
  DesktopShareSheet notice_;
  int downloads_ = 0;
};

}  // namespace lumora
