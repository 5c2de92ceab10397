// The press pulse that buttons play before their action: shrink to maxScale,
// grow back to defaultScale, at scaleSpeed scale units per second.
#pragma once

#include <cstdint>

namespace tv {

class RectTransform;

// One frame of the pulse. Phase 1 shrinks (and turns to phase 2 in the same
// frame once an axis reaches maxScale); phase 2 grows. Returns true in the
// frame the pulse ends (phase back to 0); the scale stays where the last
// step put it.
bool StepPressPulse(RectTransform& t, std::int32_t& animePhase, float scaleSpeed, float maxScale,
                    float defaultScale);

}  // namespace tv
