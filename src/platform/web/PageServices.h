#pragma once

#include <filesystem>
#include <string_view>

namespace lumora {

// The phone's own services as the browser offers them, carried out by the page script (web/lumora-pre.js).
namespace PageServices {

// The picture (a file of the in-memory file system) to the phone's share sheet as a PNG named `name`,
// where the browser can share files; otherwise offered as a download of the same file.
void SharePicture(const std::filesystem::path& file, std::string_view name, std::string_view subject,
                  std::string_view text, std::string_view link);
// One pulse of the phone's motor, `milliseconds` long; nothing where the browser has no vibration.
void Vibrate(int milliseconds);

}  // namespace PageServices
}  // namespace lumora
