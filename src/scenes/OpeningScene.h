// Builds the "Opening" scene.
#pragma once

namespace tv {

void BuildOpeningScene();

}  // namespace tv
