// A node of the scene tree: name, tag, active flag, ordered children (sibling
// order is drawing order), a RectTransform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace tv {

class Template;
class Scene;

class GameObject {
 public:
  // Creates an object under `parent`, or at the root of the scene being built
  // (or the active scene) when there is none. An object under a live parent is
  // live at once; one made inside a template builder becomes live when
  // Instantiate finishes.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  // Builds the template under `parent` (or at the scene root) and runs the
  // creation hooks of the whole tree before returning.
  static GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
  static GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

  static void Destroy(GameObject* object);
  static void DontDestroyOnLoad(GameObject* object);

  // Look-ups over the persistent objects and the active scene, in tree order;
  // they skip objects that are inactive, under an inactive parent, or marked
  // for destruction.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* Find(std::string_view name);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool destroyed() const { return destroyed_; }
  bool live() const { return live_; }

  // The parent object, or nullptr at a scene's (or the persistent) root.
  GameObject* parent() const;
  void SetParent(GameObject* newParent);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const { return children_[static_cast<size_t>(index)].get(); }
  // Direct child by name (any state), or nullptr.
  GameObject* FindChild(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy()) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf_) continue;
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Calls `name` on every component that registered it, enabled or not.
  // Returns whether any did; logs an error only when a receiver is required.
  bool SendMessage(std::string_view name, int arg = 0, bool requireReceiver = false);
  bool HasHandler(std::string_view name) const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;

  explicit GameObject(std::string name);
  void AttachComponent(std::unique_ptr<Component> component);
  // Makes this subtree live and runs creation/enable hooks where due.
  void GoLive();
  void RunActivation();     // this subtree has just become active in hierarchy
  void RunDeactivation();   // this subtree has just become inactive in hierarchy
  void MarkDestroyed();
  // Moves the children of a scene root that asked to outlive loads while
  // being built to the persistent root.
  static void MoveKeptChildrenToPersistent(GameObject& root);
  std::unique_ptr<GameObject> DetachFromParent();
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool live_ = false;
  bool isRoot_ = false;  // a scene's or the persistent hidden root
  bool keepOnLoad_ = false;  // asked to outlive scene loads while still being built
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform transform_;
};

}  // namespace tv
