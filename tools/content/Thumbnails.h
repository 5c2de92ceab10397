// Selection-screen pictures: level buttons ("stage_samnail"), challenge buttons
// ("challengeButtonSet") and the title menus' picture slots ("sumnail").
#pragma once

#include "Pack.h"

namespace tv::content {

inline constexpr int kLevels = 100;
inline constexpr int kChallenges = 15;
inline constexpr int kStagePictures = 20;  // sumnail 0..19: one per stage of five levels
inline constexpr int kModePictures = 6;    // sumnail 20..25: one per game mode

void BuildStageThumbnails(Job& stageSamnail);
void BuildChallengeThumbnails(Job& challengeSamnail);
void BuildMenuPictures(Job& sumnail);

}  // namespace tv::content
