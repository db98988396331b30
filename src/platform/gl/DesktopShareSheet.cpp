/*
 * Lets a file-based share sheet keep the picture and holds a notice of the outcome, which a later
 * share replaces.
 */
#include "platform/gl/DesktopShareSheet.h"

#include <algorithm>

namespace lumora {

DesktopShareSheet::DesktopShareSheet(std::filesystem::path dataFolder, std::function<double()> realTime)
    : files_(std::move(dataFolder)), realTime_(std::move(realTime)) {}

std::filesystem::path DesktopShareSheet::Share(const std::filesystem::path& picture, std::string_view subject,
                                               std::string_view text, std::string_view link) {
  const std::filesystem::path kept = files_.Share(picture, subject, text, link);
  if (kept.empty()) {
    title_ = "COULD NOT SHARE";
    detail_ = "The picture could not be saved";
  } else {
    title_ = "PICTURE SAVED";
    detail_ = kept.string();
  }
  shownAt_ = realTime_ ? realTime_() : 0.0;
  return kept;
}

std::optional<DesktopShareSheet::Notice> DesktopShareSheet::CurrentNotice(double now) const {
  // The initial -1 means nothing has been shared yet; Share stores 0 when there is no clock.
  if (shownAt_ < 0.0) return std::nullopt;
  const double age = now - shownAt_;
  if (age < 0.0 || age >= kNoticeSeconds) return std::nullopt;
  const double left = kNoticeSeconds - age;
  // Opacity stays at 1 until half a second is left: at age 3.75 the remaining 0.25 s gives 0.25 /
  // 0.5 = 0.5.
  return Notice{title_, detail_, static_cast<float>(std::min(1.0, left / 0.5))};
}

}  // namespace lumora
