/*
 * Builds the challenge opening levels by formula and gives the engine the game's names.
 */
#include "base/GameConfig.h"

namespace tv {

std::vector<std::int32_t> GameConfig::ChallengeOpenLevels() {
  // The extra entry lets a challenge's number index the table.
  std::vector<std::int32_t> levels(kMaxChallenge + 1);
  levels[0] = 1;
  for (std::int32_t n = 1; n <= kMaxChallenge; ++n) levels[static_cast<std::size_t>(n)] = 6 * n;
  return levels;
}

AppIdentity GameConfig::Identity() { return {"Tolvane", "tolvane"}; }

}  // namespace tv
