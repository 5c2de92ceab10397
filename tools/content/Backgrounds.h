// Level and challenge backgrounds, and the particle pictures of their overlays.
#pragma once

#include "Pack.h"

namespace tv::content {

inline constexpr int kLevelBackgrounds = 20;
inline constexpr int kChallengeBackgrounds = 3;
// Bands whose background has an overlay template ("prefabs/BGEffect<n>").
bool BandHasOverlay(int band);

void BuildLevelBackgrounds(Job& bg);
void BuildChallengeBackgrounds(Job& challenge);
// The overlay particles, as built-in resources "prefabs/BGEffect<n>", "prefabs/CHEffect<r>".
void BuildOverlayPictures(Job& resources);
// The start-up screen's background, a built-in resource "texture/ui/opening_bg".
void BuildOpeningBackground(Job& resources);

}  // namespace tv::content
