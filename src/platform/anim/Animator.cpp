// Animator evaluation. Every engine gets one animator-phase system, made the
// first time an Animator is enabled in it, which runs the list of enabled
// animators on active objects: nothing per frame depends on inactive ones.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace tv {

struct Animator::Registry {
  std::vector<Animator*> live;  // in the order they were enabled
  bool running = false;
  bool holes = false;           // slots emptied while running, swept after
};

namespace {

// Float frame times never add up exactly (30 x 1/60 is not 0.5); a time
// within this of a mark counts as having reached it. Far below one frame.
constexpr double kEps = 1e-5;
// A tiny looping clip under a huge frame fires at most this many passes of
// events in one step; the rest are counted, not replayed.
constexpr long kMaxPassesPerStep = 64;

std::string ObjectName(const GameObject* o) { return o ? o->name() : std::string("<no object>"); }

// The target of a track: the first live (not destroyed) child of each name.
GameObject* Resolve(GameObject& root, const std::vector<std::string>& names) {
  GameObject* o = &root;
  for (const std::string& name : names) {
    GameObject* next = nullptr;
    for (const auto& child : o->children()) {
      if (!child->destroyed() && child->name() == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    o = next;
  }
  return o;
}

}  // namespace

Animator::Animator() : alive_(std::make_shared<bool>(true)) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
  SetController(std::move(controller));
}

Animator::~Animator() {
  *alive_ = false;
  Leave();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  reported_.clear();
  state_ = -1;
  ++serial_;
  if (controller_) {
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (controller_->entryState() >= 0) EnterState(controller_->entryState());
  }
  handlersChecked_ = false;
  if (gameObject() && gameObject()->live()) CheckHandlers();
}

void Animator::Awake() {
  if (!handlersChecked_) CheckHandlers();
}

// Re-enabling (or reactivating the object) resumes where it stood: state,
// time and parameters are kept, as a panel that is hidden mid-animation
// should finish that animation when it is shown again.
void Animator::OnEnable() { Join(); }

void Animator::OnDisable() { Leave(); }

void Animator::Join() {
  if (!registry_.expired()) return;
  // Keyed by engine; the registry lives as long as the engine's system does.
  static std::vector<std::pair<Engine*, std::weak_ptr<Registry>>> perEngine;
  std::erase_if(perEngine, [](const auto& e) { return e.second.expired(); });
  Engine& engine = Engine::Current();
  std::shared_ptr<Registry> registry;
  for (const auto& e : perEngine) {
    if (e.first == &engine) registry = e.second.lock();
  }
  if (!registry) {
    registry = std::make_shared<Registry>();
    engine.AddSystem(FramePhase::Animators, [registry] { RunAll(*registry); });
    perEngine.emplace_back(&engine, registry);
  }
  registry->live.push_back(this);
  registry_ = registry;
}

void Animator::Leave() {
  std::shared_ptr<Registry> registry = registry_.lock();
  registry_.reset();
  if (!registry) return;
  auto it = std::find(registry->live.begin(), registry->live.end(), this);
  if (it == registry->live.end()) return;
  if (registry->running) {
    *it = nullptr;
    registry->holes = true;
  } else {
    registry->live.erase(it);
  }
}

void Animator::RunAll(Registry& registry) {
  registry.running = true;
  // Animators enabled during this pass start with the next frame.
  size_t count = registry.live.size();
  for (size_t i = 0; i < count; ++i) {
    if (Animator* a = registry.live[i]) a->Tick();
  }
  registry.running = false;
  if (registry.holes) {
    std::erase(registry.live, nullptr);
    registry.holes = false;
  }
}

int Animator::Parameter(std::string_view name, bool isBool, const char* verb) const {
  if (!controller_) {
    Log::Warning("Animator on " + ObjectName(gameObject()) + ": no controller to " + verb + " '" +
                 std::string(name) + "'");
    return -1;
  }
  int index = controller_->FindParameter(name);
  if (index >= static_cast<int>(values_.size())) {
    Log::Error("Animator on " + ObjectName(gameObject()) + ": parameter '" + std::string(name) +
               "' was added to the controller after it was assigned");
    return -1;
  }
  if (index < 0) {
    Log::Error("Animator on " + ObjectName(gameObject()) + ": no parameter '" + std::string(name) + "'");
    return -1;
  }
  ParameterType type = controller_->parameters()[static_cast<size_t>(index)].type;
  if ((type == ParameterType::Bool) != isBool) {
    Log::Error("Animator on " + ObjectName(gameObject()) + ": parameter '" + std::string(name) +
               "' is not " + (isBool ? "a bool" : "an integer"));
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = Parameter(name, true, "set");
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Parameter(name, true, "read");
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = Parameter(name, false, "set");
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
  int i = Parameter(name, false, "read");
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::Play(std::string_view stateName) {
  int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Error("Animator on " + ObjectName(gameObject()) + ": no state '" + std::string(stateName) + "' to play");
    return;
  }
  EnterState(index);
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  if (!controller_ || state_ < 0) return none;
  return controller_->states()[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const AnimationClip* clip = controller_->states()[static_cast<size_t>(state_)].clip.get();
  if (!clip || clip->length() <= 0) return 1;
  double len = clip->length();
  return static_cast<float>((static_cast<double>(passes_) * len + time_) / len);
}

void Animator::EnterState(int index) {
  state_ = index;
  time_ = 0;
  passes_ = 0;
  nextEvent_ = 0;
  posed_ = false;
  opened_ = false;
  ++serial_;
}

bool Animator::Running(const std::shared_ptr<bool>& alive, const Animator* self, unsigned serial) {
  if (!*alive) return false;  // first: `self` may be gone
  const GameObject* o = self->gameObject();
  return self->serial_ == serial && o && !o->destroyed() && self->isActiveAndEnabled();
}

void Animator::Tick() {
  if (!controller_ || state_ < 0) return;
  // An object destroyed earlier in this frame leaves at its end; its tree is
  // already marked, so its clips would find none of their targets.
  if (gameObject()->destroyed()) return;
  // Handlers may replace the controller or destroy this animator: keep both
  // the data and a way to tell until this frame's work is done.
  std::shared_ptr<const AnimatorController> keep = controller_;
  std::shared_ptr<bool> alive = alive_;
  TryTransitions(false);
  const AnimatorState& state = keep->states()[static_cast<size_t>(state_)];
  if (!Advance(alive, Time::deltaTime * state.speed)) return;
  TryTransitions(true);
}

bool Animator::TransitionReady(const AnimatorTransition& t, bool exitTimeOnly) const {
  if (exitTimeOnly && !t.hasExitTime) return false;
  if (t.hasExitTime && normalizedTime() + kEps < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= values_.size()) return false;
    int v = values_[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If: holds = v != 0; break;
      case ConditionMode::IfNot: holds = v == 0; break;
      case ConditionMode::Equals: holds = v == c.threshold; break;
      case ConditionMode::NotEquals: holds = v != c.threshold; break;
      case ConditionMode::Greater: holds = v > c.threshold; break;
      case ConditionMode::Less: holds = v < c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::TryTransitions(bool exitTimeOnly) {
  // An any-state transition into the current state is skipped: it would
  // restart the state every frame while its condition holds.
  for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
    if (t.to != state_ && TransitionReady(t, exitTimeOnly)) {
      EnterState(t.to);
      return true;
    }
  }
  for (const AnimatorTransition& t : controller_->states()[static_cast<size_t>(state_)].transitions) {
    if (TransitionReady(t, exitTimeOnly)) {
      EnterState(t.to);
      return true;
    }
  }
  return false;
}

bool Animator::Advance(const std::shared_ptr<bool>& alive, double delta) {
  const AnimationClip* clip = controller_->states()[static_cast<size_t>(state_)].clip.get();
  if (!clip) return true;
  unsigned serial = serial_;
  double len = clip->length();
  double target = time_ + std::max(0.0, delta);
  long wraps = 0;
  double finalTime = target;
  if (clip->loop() && len > 0) {
    if (target + kEps >= len) {
      wraps = static_cast<long>(std::floor((target + kEps) / len));
      finalTime = std::max(0.0, target - static_cast<double>(wraps) * len);
    }
  } else if (target + kEps >= len) {
    finalTime = len;  // a non-looping clip holds its last pose
  }

  // A held pose is not written again, so a finished clip costs nothing.
  if (!posed_ || finalTime != time_ || wraps > 0 || opened_) {
    const bool opening = !posed_ && reducedMotion();
    posed_ = true;
    opened_ = opening;
    if (!ApplyPose(alive, *clip, static_cast<float>(finalTime), opening)) return false;
  }

  long skipped = std::max(0L, wraps - kMaxPassesPerStep);
  passes_ += skipped;
  wraps -= skipped;
  const std::vector<AnimationEvent>& events = clip->events();
  for (long pass = 0; pass <= wraps; ++pass) {
    double limit = pass < wraps ? len : finalTime;
    time_ = limit;
    while (nextEvent_ < events.size() && events[nextEvent_].time <= limit + kEps) {
      const AnimationEvent& e = events[nextEvent_++];
      gameObject()->SendMessage(e.function, e.intParameter);
      if (!Running(alive, this, serial)) return false;
    }
    if (pass < wraps) {
      time_ = 0;
      nextEvent_ = 0;
      ++passes_;
    }
  }
  return true;
}

namespace {
bool gReducedMotion = false;

bool Moves(TrackProperty p) {
  return p == TrackProperty::LocalPosition || p == TrackProperty::LocalScale || p == TrackProperty::Rotation;
}
}  // namespace

void Animator::SetReducedMotion(bool on) { gReducedMotion = on; }
bool Animator::reducedMotion() { return gReducedMotion; }

bool Animator::ApplyPose(const std::shared_ptr<bool>& alive, const AnimationClip& clip, float time, bool opening) {
  unsigned serial = serial_;
  const auto& tracks = clip.tracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    const AnimationTrack& track = tracks[i];
    std::array<float, 4> v{};
    const bool still = gReducedMotion && Moves(track.property()) && !track.keys().empty();
    const float at = !still ? time : opening ? track.keys().front().time : track.keys().back().time;
    if (!track.Sample(at, v)) continue;
    GameObject* target = Resolve(*gameObject(), track.pathNames());
    if (!target) {
      if (FirstReport(clip, i)) Warn(clip, "no object at '" + track.path() + "'");
      continue;
    }
    RectTransform& rt = target->transform();
    switch (track.property()) {
      case TrackProperty::LocalPosition: {
        Vector3 p = rt.localPosition();
        rt.SetLocalPosition({v[0], v[1], p.z});
        break;
      }
      case TrackProperty::LocalScale: {
        Vector3 s = rt.localScale();
        rt.SetLocalScale({v[0], v[1], s.z});
        break;
      }
      case TrackProperty::Rotation: rt.SetRotation(v[0]); break;
      case TrackProperty::Color:
      case TrackProperty::Alpha: {
        Graphic* g = target->GetComponent<Graphic>();
        if (!g) {
          if (FirstReport(clip, i)) Warn(clip, "no Graphic on '" + track.path() + "'");
        } else if (track.property() == TrackProperty::Color) {
          g->SetColor({v[0], v[1], v[2], v[3]});
        } else {
          g->SetAlpha(v[3]);
        }
        break;
      }
      case TrackProperty::Active:
        // Activation runs hooks, which may do anything to us.
        target->SetActive(v[0] >= 0.5f);
        if (!Running(alive, this, serial)) return false;
        break;
    }
  }
  return true;
}

bool Animator::FirstReport(const AnimationClip& clip, size_t track) {
  std::pair<const AnimationClip*, size_t> key{&clip, track};
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
  reported_.push_back(key);
  return true;
}

void Animator::Warn(const AnimationClip& clip, const std::string& what) const {
  Log::Warning("Animator on " + ObjectName(gameObject()) + ": clip '" + clip.name() + "': " + what);
}

void Animator::CheckHandlers() {
  handlersChecked_ = true;
  if (!controller_ || !gameObject()) return;
  std::vector<const AnimationClip*> seen;
  for (const AnimatorState& state : controller_->states()) {
    const AnimationClip* clip = state.clip.get();
    if (!clip || std::find(seen.begin(), seen.end(), clip) != seen.end()) continue;
    seen.push_back(clip);
    std::vector<std::string_view> missing;
    for (const AnimationEvent& e : clip->events()) {
      if (gameObject()->HasHandler(e.function)) continue;
      if (std::find(missing.begin(), missing.end(), e.function) != missing.end()) continue;
      missing.push_back(e.function);
      Log::Error("Animator on " + gameObject()->name() + ": no handler '" + e.function +
                 "' for an event of clip '" + clip->name() + "'");
    }
  }
}

}  // namespace tv
