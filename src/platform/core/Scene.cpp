/*
 * Keeps the scene builders and the load callbacks in lists shared by the whole program. LoadScene
 * only checks that an entry exists and passes its name to the engine, so a request by index
 * becomes one by name. The load phase then takes the builder from FindForLoad and reports the new
 * scene through NotifyLoaded. Look-ups go in registration order, so the first entry wins if two
 * share a build index.
 */
#include "platform/core/Scene.h"

#include <map>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {
namespace {

struct SceneEntry {
  std::string name;
  int buildIndex;
  SceneManager::Builder build;
};

std::vector<SceneEntry>& Registry() {
  static std::vector<SceneEntry> registry;
  return registry;
}

// The pointer goes into the registry's vector, so it must not be kept across a Register or
// ClearRegistry.
const SceneEntry* FindEntry(std::string_view name) {
  for (const auto& e : Registry()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const SceneEntry* FindEntry(int buildIndex) {
  // Keeps scenes registered with -1 reachable by name alone.
  if (buildIndex < 0) return nullptr;
  for (const auto& e : Registry()) {
    if (e.buildIndex == buildIndex) return &e;
  }
  return nullptr;
}

struct LoadedCallback {
  int handle;
  std::function<void(Scene&)> fn;
};
std::vector<LoadedCallback>& LoadedCallbacks() {
  static std::vector<LoadedCallback> list;
  return list;
}
int g_nextLoaded = 1;

}  // namespace

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), root_(new GameObject("<scene>")) {
  // The flag makes Destroy and SetParent ignore the root and lets parent() report null for its
  // direct children.
  root_->isRoot_ = true;
}

Scene::~Scene() = default;

// A known name gets the new index and builder in its old slot, so names stay unique.
void SceneManager::Register(std::string name, int buildIndex, Builder build) {
  auto& reg = Registry();
  for (auto& e : reg) {
    if (e.name == name) {
      e.buildIndex = buildIndex;
      e.build = std::move(build);
      return;
    }
  }
  reg.push_back({std::move(name), buildIndex, std::move(build)});
}

void SceneManager::ClearRegistry() { Registry().clear(); }

bool SceneManager::Exists(std::string_view name) { return FindEntry(name) != nullptr; }
bool SceneManager::Exists(int buildIndex) { return FindEntry(buildIndex) != nullptr; }

void SceneManager::LoadScene(std::string_view name) {
  const SceneEntry* e = FindEntry(name);
  if (!e) {
    Log::Error("Scene '" + std::string(name) + "' is not in the build and cannot be loaded");
    return;
  }
  Engine::Current().RequestSceneLoad(e->name);
}

void SceneManager::LoadScene(int buildIndex) {
  const SceneEntry* e = FindEntry(buildIndex);
  if (!e) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " is not in the build and cannot be loaded");
    return;
  }
  Engine::Current().RequestSceneLoad(e->name);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

int SceneManager::OnSceneLoaded(std::function<void(Scene&)> callback) {
  int handle = g_nextLoaded++;
  LoadedCallbacks().push_back({handle, std::move(callback)});
  return handle;
}

void SceneManager::RemoveSceneLoaded(int handle) {
  auto& list = LoadedCallbacks();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->handle == handle) {
      list.erase(it);
      return;
    }
  }
}

// Leaves the outputs untouched when it returns false.
bool SceneManager::FindForLoad(std::string_view name, std::string& canonicalName, int& buildIndex,
                               Builder& build) {
  const SceneEntry* entry = FindEntry(name);
  if (!entry) return false;
  canonicalName = entry->name;
  buildIndex = entry->buildIndex;
  build = entry->build;  // a copy: the builder may re-register its scene
  return true;
}

void SceneManager::NotifyLoaded(Scene& scene) {
  // One removed by an earlier callback still runs this time; one added waits for the next load.
  std::vector<LoadedCallback> callbacks = LoadedCallbacks();  // a callback may remove itself
  for (auto& cb : callbacks) cb.fn(scene);
}

}  // namespace tv
