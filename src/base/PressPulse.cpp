/*
 * Moves a button's pulse on by one frame, while the caller keeps the phase between calls.
 */
#include "base/PressPulse.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace tv {

bool StepPressPulse(RectTransform& t, std::int32_t& animePhase, float scaleSpeed, float maxScale,
                    float defaultScale) {
  if (animePhase == 0) return false;
  const float s = scaleSpeed * Time::deltaTime;
  Vector3 scale = t.localScale();
  if (animePhase == 1) {
    scale.x -= s;
    scale.y -= s;
    t.SetLocalScale(scale);
    if (scale.x > maxScale && scale.y > maxScale) return false;
    animePhase = 2;
  }
  // In the frame that turns, this growth undoes the shrink above, so the scale ends about where it
  // began.
  scale.x += s;
  scale.y += s;
  t.SetLocalScale(scale);
  if (scale.x < defaultScale && scale.y < defaultScale) return false;
  animePhase = 0;
  return true;
}

}  // namespace tv
