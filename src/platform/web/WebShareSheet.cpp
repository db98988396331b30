/*
 * Shares a picture in two steps: the desktop sheet takes it and returns the kept path, then the
 * page is offered that kept file.
 */
#include "platform/web/WebShareSheet.h"

#include "engine/Log.h"
#include "platform/web/PageServices.h"

namespace lumora {

WebShareSheet::WebShareSheet(std::filesystem::path dataFolder, std::function<double()> realTime)
    : notice_(std::move(dataFolder), std::move(realTime)) {}

std::filesystem::path WebShareSheet::Share(const std::filesystem::path& picture, std::string_view subject,
                                           std::string_view text, std::string_view link) {
  std::filesystem::path kept = notice_.Share(picture, subject, text, link);
  // An empty path ends the share before the page is asked, so the offer count stays unchanged.
  if (kept.empty()) return kept;
  std::error_code ec;
  // With the error_code overload a failed lookup reads as false instead of throwing.
  if (!std::filesystem::is_regular_file(kept, ec)) {
    Log::Error("share: the picture " + kept.string() + " is missing; nothing to share");
    return kept;
  }
  PageServices::SharePicture(kept, kept.filename().string(), subject, text, link);
  ++offers_;
  return kept;
}

}  // namespace lumora
