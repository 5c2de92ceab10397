// Building controllers: names are checked and resolved to indices here, so
// that a mistake in scene data is one clear log line and play goes on.
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"

namespace tv {

// Builds the state graph that an Animator runs: parameters, states and transitions are appended to
// vectors, and names become indices into them. States must therefore be added before the
// transitions that name them, and parameters before the conditions that test them. Adding a
// transition returns a TransitionBuilder, whose chained calls fill in its conditions and timing. A
// name that can't be resolved is logged instead of stopping the build.
AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddParameter(std::string name, ParameterType type, int defaultValue) {
  // The first definition wins, so a name matches at most one parameter.
  if (FindParameter(name) >= 0) {
    Log::Error("AnimatorController '" + name_ + "': parameter '" + name + "' defined twice");
    return;
  }
  parameters_.push_back({std::move(name), type, defaultValue});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  AddParameter(std::move(name), ParameterType::Bool, defaultValue ? 1 : 0);
}

void AnimatorController::AddInteger(std::string name, int defaultValue) {
  AddParameter(std::move(name), ParameterType::Int, defaultValue);
}

void AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  if (FindState(name) >= 0) {
    Log::Error("AnimatorController '" + name_ + "': state '" + name + "' defined twice");
    return;
  }
  // A negative speed becomes 0, which holds the clip at its current time.
  states_.push_back({std::move(name), std::move(clip), std::max(0.0f, speed), {}});
  // The first state added is the entry until SetEntryState picks another.
  if (entryState_ < 0) entryState_ = 0;
}

void AnimatorController::SetEntryState(std::string_view name) {
  int index = FindState(name);
  if (index < 0) {
    Log::Error("AnimatorController '" + name_ + "': no state '" + std::string(name) + "' for the entry");
    return;
  }
  entryState_ = index;
}

TransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  int fromIndex = FindState(from);
  // Must be caught here: Add takes a negative index to mean the any-state list, so a misspelled
  // name would otherwise create a transition out of every state.
  if (fromIndex < 0) {
    Log::Error("AnimatorController '" + name_ + "': no state '" + std::string(from) + "' to leave");
    return TransitionBuilder(this, -1, -1);
  }
  return Add(fromIndex, to);
}

TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to) { return Add(-1, to); }

TransitionBuilder AnimatorController::Add(int from, std::string_view to) {
  int toIndex = FindState(to);
  if (toIndex < 0) {
    Log::Error("AnimatorController '" + name_ + "': no state '" + std::string(to) + "' to enter");
    return TransitionBuilder(this, from, -1);
  }
  // Order in the list is priority: the Animator takes the first transition that is ready, trying
  // the any-state list before the state's own.
  auto& list = from < 0 ? anyStateTransitions_ : states_[static_cast<size_t>(from)].transitions;
  AnimatorTransition t;
  t.to = toIndex;
  list.push_back(std::move(t));
  return TransitionBuilder(this, from, static_cast<int>(list.size()) - 1);
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Looked up afresh on each call, because adding more states or transitions can reallocate the
// vectors and leave a stored pointer dangling. A negative index marks a failed transition, and
// null then turns the chained setters into no-ops.
AnimatorTransition* TransitionBuilder::get() const {
  if (index_ < 0) return nullptr;
  auto& list = from_ < 0 ? controller_->anyStateTransitions_
                         : controller_->states_[static_cast<size_t>(from_)].transitions;
  return &list[static_cast<size_t>(index_)];
}

TransitionBuilder& TransitionBuilder::When(std::string_view boolParameter, bool value) {
  AnimatorTransition* t = get();
  if (!t) return *this;
  int p = controller_->FindParameter(boolParameter);
  if (p < 0 || controller_->parameters_[static_cast<size_t>(p)].type != ParameterType::Bool) {
    Log::Error("AnimatorController '" + controller_->name_ + "': no bool parameter '" +
               std::string(boolParameter) + "'; that transition never happens");
    // The condition is still stored, with index -1, which the Animator treats as never met.
    // Dropping it would let the transition fire on its remaining conditions, or on none.
    p = -1;
  }
  t->conditions.push_back({p, value ? ConditionMode::If : ConditionMode::IfNot, 0});
  return *this;
}

TransitionBuilder& TransitionBuilder::WhenInt(std::string_view intParameter, ConditionMode mode, int threshold) {
  AnimatorTransition* t = get();
  if (!t) return *this;
  int p = controller_->FindParameter(intParameter);
  // If and IfNot are for bools, so they are refused here even when the integer parameter exists.
  bool intMode = mode != ConditionMode::If && mode != ConditionMode::IfNot;
  if (p < 0 || !intMode || controller_->parameters_[static_cast<size_t>(p)].type != ParameterType::Int) {
    Log::Error("AnimatorController '" + controller_->name_ + "': no integer parameter '" +
               std::string(intParameter) + "' for that comparison; that transition never happens");
    p = -1;
  }
  // All conditions of a transition must hold together. Greater with threshold 2 holds at 3 but not
  // at 2.
  t->conditions.push_back({p, mode, threshold});
  return *this;
}

TransitionBuilder& TransitionBuilder::ExitTime(float exitTime) {
  if (AnimatorTransition* t = get()) {
    // Measured in clip lengths, not seconds: 0.5 on a 2 second clip is reached after 1 second at
    // speed 1. A non-looping clip stops at 1, so a larger value is never reached there.
    t->hasExitTime = true;
    t->exitTime = std::max(0.0f, exitTime);
  }
  return *this;
}

TransitionBuilder& TransitionBuilder::Duration(float seconds) {
  if (AnimatorTransition* t = get()) t->duration = std::max(0.0f, seconds);
  return *this;
}

}  // namespace tv
