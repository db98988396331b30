#pragma once

#include <string_view>

namespace lumora {

// The page's side of the data folder: the folder lives in memory and is copied to the browser's
// persistent storage (IndexedDB) by the page script. The game tells it when something was written; the
// script coalesces those into one copy at a time, so a burst of writes costs one flush.
namespace BrowserStorage {

// Where the page script mounts the persistent folder before the game starts.
inline constexpr std::string_view kDataFolder = "/data";

// Something in the data folder changed; a flush follows soon after.
void MarkChanged();
// Copies the folder out now (the page is going away or to the background).
void FlushNow();
// Tells the page script the first frame is on the screen.
void ReportFirstFrame();

}  // namespace BrowserStorage
}  // namespace lumora
