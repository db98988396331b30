/*
 * Turns a zero-based rope level into its caption, earnings text and picture name, using the game
 * configuration for the last two.
 */
#include "ui/RopeLevelText.h"

#include "frame/GameConfigManager.h"
#include "frame/TextUtility.h"
#include "persistence/PrefUtility.h"

namespace lumora {

std::string RopeLevelText::Level(int level) {
  return "Level " + std::to_string(level + 1);
}

std::string RopeLevelText::Gain(int level) {
  const GameConfigManager* config = GameConfigManager::Instance;
  // The income level is read on each call, so a text already on screen keeps its old amount until
  // it is built again.
  const float gain =
      config ? config->GetMoneyPointSingleRopeGain(level, PrefUtility::GetIncomeLevel()) : 0.0f;
  return "$" + TextUtility::MoneyToString(gain, "0.0");
}

std::string RopeLevelText::Sprite(int level) {
  const GameConfigManager* config = GameConfigManager::Instance;
  return config ? config->GetRopeReelLevelElement(level).MaterialSprite : std::string();
}

}  // namespace lumora
