#include "platform/headless/HeadlessShareSheet.h"

#include "engine/Log.h"

namespace lumora {

HeadlessShareSheet::HeadlessShareSheet(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

std::filesystem::path HeadlessShareSheet::Share(const std::filesystem::path& picture,
                                                std::string_view subject, std::string_view text,
                                                std::string_view link) {
  std::filesystem::path target = CopyPicture(picture);
  if (!target.empty()) Log::Info("Share: " + std::string(subject) + " -> " + target.string());
  shares_.Push(ShareRecord{std::string(subject), std::string(text), std::string(link), target});
  return target;
}

std::filesystem::path HeadlessShareSheet::CopyPicture(const std::filesystem::path& picture) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(picture, ec)) {
    Log::Error("Share: no picture at " + picture.string());
    return {};
  }
  const fs::path folder = dataFolder_ / "share";
  const fs::path target = folder / "Image.png";
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Share: cannot create " + folder.string() + ": " + ec.message());
    return {};
  }
  // Copying a file onto itself fails, and it is already where it should be.
  if (fs::exists(target, ec) && fs::equivalent(picture, target, ec)) return target;
  fs::copy_file(picture, target, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    Log::Error("Share: cannot copy " + picture.string() + " to " + target.string() + ": " + ec.message());
    return {};
  }
  return target;
}

}  // namespace lumora
