// Keyframe storage and sampling of clip tracks, and the clip's ordered events.
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace tv {

// Keeps each track's keys and each clip's events sorted by time as they are added, so sampling can
// binary search. The Key overloads widen their value to four floats and share Insert; Sample finds
// the two keys around a time and blends them component by component. A track's path is split once,
// at construction.
AnimationTrack::AnimationTrack(std::string path, TrackProperty property)
    : path_(std::move(path)), property_(property) {
  size_t start = 0;
  // For "Panel/Title" start goes 0, 6, 12 and stops past size 11. An empty path yields no names,
  // which means the animated object itself.
  while (start <= path_.size()) {
    size_t slash = path_.find('/', start);
    if (slash == std::string::npos) slash = path_.size();
    // Empty pieces ("", "a//b", a trailing "/") name nothing: skip them.
    if (slash > start) pathNames_.push_back(path_.substr(start, slash - start));
    start = slash + 1;
  }
}

// Filling all four components lets a scalar key serve Rotation and Active (first), LocalScale
// (first two) and Alpha (fourth).
AnimationTrack& AnimationTrack::Key(float time, float value, Ease ease) {
  return Insert({time, {value, value, value, value}, ease});
}

AnimationTrack& AnimationTrack::Key(float time, Vector2 value, Ease ease) {
  return Insert({time, {value.x, value.y, 0, 0}, ease});
}

AnimationTrack& AnimationTrack::Key(float time, Color value, Ease ease) {
  return Insert({time, {value.r, value.g, value.b, value.a}, ease});
}

AnimationTrack& AnimationTrack::Insert(Keyframe key) {
  key.time = std::max(0.0f, key.time);
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // Replacing on an equal time keeps key times distinct; Sample divides by the gap between
  // neighbours.
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    keys_.insert(at, key);
  }
  return *this;
}

bool AnimationTrack::Sample(float time, std::array<float, 4>& out) const {
  if (keys_.empty()) return false;
  if (time <= keys_.front().time) {
    out = keys_.front().value;
    return true;
  }
  if (time >= keys_.back().time) {
    out = keys_.back().value;
    return true;
  }
  // The early returns leave only times strictly between the first and last key, so both neighbours
  // exist.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  Ease ease = property_ == TrackProperty::Active ? Ease::Step : a.ease;
  // Keys at 1 and 3 sampled at 1.5 give 0.25 before easing.
  float w = Evaluate(ease, (time - a.time) / (b.time - a.time));
  for (size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * w;
  return true;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(0.0f, length)), loop_(loop) {}

AnimationTrack& AnimationClip::AddTrack(std::string path, TrackProperty property) {
  return tracks_.emplace_back(std::move(path), property);
}

void AnimationClip::AddEvent(float time, std::string function, int intParameter) {
  time = std::clamp(time, 0.0f, length_);
  // Searching for the upper bound puts a new event after those at the same time.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, {time, std::move(function), intParameter});
}

void AnimationClip::AddEndEvent(std::string function, int intParameter) {
  AddEvent(length_, std::move(function), intParameter);
}

}  // namespace tv
