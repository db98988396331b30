#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/services/PresentationServices.h"
#include "platform/gl/DesktopShareSheet.h"

namespace lumora {

// The picture is kept in the data folder with the same notice as on the desktop, and handed to the page:
// the phone's share sheet where the browser shares files, a PNG download elsewhere.
class WebShareSheet final : public ShareSheet {
 public:
  WebShareSheet(std::filesystem::path dataFolder, std::function<double()> realTime);

  std::filesystem::path Share(const std::filesystem::path& picture, std::string_view subject,
                              std::string_view text, std::string_view link) override;
  std::optional<DesktopShareSheet::Notice> CurrentNotice(double now) const {
    return notice_.CurrentNotice(now);
  }
  int Offers() const { return offers_; }

 private:
  DesktopShareSheet notice_;
  int offers_ = 0;
};

}  // namespace lumora
