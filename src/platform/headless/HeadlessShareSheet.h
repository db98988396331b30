#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/RecentRecords.h"
#include "engine/services/PresentationServices.h"

namespace lumora {

struct ShareRecord {
  std::string subject;
  std::string text;
  std::string link;
  std::filesystem::path path;  // empty when the share failed
};

// A share sheet with no targets: the picture lands in "share/Image.png" under the data folder.
class HeadlessShareSheet : public ShareSheet {
 public:
  explicit HeadlessShareSheet(std::filesystem::path dataFolder);

  std::filesystem::path Share(const std::filesystem::path& picture, std::string_view subject,
                              std::string_view text, std::string_view link) override;
  // The newest shares, for the driver and tests.
  static constexpr size_t kKeptShares = 64;
  const RecentRecords<ShareRecord>& Shares() const { return shares_; }

 private:
  std::filesystem::path CopyPicture(const std::filesystem::path& picture);

  std::filesystem::path dataFolder_;
  RecentRecords<ShareRecord> shares_{kKeptShares};
};

}  // namespace lumora
