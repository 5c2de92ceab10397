// Scenes: built by code from a registered builder, loaded by name or build
// index at the end of the frame in which the load was asked for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  GameObject& root() { return *root_; }

 private:
  std::string name_;
  int buildIndex_;
  std::unique_ptr<GameObject> root_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene& scene)>;

  // Registers a scene; buildIndex -1 means "by name only".
  static void Register(std::string name, int buildIndex, Builder build);
  static void ClearRegistry();
  static bool Exists(std::string_view name);
  static bool Exists(int buildIndex);

  // Deferred to the end of the frame; an unknown scene is logged and ignored.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);

  static Scene* GetActiveScene();

  // Called after every scene load, with the new scene.
  static int OnSceneLoaded(std::function<void(Scene&)> callback);
  static void RemoveSceneLoaded(int handle);

 private:
  friend class Engine;
  // The engine's load phase: the registered scene called `name`, if any.
  static bool FindForLoad(std::string_view name, std::string& canonicalName, int& buildIndex, Builder& build);
  static void NotifyLoaded(Scene& scene);
};

}  // namespace tv
