// The knitting progress as read from KnitSystemNew.json, then knitted on by the game and saved again.
#include "GameRoundTrip.h"
#include "frame/MainLevelManager.h"
#include "knitting/KnittingSystem.h"
#include "persistence/SaveSystem.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  lumora::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lumora;
  if (!fuzzing::ReadAndRoundTrip<DataKnitSystem>(data, size, KnitSystemFromJson)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzzing::PlayAndSaveAgain<DataKnitSystem>(
      SaveSystem::kKnitFile, text, KnitSystemFromJson,
      [](HeadlessGame& game) {
        if (!MainLevelManager::Instance || !MainLevelManager::Instance->ActiveKnittingSystem)
          fuzzing::Fail("the game has no knitting", "");
        // The saved garment is taken up when the player turns to knitting.
        MainLevelManager::Instance->ToKnittingSystem();
        KnittingSystem& knitting = *MainLevelManager::Instance->ActiveKnittingSystem;
        knitting.StartKnitting(0);
        game.Advance(0.1);
        knitting.StopKnitting();
      },
      // Turning back to the reels stores the garment as it stands.
      [](HeadlessGame&) { MainLevelManager::Instance->ToRopeSystem(); });
  return 0;
}
