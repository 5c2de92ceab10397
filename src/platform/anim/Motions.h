// Ready-made clips for the house motions: appear, leave, press pulse and
// fade to black. Add the handler events a screen needs to the returned clip.
#pragma once

#include <string>

#include "platform/anim/AnimationClip.h"

namespace tv::motions {

inline constexpr float kAppearSeconds = 0.25f;
inline constexpr float kLeaveSeconds = 0.2f;
inline constexpr float kPulseSeconds = 0.1f;
inline constexpr float kFadeToBlackSeconds = 0.35f;

// Scale 0.6 -> 1 with a slight overshoot, alpha 0 -> 1, in 0.25 s. The
// alpha track needs a Graphic on the target.
AnimationClip Appear(std::string name = "appear", std::string path = "");
// Scale 1 -> 0.6 and alpha 1 -> 0, easing in, in 0.2 s.
AnimationClip Leave(std::string name = "leave", std::string path = "");
// Scale 1 -> 0.9 -> 1 in 0.1 s.
AnimationClip PressPulse(std::string name = "pulse", std::string path = "");
// Black, alpha 0 -> 1 in 0.35 s, on the Graphic of an overlay.
AnimationClip FadeToBlack(std::string name = "fadeToBlack", std::string path = "");

}  // namespace tv::motions
