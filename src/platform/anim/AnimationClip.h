// Animation clips as data: tracks of keyframed properties of the animated
// object or its children, and named events at given times of the clip.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/anim/Easing.h"
#include "platform/core/Math.h"

namespace tv {

enum class TrackProperty {
  LocalPosition,  // x, y (z is kept)
  LocalScale,     // x, y (z is kept); a scalar key scales both
  Rotation,       // degrees
  Color,          // r, g, b, a of the target's Graphic
  Alpha,          // a only of the target's Graphic
  Active,         // the target's active flag; always stepped, on when >= 0.5
};

struct Keyframe {
  float time = 0;
  std::array<float, 4> value{};
  Ease ease = Ease::Linear;  // shapes the segment from this key to the next
};

class AnimationTrack {
 public:
  // `path` names the target from the animated object: "" is the object
  // itself, "Panel/Title" its child "Panel"'s child "Title".
  AnimationTrack(std::string path, TrackProperty property);

  const std::string& path() const { return path_; }
  const std::vector<std::string>& pathNames() const { return pathNames_; }
  TrackProperty property() const { return property_; }

  // Keys may be added in any order; a key at the time of an existing one
  // replaces it.
  AnimationTrack& Key(float time, float value, Ease ease = Ease::Linear);
  AnimationTrack& Key(float time, Vector2 value, Ease ease = Ease::Linear);
  AnimationTrack& Key(float time, Color value, Ease ease = Ease::Linear);
  const std::vector<Keyframe>& keys() const { return keys_; }

  // The value at `time`: held before the first key and after the last.
  // Returns false when the track has no keys.
  bool Sample(float time, std::array<float, 4>& out) const;

 private:
  AnimationTrack& Insert(Keyframe key);

  std::string path_;
  std::vector<std::string> pathNames_;  // split once, so lookups never allocate
  TrackProperty property_;
  std::vector<Keyframe> keys_;
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // handler name, called through GameObject::SendMessage
  int intParameter = 0;
};

class AnimationClip {
 public:
  // A negative length is taken as 0.
  AnimationClip(std::string name, float length, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }

  // The returned track stays valid while the clip lives (tracks never move).
  AnimationTrack& AddTrack(std::string path, TrackProperty property);
  const std::deque<AnimationTrack>& tracks() const { return tracks_; }

  // Events are kept in time order (equal times in the order added); times
  // are clamped to [0, length], and one at `length` fires at the clip's end.
  void AddEvent(float time, std::string function, int intParameter = 0);
  void AddEndEvent(std::string function, int intParameter = 0);
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::deque<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace tv
