// The house motions as clip data, so every screen moves the same way.
#include "platform/anim/Motions.h"

namespace tv::motions {

AnimationClip Appear(std::string name, std::string path) {
  AnimationClip clip(std::move(name), kAppearSeconds);
  // OutBack passes its target by about 10 % of the change, here 0.4, so the scale peaks near 1.04
  // before settling at 1.
  clip.AddTrack(path, TrackProperty::LocalScale).Key(0, 0.6f, Ease::OutBack).Key(kAppearSeconds, 1.0f);
  // OutQuad never passes its target, so alpha stays within 0..1.
  clip.AddTrack(path, TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(kAppearSeconds, 1.0f);
  return clip;
}

AnimationClip Leave(std::string name, std::string path) {
  AnimationClip clip(std::move(name), kLeaveSeconds);
  // Halfway, at 0.1 s, InQuad gives 0.25: scale is 0.9 and alpha 0.75.
  clip.AddTrack(path, TrackProperty::LocalScale).Key(0, 1.0f, Ease::InQuad).Key(kLeaveSeconds, 0.6f);
  clip.AddTrack(path, TrackProperty::Alpha).Key(0, 1.0f, Ease::InQuad).Key(kLeaveSeconds, 0.0f);
  return clip;
}

AnimationClip PressPulse(std::string name, std::string path) {
  AnimationClip clip(std::move(name), kPulseSeconds);
  // Derived from the clip's length, so the middle key stays between the outer two if that changes.
  constexpr float half = kPulseSeconds / 2;
  clip.AddTrack(std::move(path), TrackProperty::LocalScale)
      .Key(0, 1.0f, Ease::OutQuad)
      .Key(half, 0.9f, Ease::InOutQuad)
      .Key(kPulseSeconds, 1.0f);
  return clip;
}

AnimationClip FadeToBlack(std::string name, std::string path) {
  AnimationClip clip(std::move(name), kFadeToBlackSeconds);
  // The first key is black too, with alpha 0, so the fade brings in no other colour.
  clip.AddTrack(std::move(path), TrackProperty::Color)
      .Key(0, Color{0, 0, 0, 0}, Ease::InOutQuad)
      .Key(kFadeToBlackSeconds, Color::Black());
  return clip;
}

}  // namespace tv::motions
