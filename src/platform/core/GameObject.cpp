/*
 * Keeps the scene tree, in which each parent owns its children and moves between parents go
 * through DetachFromParent and AdoptChild. Component hooks depend on two states: live_, which
 * GoLive spreads over a subtree, and being active all the way up to the root. RunActivation and
 * RunDeactivation walk a subtree when the second state flips, so callers compare activeInHierarchy
 * from before and after a change. Destroy marks a subtree at once and leaves the rest to the
 * engine's queue. Changes of shape or visibility also mark the canvas dirty.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace tv {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Current();
  GameObject* p = parent ? parent : &engine.defaultRoot();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  p->AdoptChild(std::move(owned));
  // The object has no components or children yet, so going live runs no hooks here; components
  // added later run theirs from AttachComponent.
  if (p->live_) raw->GoLive();
  return raw;
}

GameObject* GameObject::Instantiate(const Template& tmpl, GameObject* parent) {
  Engine& engine = Engine::Current();
  std::unique_ptr<GameObject> owned(new GameObject(tmpl.name()));
  // The object has no parent and is not live during the build, so components attached to it wait
  // for GoLive, when the whole tree exists.
  tmpl.Build(*owned);
  GameObject* p = parent ? parent : &engine.defaultRoot();
  GameObject* raw = owned.get();
  p->AdoptChild(std::move(owned));
  if (p->live_) raw->GoLive();
  // The build may have set keepOnLoad_ through DontDestroyOnLoad. The move waits until the hooks
  // have run, and happens only for an object placed directly under a root.
  if (raw->keepOnLoad_ && raw->live_ && p->isRoot_) MoveKeptChildrenToPersistent(*p);
  return raw;
}

GameObject* GameObject::Instantiate(std::string_view templateName, GameObject* parent) {
  const Template* tmpl = Template::Find(templateName);
  if (!tmpl) {
    Log::Error("Template not found: " + std::string(templateName));
    return nullptr;
  }
  return Instantiate(*tmpl, parent);
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyed_ || object->isRoot_) return;
  // Marking comes before queuing so that look-ups skip the subtree at once. A later Destroy of a
  // descendant returns early, as it is already marked.
  object->MarkDestroyed();
  Engine::Current().QueueDestroy(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->isRoot_) return;
  // Climbs to the ancestor just below the root: called on a grandchild, this keeps the whole tree
  // it belongs to.
  GameObject* top = object;
  while (top->parent_ && !top->parent_->isRoot_) top = top->parent_;
  Engine& engine = Engine::Current();
  if (top->parent_ == &engine.persistentRoot()) return;
  if (!top->live_) {
    // Still inside a scene or template builder: it moves once it goes live
    // with the rest, so that its creation hooks run like everyone else's.
    top->keepOnLoad_ = true;
    return;
  }
  std::unique_ptr<GameObject> owned = top->DetachFromParent();
  engine.persistentRoot().AdoptChild(std::move(owned));
}

void GameObject::MoveKeptChildrenToPersistent(GameObject& root) {
  Engine& engine = Engine::Current();
  // The index advances only past children that stay, because a move closes the gap: with A, K, B
  // and K kept, K leaves slot 1 and B is then examined there.
  for (size_t i = 0; i < root.children_.size();) {
    GameObject* child = root.children_[i].get();
    if (child->keepOnLoad_ && child->live_) {
      child->keepOnLoad_ = false;
      engine.persistentRoot().AdoptChild(child->DetachFromParent());
    } else {
      ++i;
    }
  }
}

namespace {
bool VisibleForLookup(const GameObject& o) {
  return o.live() && !o.destroyed() && o.activeInHierarchy();
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject([&](GameObject& o) {
    // The tag is compared first because the visibility test walks up through the ancestors.
    // Returning false ends the walk at the first match.
    if (o.tag_ == tag && VisibleForLookup(o)) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Current().ForEachObject([&](GameObject& o) {
    if (o.tag_ == tag && VisibleForLookup(o)) out.push_back(&o);
    return true;
  });
  return out;
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject([&](GameObject& o) {
    if (o.name_ == name && VisibleForLookup(o)) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so
  // toggling a child there runs no hooks.
  bool was = activeInHierarchy();
  activeSelf_ = value;
  Engine::MarkCanvasDirty();
  // An object still being built only records the flag; GoLive looks at it later.
  if (!live_) return;
  bool now = activeInHierarchy();
  if (!was && now) {
    RunActivation();
  } else if (was && !now) {
    RunDeactivation();
  }
}

GameObject* GameObject::parent() const {
  return (parent_ && !parent_->isRoot_) ? parent_ : nullptr;
}

// Null means the default root. The object becomes the last child of its new parent, while naming
// the current parent changes nothing, not even the sibling order.
void GameObject::SetParent(GameObject* newParent) {
  if (isRoot_) return;
  Engine& engine = Engine::Current();
  GameObject* target = newParent ? newParent : &engine.defaultRoot();
  if (target == parent_) return;
  // Starts at the target itself, so parenting an object to itself is refused too. Without this the
  // subtree would own itself and walks up parent_ would not end.
  for (GameObject* o = target; o; o = o->parent_) {
    if (o == this) return;  // would make a cycle
  }
  bool was = live_ && activeInHierarchy();
  std::unique_ptr<GameObject> owned = DetachFromParent();
  target->AdoptChild(std::move(owned));
  // GoLive already runs the activation hooks if they are due, so the comparison below is skipped.
  if (target->live_ && !live_) {
    GoLive();
    return;
  }
  bool now = live_ && activeInHierarchy();
  if (!was && now) {
    RunActivation();
  } else if (was && !now) {
    RunDeactivation();
  }
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int from = GetSiblingIndex();
  // An index outside the range goes to the nearest end: 9 among four siblings becomes 3.
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  std::unique_ptr<GameObject> owned = std::move(siblings[static_cast<size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  // The index is the final position, counted after removal: moving A to 2 in A, B, C, D first
  // leaves B, C, D and then gives B, C, A, D.
  siblings.insert(siblings.begin() + to, std::move(owned));
  Engine::MarkCanvasDirty();
}

void GameObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// The size is read anew on each turn, so a component added by a handler receives this same message
// if it has the handler.
bool GameObject::SendMessage(std::string_view name, int arg, bool requireReceiver) {
  bool any = false;
  // Index loop: a handler may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (const Component::Handler* h = c->FindHandler(name)) {
      any = true;
      (*h)(arg);
    }
  }
  if (!any && requireReceiver) {
    Log::Error("SendMessage " + std::string(name) + " has no receiver on " + name_);
  }
  return any;
}

bool GameObject::HasHandler(std::string_view name) const {
  for (const auto& c : components_) {
    if (c->FindHandler(name)) return true;
  }
  return false;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set and the component stored before its hooks run, so a hook can reach its object
  // and be found by GetComponent.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (!live_ || destroyed_ || !activeInHierarchy()) return;
  c->RunActivationHooks();
}

void GameObject::GoLive() {
  // Mark the whole subtree first, so hooks that look around see live objects.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->live_ = true;
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  // Inactive objects are live now as well, but their hooks wait until SetActive or SetParent makes
  // them active.
  if (activeInHierarchy()) RunActivation();
}

void GameObject::RunActivation() {
  // Idempotent: objects created by a hook during this walk may be visited
  // again, and their hooks have already run.
  for (size_t i = 0; i < components_.size(); ++i) {
    // Checked before every component because the previous hook may have destroyed or deactivated
    // this object. Components go before children, so a parent's hooks run ahead of those below it.
    if (destroyed_ || !activeInHierarchy()) return;
    if (!components_[i]->RunActivationHooks()) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    if (!activeInHierarchy()) return;
    if (child->activeSelf_ && child->live_) child->RunActivation();
  }
}

void GameObject::RunDeactivation() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enableHookRan_) {
      // Cleared before the call, so a nested deactivation started by OnDisable does not call it
      // twice.
      c->enableHookRan_ = false;
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    // A child switched off by itself was not active before either, so its subtree has nothing to
    // undo.
    if (child->activeSelf_) child->RunDeactivation();
  }
}

void GameObject::MarkDestroyed() {
  destroyed_ = true;
  for (auto& child : children_) child->MarkDestroyed();
  Engine::MarkCanvasDirty();
}

// Hands ownership to the caller: dropping the result deletes the whole subtree. Null when there is
// no parent.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  std::unique_ptr<GameObject> owned;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      owned = std::move(*it);
      siblings.erase(it);
      break;
    }
  }
  parent_ = nullptr;
  Engine::MarkCanvasDirty();
  return owned;
}

// Only links the child; going live and running hooks is left to the caller. The default -1, or an
// index at or past the end, appends.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
  Engine::MarkCanvasDirty();
}

}  // namespace tv
