// The frame loop and the bookkeeping behind the lifecycle rules of Component.h.
// The order of one frame lives here and nowhere else.
#include "platform/core/Engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace tv {
namespace {
Engine* g_current = nullptr;
bool g_canvasDirty = true;
}  // namespace

Engine::Engine() : persistentRoot_(new GameObject("<persistent>")) {
  persistentRoot_->isRoot_ = true;
  persistentRoot_->live_ = true;
  activeScene_ = std::make_unique<Scene>("", -1);
  activeScene_->root().live_ = true;
  // Engines nest: the one current until now is remembered and becomes current again when this one
  // is destroyed.
  previous_ = g_current;
  g_current = this;
  Time::Reset();
  g_canvasDirty = true;
}

Engine::~Engine() {
  // Tear down as a quit would: hooks run while every object still exists.
  if (activeScene_) {
    GameObject& root = activeScene_->root();
    while (!root.children_.empty()) DestroyTree(*root.children_.back());
  }
  while (!persistentRoot_->children_.empty()) DestroyTree(*persistentRoot_->children_.back());
  tasks_.clear();
  activeScene_.reset();
  // Restored last, so hooks run by the teardown above still reach this engine through Current().
  g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::MarkCanvasDirty() { g_canvasDirty = true; }
bool Engine::canvasDirty() { return g_canvasDirty; }
void Engine::ClearCanvasDirty() { g_canvasDirty = false; }

GameObject& Engine::defaultRoot() {
  // While a builder runs, the new scene is not active yet, so objects created without a parent
  // must go to its root instead.
  if (buildingScene_) return buildingScene_->root();
  return activeScene_->root();
}

void Engine::Step(float deltaTime) {
  Time::unscaledDeltaTime = deltaTime;
  Time::deltaTime = deltaTime * Time::timeScale;
  // Summed as a double because a float loses small steps as it grows: at 524288 seconds floats lie
  // 1/16 apart, and adding a 1/60 frame would change nothing.
  Time::timeAsDouble += deltaTime;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::realtimeSinceStartup = realClock_ ? realClock_() : static_cast<float>(Time::timeAsDouble);
  sceneBuiltThisFrame_ = false;

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    // Swapped out under the lock and run after it is released, so a message may itself call Post
    // without deadlock; what it posts runs in the next frame.
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();

  RunSystems(FramePhase::Input);
  RunStarts();
  RunUpdates();
  RunTasks();
  RunSystems(FramePhase::Animators);
  RunDestroys();
  RunSceneLoad();
  RunSystems(FramePhase::Render);
  ++Time::frameCount;
}

void Engine::Run(int frames, int fps) {
  float dt = 1.0f / static_cast<float>(fps);
  // A quit requested during a frame lets that frame finish and stops before the next.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

int Engine::AddSystem(FramePhase phase, std::function<void()> run) {
  int handle = nextSystem_++;
  systems_.push_back(std::make_unique<System>(System{handle, phase, std::move(run)}));
  return handle;
}

void Engine::RemoveSystem(int handle) {
  for (auto& s : systems_) {
    if (s->handle == handle) s->removed = true;
  }
  // During a pass the entry is only marked, because erasing it would shift the indices RunSystems
  // is using and free a function that may be running.
  if (runningSystems_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

void Engine::RunSystems(FramePhase phase) {
  ++runningSystems_;
  // The size is read again each time, so a system added during the pass still runs in it if its
  // phase matches.
  for (size_t i = 0; i < systems_.size(); ++i) {
    System& s = *systems_[i];
    if (!s.removed && s.phase == phase) s.run();
  }
  // Passes can nest when a system steps the engine; only the outermost one erases.
  if (--runningSystems_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::QueueStart(Component* c) {
  c->startQueued_ = true;
  pendingStarts_.push_back(c);
}

void Engine::ForgetComponent(Component* c) {
  std::erase(pendingStarts_, c);
  DropTasksOf(c);
}

void Engine::QueueDestroy(GameObject* o) { pendingDestroys_.push_back(o); }

void Engine::RequestSceneLoad(std::string name) {
  // There is one slot, so the last request made before the load wins.
  pendingScene_ = std::move(name);
  sceneLoadPending_ = true;
}

void Engine::AddTask(Component* owner, Task task) {
  if (!task.valid()) return;
  // Like a coroutine start in the engines we model: run to the first wait now.
  task.Resume();
  // A task that finishes without waiting is never stored.
  if (task.done()) return;
  tasks_.push_back({owner, std::move(task)});
}

void Engine::DropTasksOf(Component* owner) {
  // Only the owner is cleared, since this may be called by a task while RunTasks walks the list by
  // index. A task that stops itself is put back in its slot and then swept.
  for (auto& t : tasks_) {
    if (t.owner == owner) t.owner = nullptr;  // swept by RunTasks
  }
}

void Engine::RunTasks() {
  // The count is fixed up front: tasks added during the walk have already run to their first wait
  // and resume next frame.
  size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    if (!tasks_[i].owner) continue;
    GameObject* go = tasks_[i].owner->gameObject();
    // A task on an inactive object is paused, not dropped, and goes on from the same wait once the
    // object is active again. Disabling just the component does not pause it.
    if (go && (go->destroyed() || !go->activeInHierarchy())) continue;
    // Move the task out while it runs: it may start others, which grows tasks_.
    Task running = std::move(tasks_[i].task);
    running.Resume();
    // Indexed afresh, because a reference taken before Resume would dangle if tasks_ had grown.
    tasks_[i].task = std::move(running);
  }
  std::erase_if(tasks_, [](const OwnedTask& t) { return !t.owner || t.task.done(); });
}

void Engine::ForEachObject(const std::function<bool(GameObject&)>& visit) {
  std::vector<GameObject*> stack;
  auto walk = [&](GameObject& root) -> bool {
    stack.clear();
    // Children are pushed in reverse so that the first is popped first: with children A and B, and
    // A1 under A, the visits are A, A1, B. The roots themselves are not visited. Pointers wait on
    // the stack between visits, so a visitor must not free objects.
    for (auto it = root.children_.rbegin(); it != root.children_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!visit(*o)) return false;
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return true;
  };
  if (!walk(*persistentRoot_)) return;
  if (activeScene_) walk(activeScene_->root());
}

void Engine::RunStarts() {
  std::vector<Component*> due;
  // Components queued by a Start land in the emptied list and wait for the next frame.
  due.swap(pendingStarts_);
  // All flags are cleared before any Start runs, so a component that is skipped below, or toggled
  // by another's Start, can be queued again. A repeated entry does no harm, as started_ is checked
  // first.
  for (Component* c : due) c->startQueued_ = false;
  for (Component* c : due) {
    GameObject* go = c->gameObject();
    if (c->started_ || !c->enabled_ || !go || !go->live() || go->destroyed() ||
        !go->activeInHierarchy()) {
      continue;  // queued again when it is next enabled
    }
    c->started_ = true;
    c->Start();
  }
}

namespace {
void UpdateTree(GameObject& o) {
  for (size_t i = 0; i < o.components().size(); ++i) {
    // Checked before each component, as the previous Update may have hidden or destroyed this
    // object. Indices and fresh sizes are used because an Update may also add components or
    // children.
    if (!o.activeSelf() || o.destroyed()) return;
    Component* c = o.components()[i].get();
    // Start must have run; a component enabled this frame waits for the next.
    if (c->ownsUpdate() && c->started() && c->isActiveAndEnabled()) c->Update();
  }
  for (size_t i = 0; i < o.children().size(); ++i) {
    if (!o.activeSelf() || o.destroyed()) return;
    GameObject* child = o.children()[i].get();
    if (child->activeSelf() && !child->destroyed()) UpdateTree(*child);
  }
}
}  // namespace

void Engine::RunUpdates() {
  UpdateTree(*persistentRoot_);
  if (activeScene_) UpdateTree(activeScene_->root());
}

void Engine::RunSceneLoad() {
  if (!sceneLoadPending_) return;
  // Cleared before any hook runs, so a load requested from an OnDestroy or Awake during this one
  // stays pending for the next frame.
  sceneLoadPending_ = false;
  std::string name;
  int buildIndex = -1;
  SceneManager::Builder build;
  // When the look-up fails, the current scene stays untouched.
  if (!SceneManager::FindForLoad(pendingScene_, name, buildIndex, build)) return;

  if (activeScene_) {
    GameObject& oldRoot = activeScene_->root();
    while (!oldRoot.children_.empty()) DestroyTree(*oldRoot.children_.back());
    RunDestroys();  // OnDestroy hooks may have asked for more
  }
  // The old scene is freed before the new one is built, so the two never occupy memory together.
  activeScene_.reset();
#if defined(__GLIBC__)
  // The old scene's many small frees leave whole free pages inside the heap,
  // which glibc keeps unless asked; about a millisecond, once per scene.
  malloc_trim(0);
#endif

  auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
  buildingScene_ = scene.get();
  if (build) build(*scene);
  buildingScene_ = nullptr;
  // Made active before GoLive, so Awake hooks see the new scene as the active one and create their
  // objects in it.
  activeScene_ = std::move(scene);
  // Stays set through this frame's Render phase; the next Step resets it before the Starts run.
  sceneBuiltThisFrame_ = true;
  activeScene_->root().GoLive();
  GameObject::MoveKeptChildrenToPersistent(activeScene_->root());
  MarkCanvasDirty();
  SceneManager::NotifyLoaded(*activeScene_);
}

void Engine::RunDestroys() {
  // Looks at the queue again after each object, so whatever the hooks queue for destruction goes
  // in the same frame.
  while (!pendingDestroys_.empty()) {
    GameObject* o = pendingDestroys_.front();
    pendingDestroys_.erase(pendingDestroys_.begin());
    DestroyTree(*o);
  }
}

void Engine::DestroyTree(GameObject& root) {
  // Collect the subtree first: hooks below must not see half-freed objects.
  std::vector<GameObject*> all;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  // Marked before any hook runs, so hooks already see the root as destroyed.
  root.MarkDestroyed();
  if (root.live_ && root.activeInHierarchy()) root.RunDeactivation();
  for (GameObject* o : all) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // A component that never woke, because its object was never activated, gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
      // Comes after OnDestroy so that tasks started by that hook are dropped as well.
      ForgetComponent(c);
    }
  }
  std::unordered_set<GameObject*> gone(all.begin(), all.end());
  // Objects of this subtree may be queued in their own right, or twice; their entries must go
  // before the memory does, or RunDestroys would use freed pointers.
  std::erase_if(pendingDestroys_, [&](GameObject* p) { return gone.count(p) > 0; });
  // Detaching hands over ownership, and the whole subtree is freed only now, after every hook has
  // run.
  std::unique_ptr<GameObject> owned = root.DetachFromParent();
  owned.reset();
}

}  // namespace tv
