// Base of every component, with the lifecycle the game relies on.
//
// Lifecycle promises (tested in tests/platform/core/Component_test.cpp):
// - Instantiate builds the object tree and runs Awake, then OnEnable, of every
//   component of every active object before it returns, so a caller may use
//   the new object's references at once.
// - An object created inactive runs Awake when it is first activated. Awake
//   runs even for a disabled component; OnEnable only for enabled ones.
// - Start runs once per component, at the beginning of the first frame in
//   which the component is enabled and its object active, before any Update
//   of that frame; never inside the call that created or activated it.
// - SetActive(false) runs OnDisable of enabled components and hides the whole
//   subtree; SetActive(true) runs OnEnable (and, the first time, Awake).
// - Destroy marks the object; it leaves the tree at the end of the frame,
//   after OnDisable and OnDestroy. Look-ups skip marked or inactive objects.
// - A scene load requested during a frame happens at its end; the new scene's
//   Awakes run during the load, their Starts on the next frame.
// - SendMessage(name) calls the handler on every component of the object that
//   registered it, enabled or not; nothing happens when none did.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class GameObject;
class RectTransform;
class Task;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  RectTransform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // False once the base Update has run: the class has none of its own.
  bool ownsUpdate() const { return ownUpdate_; }

  // Named handlers, registered once (in the constructor) and called by
  // animation events, button bindings and GameObject::SendMessage.
  using Handler = std::function<void(int)>;
  struct NamedHandler {
    std::string name;
    Handler call;
  };
  const std::vector<NamedHandler>& handlers() const { return handlers_; }
  const Handler* FindHandler(std::string_view name) const;

  // Runs a resumable task owned by this component: it is resumed once per
  // frame and dropped when the component is destroyed.
  void StartCoroutine(Task task);
  void StopAllCoroutines();

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base hook does nothing and marks its component as having no Update
  // of its own, which the frame's walk then passes over (overrides never
  // call it): an idle screen's frame costs less.
  virtual void Update() { ownUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  template <class T>
  void RegisterHandler(std::string name, void (T::*fn)()) {
    T* self = static_cast<T*>(this);
    handlers_.push_back({std::move(name), [self, fn](int) { (self->*fn)(); }});
  }
  template <class T>
  void RegisterHandler(std::string name, void (T::*fn)(int)) {
    T* self = static_cast<T*>(this);
    handlers_.push_back({std::move(name), [self, fn](int arg) { (self->*fn)(arg); }});
  }

 private:
  friend class GameObject;
  friend class Engine;

  // The one activation sequence of a component whose object is live and
  // active: Awake once, then (while enabled) OnEnable and a queued Start.
  // False when Awake destroyed or deactivated the object.
  bool RunActivationHooks();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableHookRan_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool ownUpdate_ = true;  // until the base Update ran once
  std::vector<NamedHandler> handlers_;
};

}  // namespace tv
