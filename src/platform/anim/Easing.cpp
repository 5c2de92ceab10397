// The easing formulas. OutBack uses the common overshoot constant 1.70158,
// about 10 % past the target at its peak: "slight", as the look asks.
#include "platform/anim/Easing.h"

#include <algorithm>

namespace tv {

float Evaluate(Ease ease, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return u;
    case Ease::InQuad: return u * u;
    case Ease::OutQuad: return 1 - (1 - u) * (1 - u);
    case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    case Ease::InCubic: return u * u * u;
    case Ease::OutCubic: {
      float v = 1 - u;
      return 1 - v * v * v;
    }
    case Ease::InOutCubic: {
      if (u < 0.5f) return 4 * u * u * u;
      float v = 1 - u;
      return 1 - 4 * v * v * v;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      float v = u - 1;
      return 1 + c3 * v * v * v + c1 * v * v;
    }
    case Ease::Step: return u >= 1 ? 1.0f : 0.0f;
  }
  return u;
}

}  // namespace tv
