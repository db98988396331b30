#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace lumora::test {

// A fresh folder under the system temp directory, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-platform-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The log lines written since construction.
class LogWatch {
 public:
  std::vector<Log::Line> Lines() const {
    auto lines = Log::Since(first_);
    return {lines.begin(), lines.end()};
  }
  size_t Count() const { return Lines().size(); }
  size_t CountContaining(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  std::string All() const {
    std::string all;
    for (const auto& line : Lines()) all += line.text + "\n";
    return all;
  }

 private:
  uint64_t first_ = Log::NextNumber();
};

}  // namespace lumora::test
