// The engine: owns the persistent objects and the active scene, and runs one
// frame in a fixed order (see Step). One engine is current at a time.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace tv {

class Component;
class GameObject;
class Scene;

enum class FramePhase { Input, Animators, Render };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame of `deltaTime` seconds, in this order: queued messages from
  // other threads, input, pending Starts, Updates, resumable tasks,
  // animators (and their events), pending destroys, scene load, render.
  void Step(float deltaTime);
  // Steps frames of 1/fps seconds.
  void Run(int frames, int fps = 60);

  // Subsystems of the presentation layer hook into their phase of the frame.
  int AddSystem(FramePhase phase, std::function<void()> run);
  void RemoveSystem(int handle);

  // Thread-safe: runs `fn` on the main thread at the start of the next frame.
  void Post(std::function<void()> fn);

  Scene* activeScene() const { return activeScene_.get(); }
  // The active scene was built in this frame: its Start hooks have not run.
  bool sceneBuiltThisFrame() const { return sceneBuiltThisFrame_; }
  GameObject& persistentRoot() { return *persistentRoot_; }
  // Root that GameObject::Create uses when given no parent.
  GameObject& defaultRoot();

  // A wall clock for Time::realtimeSinceStartup (seconds since start); without
  // one, real time follows engine time, as a fixed-step run wants.
  void SetRealClock(std::function<float()> clock) { realClock_ = std::move(clock); }
  // Time follows the wall clock (a window), not a count of fixed steps.
  bool hasRealClock() const { return static_cast<bool>(realClock_); }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Any visible change since the last render.
  static void MarkCanvasDirty();
  static bool canvasDirty();
  static void ClearCanvasDirty();

  // Internal hooks used by GameObject, Component and SceneManager.
  void QueueStart(Component* c);
  void ForgetComponent(Component* c);
  void QueueDestroy(GameObject* o);
  void RequestSceneLoad(std::string name);
  void AddTask(Component* owner, Task task);
  void DropTasksOf(Component* owner);
  // Visits every live object in tree order: persistent root first, then the
  // active scene. The visitor returns false to stop.
  void ForEachObject(const std::function<bool(GameObject&)>& visit);

 private:
  void RunStarts();
  void RunUpdates();
  void RunTasks();
  void RunDestroys();
  void RunSceneLoad();
  void RunSystems(FramePhase phase);
  void DestroyTree(GameObject& root);

  std::unique_ptr<GameObject> persistentRoot_;
  std::unique_ptr<Scene> activeScene_;
  Scene* buildingScene_ = nullptr;

  std::vector<Component*> pendingStarts_;
  std::vector<GameObject*> pendingDestroys_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;
  bool sceneBuiltThisFrame_ = false;

  struct OwnedTask {
    Component* owner;
    Task task;
  };
  std::vector<OwnedTask> tasks_;

  struct System {
    int handle;
    FramePhase phase;
    std::function<void()> run;
    bool removed = false;
  };
  // Boxed, so that a system that adds or removes systems while it runs
  // never moves or frees the function being called.
  std::vector<std::unique_ptr<System>> systems_;
  int runningSystems_ = 0;
  int nextSystem_ = 1;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;

  bool quitRequested_ = false;
  std::function<float()> realClock_;
  Engine* previous_ = nullptr;

  friend class GameObject;
  friend class SceneManager;
};

}  // namespace tv
