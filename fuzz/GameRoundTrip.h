#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "SaveRecordCheck.h"
#include "driver/HeadlessGame.h"

namespace lumora::fuzzing {

// One data folder for the whole run, emptied before each input: creating a folder per input would cost
// more than the game does.
inline const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("cannot make a data folder", pattern);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline void EmptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game started on a folder holding `text` as `fileName`: it plays a little, `play` brings the system
// that reads the file into use, `save` has it write what it now holds, and the file it wrote must read
// back (and again the same) as a record of what the game holds. Nothing of one input survives into the
// next but the folder itself.
// `remoteConfig`, when given, is the text of the remote configuration the game starts with.
template <class Record, class Reader>
void PlayAndSaveAgain(const char* fileName, const std::string& text, Reader read,
                      const std::function<void(HeadlessGame&)>& play,
                      const std::function<void(HeadlessGame&)>& save,
                      const std::optional<std::string>& remoteConfig = std::nullopt) {
  const std::filesystem::path& folder = DataFolder();
  EmptyFolder(folder);
  std::ofstream(folder / fileName, std::ios::binary) << text;
  HeadlessGame::Options options{.dataFolder = folder, .logToStderr = false};
  if (remoteConfig) {
    options.remoteConfig = folder / "remote-config-under-test.json";
    std::ofstream(*options.remoteConfig, std::ios::binary) << *remoteConfig;
  }
  {
    HeadlessGame game(options);
    // Start-up takes a few frames before saves are allowed.
    game.Advance(0.1);
    play(game);
    // Gone, so that what is there afterwards is the game's own writing.
    std::error_code ec;
    std::filesystem::remove(folder / fileName, ec);
    save(game);
  }
  if (!std::filesystem::exists(folder / fileName)) Fail("the game did not save", fileName);
  const std::string saved = ReadText(folder / fileName);
  std::string error;
  std::optional<Record> record = read(saved, &error);
  if (!record) Fail("the game wrote a file it cannot read", error + " in " + saved.substr(0, 400));
  ReadAndRoundTrip<Record>(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), read);
}

}  // namespace lumora::fuzzing
