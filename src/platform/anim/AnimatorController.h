// An animation state machine as data, shared by every Animator that plays
// it: parameters with defaults, states with clips, the entry state, and
// transitions on parameter conditions. Build it completely before handing it
// to animators; names are resolved while building, never per frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class AnimationClip;

enum class ParameterType { Bool, Int };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  int defaultValue = 0;  // a bool is 0 or 1
};

enum class ConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
  int parameter = -1;  // -1: an unknown name, never holds
  ConditionMode mode = ConditionMode::If;
  int threshold = 0;
};

struct AnimatorTransition {
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state
  // Blending is not supported: any duration switches at once and the new
  // clip starts at time 0. Kept so that data can state it.
  float duration = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a pass-through state
  float speed = 1;                            // negative speeds are taken as 0
  std::vector<AnimatorTransition> transitions;  // leaving this state, in order
};

class AnimatorController;

// Fluent editing of one transition just added; it names its parameters,
// which the controller resolves at once.
class TransitionBuilder {
 public:
  TransitionBuilder(AnimatorController* controller, int from, int index)
      : controller_(controller), from_(from), index_(index) {}
  TransitionBuilder& When(std::string_view boolParameter, bool value = true);
  TransitionBuilder& WhenInt(std::string_view intParameter, ConditionMode mode, int threshold);
  TransitionBuilder& Equals(std::string_view p, int v) { return WhenInt(p, ConditionMode::Equals, v); }
  TransitionBuilder& NotEquals(std::string_view p, int v) { return WhenInt(p, ConditionMode::NotEquals, v); }
  TransitionBuilder& Greater(std::string_view p, int v) { return WhenInt(p, ConditionMode::Greater, v); }
  TransitionBuilder& Less(std::string_view p, int v) { return WhenInt(p, ConditionMode::Less, v); }
  // Waits until the source state's normalized time reaches `exitTime`.
  TransitionBuilder& ExitTime(float exitTime = 1);
  TransitionBuilder& Duration(float seconds);

 private:
  AnimatorTransition* get() const;
  AnimatorController* controller_;
  int from_;   // source state, or -1 for any state
  int index_;  // in the source's list; -1 when the transition was refused
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "controller");

  const std::string& name() const { return name_; }

  // A second parameter with the same name is refused with an error.
  void AddBool(std::string name, bool defaultValue = false);
  void AddInteger(std::string name, int defaultValue = 0);

  // The first state added is the entry state unless SetEntryState says otherwise.
  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  void SetEntryState(std::string_view name);

  // Transitions are tried in the order added, those from any state first.
  // An unknown state is a logged error and the transition is left out.
  TransitionBuilder AddTransition(std::string_view from, std::string_view to);
  TransitionBuilder AddAnyStateTransition(std::string_view to);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyStateTransitions_; }
  int entryState() const { return entryState_; }  // -1 when there are no states

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

 private:
  friend class TransitionBuilder;
  void AddParameter(std::string name, ParameterType type, int defaultValue);
  TransitionBuilder Add(int from, std::string_view to);

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyStateTransitions_;
  int entryState_ = -1;
};

}  // namespace tv
