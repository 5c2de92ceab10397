// Preview screens composed from the written bundles: a level of each game
// mode, the title and a result, to judge the content together as a player
// would see it. The game's own scenes are built elsewhere; these show only
// that the pictures belong to one game.
#pragma once

#include <string>

namespace tv::content {

bool WritePreviews(const std::string& contentDir, const std::string& outDir);

}  // namespace tv::content
