// Easing curves for animation keyframes: map a segment's progress 0..1 to
// the share of the value change shown at that moment.
#pragma once

namespace tv {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,  // overshoots slightly before settling: the look's appear motion
  Step,     // holds the segment's start value until the next key
};

// `u` is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1 (Step gives
// 0 until u reaches 1).
float Evaluate(Ease ease, float u);

}  // namespace tv
