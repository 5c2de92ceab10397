// Builds the "Title" scene.
#pragma once

#include <string>
#include <vector>

namespace tv {

void BuildTitleScene();

// The pictures ("bundle/asset.png") the title shows as it opens for a player
// at `playerLevel`: the download decodes them while the Opening still runs.
std::vector<std::string> TitlePicturesAhead(int playerLevel);

}  // namespace tv
