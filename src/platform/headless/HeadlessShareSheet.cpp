#include "platform/headless/HeadlessShareSheet.h"

#include "engine/Log.h"
#include "engine/persistence/AtomicFile.h"
#include "engine/persistence/DamagedFiles.h"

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
  std::string error;
  // The picture is the game's own file in its folder; a link there is not followed.
  const std::optional<std::string> png = ReadWholeFile(picture, &error);
  if (!png) {
    Log::Error("Share: no picture at " + picture.string() + ": " + error);
    return {};
  }
  const fs::path folder = dataFolder_ / "share";
  const fs::path target = folder / "Image.png";
  std::error_code ec;
  // A link (or a file) under the folder's name would send the picture elsewhere: it goes aside.
  const fs::file_type kind = fs::symlink_status(folder, ec).type();
  if (kind != fs::file_type::not_found && kind != fs::file_type::directory) SetAsideDamaged(folder, "Share");
  fs::create_directory(folder, ec);
  if (ec) {
    Log::Error("Share: cannot create " + folder.string() + ": " + ec.message());
    return {};
  }
  // Replaced by rename, so a link under the picture's name is replaced, not written through.
  if (!WriteFileAtomically(target, *png, &error)) {
    Log::Error("Share: cannot copy " + picture.string() + " to " + target.string() + ": " + error);
    return {};
  }
  return target;
}

}  // namespace lumora
