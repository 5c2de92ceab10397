// The Animator component: plays an AnimatorController on its object in the
// engine's animator phase, tweening the clips' tracks and calling the clips'
// events as named handlers of the object (GameObject::SendMessage).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AnimationClip;
class AnimatorController;
struct AnimatorState;
struct AnimatorTransition;

class Animator : public Component {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // Resets the parameters to the controller's defaults and enters its entry
  // state. On a live object (or later, at Awake) every event handler name of
  // the controller's clips is checked against the object's components, so
  // add the components that own the handlers before assigning.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Parameters act at the next animator phase in which this animator runs;
  // set while it is paused they wait for it. An unknown name or a type
  // mismatch is a logged error.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Enters the state now, at time 0 (also when it is the current one).
  void Play(std::string_view stateName);

  // For players who get unwell from motion: every animator shows moves,
  // scales and turns at their last key (no shakes, pops, slides or flights)
  // from a state's second frame on; its first frame keeps the first key, so
  // that a page activated by a clip is first drawn where it starts (off
  // screen for a slide) and shows only once its Starts have set it up.
  // Fades, colours and timings, and so every event, stay as they are.
  static void SetReducedMotion(bool on);
  static bool reducedMotion();

  // "" when there is no controller or it has no states.
  const std::string& currentStateName() const;
  // Time in the state over the clip's length; it grows past 1 for a looping
  // clip (1.5: half way through the second pass). A state without a clip, or
  // with a clip of length 0, is at 1 at once.
  float normalizedTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Registry;
  static void RunAll(Registry& registry);

  void Join();
  void Leave();
  int Parameter(std::string_view name, bool isBool, const char* verb) const;
  void EnterState(int index);
  // One frame of this animator, in the order: transitions at the current
  // time, advance, apply the pose, events, exit-time transitions.
  void Tick();
  bool TryTransitions(bool exitTimeOnly);
  bool TransitionReady(const AnimatorTransition& t, bool exitTimeOnly) const;
  // Both return false when this animator must stop for this frame: it was
  // destroyed, paused or sent to another state by a hook or handler.
  bool Advance(const std::shared_ptr<bool>& alive, double delta);
  // `opening`: the state's first pose, where reduced motion keeps moves at their first key.
  bool ApplyPose(const std::shared_ptr<bool>& alive, const AnimationClip& clip, float time, bool opening);
  static bool Running(const std::shared_ptr<bool>& alive, const Animator* self, unsigned serial);
  // A track without a target is reported once, and costs nothing after that.
  bool FirstReport(const AnimationClip& clip, size_t track);
  void Warn(const AnimationClip& clip, const std::string& what) const;
  void CheckHandlers();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<int> values_;  // one per controller parameter
  int state_ = -1;
  double time_ = 0;          // seconds into the current pass of the clip
  long passes_ = 0;          // completed passes of a looping clip
  size_t nextEvent_ = 0;     // first event of this pass not yet fired
  unsigned serial_ = 0;      // counts state entries, so a handler's Play is noticed
  bool posed_ = false;       // the pose at time_ has been applied
  bool opened_ = false;      // that pose was the state's first, moves still at their start
  bool handlersChecked_ = false;
  // Set to false on destruction; held across event calls, which may destroy us.
  std::shared_ptr<bool> alive_;
  std::weak_ptr<Registry> registry_;
  // Tracks already reported as lacking a target, so each is logged once.
  std::vector<std::pair<const AnimationClip*, size_t>> reported_;
};

}  // namespace tv
