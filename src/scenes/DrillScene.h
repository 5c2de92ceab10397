// The "Practice" and "Span" scenes: a level scene built from the session in
// progress (drill/Drill.h), with its own end panel in place of the scoring
// panel and no interstitial advert.
#pragma once

namespace tv {

void RegisterDrillScenes();
// Builds the scene of the session in progress under the scene being built.
void BuildDrillScene();

}  // namespace tv
