// The real game's sizes: 100 levels, 15 challenges, and the player level at
// which each challenge opens. The one place these numbers live.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/AppIdentity.h"

namespace tv {

struct GameConfig {
  static constexpr std::int32_t kMaxLevel = 100;
  static constexpr std::int32_t kMaxChallenge = 15;
  // Entry n: the player level that opens challenge n. Index 0 is no challenge
  // and is set low; then one challenge every six levels (6, 12, ... 90).
  static std::vector<std::int32_t> ChallengeOpenLevels();
  // The game's names for the engine layer: "Tolvane", filed under "tolvane".
  static AppIdentity Identity();
};

}  // namespace tv
