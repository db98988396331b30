// The reels of a map as read from InputReelSave<map>.json, then played by the game and saved again.
#include "GameRoundTrip.h"
#include "frame/MainLevelManager.h"
#include "persistence/SaveSystem.h"
#include "rope/RopeSystemController.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  lumora::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumora;
  if (!fuzzing::ReadAndRoundTrip<DataRopeSystem>(data, size, RopeSystemFromJson)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzzing::PlayAndSaveAgain<DataRopeSystem>(
      SaveSystem::RopeFileName(0).c_str(), text, RopeSystemFromJson,
      [](HeadlessGame& game) { game.Advance(0.1); },
      [](HeadlessGame&) {
        if (!MainLevelManager::Instance || !MainLevelManager::Instance->ActiveRopeSystem)
          fuzzing::Fail("the game has no map in play", "");
        MainLevelManager::Instance->ActiveRopeSystem->Refresh();
      });
  return 0;
}
