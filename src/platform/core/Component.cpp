/*
 * Turns a component's flags into hook calls. Enabling an already active component and activating
 * it go through one sequence, which runs Awake and OnEnable directly but leaves Start to the
 * engine's queue. Disabling calls OnDisable only to match an OnEnable that ran. Coroutines are
 * handed to the engine with this component as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"

namespace tv {

Component::Component() = default;
Component::~Component() = default;

RectTransform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->live() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Engine::MarkCanvasDirty();
  if (!gameObject_ || !gameObject_->live() || !gameObject_->activeInHierarchy()) return;
  if (value) {
    RunActivationHooks();
  } else if (enableHookRan_) {
    enableHookRan_ = false;
    OnDisable();
  }
}

bool Component::RunActivationHooks() {
  GameObject* o = gameObject_;
  if (!awoken_) {
    // Set before the call, so coming back here from inside Awake cannot run it twice.
    awoken_ = true;
    Awake();
    // Awake may destroy or hide its own object; then nothing else is owed yet.
    if (o->destroyed() || !o->activeInHierarchy()) return false;
  }
  if (!enabled_) return true;
  if (!enableHookRan_) {
    enableHookRan_ = true;
    OnEnable();
  }
  // The queued flag keeps a component toggled several times before its Start from being queued
  // again.
  if (!started_ && !startQueued_) Engine::Current().QueueStart(this);
  return true;
}

const Component::Handler* Component::FindHandler(std::string_view name) const {
  for (const auto& h : handlers_) {
    if (h.name == name) return &h.call;
  }
  return nullptr;
}

void Component::StartCoroutine(Task task) { Engine::Current().AddTask(this, std::move(task)); }

void Component::StopAllCoroutines() { Engine::Current().DropTasksOf(this); }

}  // namespace tv
