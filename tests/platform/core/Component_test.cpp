// The engine's lifecycle promises, as the game's components rely on them.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

// Pins down the order in which the engine calls component hooks, by logging calls as text and
// comparing whole lists. Recorder appends "id.Hook" through this global pointer, which the
// Lifecycle fixture aims at its own vector while a test runs. A test builds objects, advances the
// engine with Frames and then empties the list with TakeTrace, so each expectation covers only
// what happened since the last read. An unexpected extra call fails a comparison just as a missing
// one does.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public Component {
 public:
  // Handlers are registered under the names that SendMessage looks up. Doing it in the constructor
  // makes them reachable before any hook has run.
  explicit Recorder(std::string id = "r") : id(std::move(id)) {
    RegisterHandler("ping", &Recorder::Ping);
    RegisterHandler("pingArg", &Recorder::PingArg);
  }
  std::string id;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("ping"); }
  void PingArg(int n) { Note("ping" + std::to_string(n)); }

 private:
  void Note(const std::string& what) {
    // With no trace set the call is dropped, so a Recorder may run outside a Lifecycle test.
    if (g_trace) g_trace->push_back(id + "." + what);
  }
};

class Lifecycle : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_trace = &trace;
  }
  void TearDown() override {
    // The engine goes down first, while g_trace still points at a live vector, so hooks that run
    // during the teardown have somewhere to write. Clearing the pointer afterwards keeps it from
    // outliving the fixture.
    EngineFixture::TearDown();
    g_trace = nullptr;
  }
  std::vector<std::string> TakeTrace() {
    // Returns a copy and empties the vector in place, because g_trace holds its address.
    auto t = trace;
    trace.clear();
    return t;
  }
  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

// The parent finishes both Awake and OnEnable before its child begins. Starts work the other way:
// all pending ones run before the first Update of the frame.
TEST_F(Lifecycle, InstantiateRunsAwakeAndEnableBeforeReturningAndStartNextFrame) {
  Template tmpl("thing", [](GameObject& root) {
    root.AddComponent<Recorder>("a");
    GameObject* child = GameObject::Create("child", &root);
    child->AddComponent<Recorder>("b");
  });
  GameObject* made = GameObject::Instantiate(tmpl);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(TakeTrace(), (Trace{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"a.Start", "b.Start", "a.Update", "b.Update"}));
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"a.Update", "b.Update"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsOnTheNextFrame) {
  class Spawner : public Component {
   public:
    void Update() override {
      // Spawns once only; otherwise the second frame would add another object and its hooks to the
      // trace.
      if (!spawned) {
        spawned = true;
        GameObject::Create("spawned")->AddComponent<Recorder>("s");
      }
    }
    bool spawned = false;
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"s.Awake", "s.OnEnable"}));
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"s.Start", "s.Update"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  GameObject* o = GameObject::Create("o");
  // Has to come before AddComponent, which on an active object runs Awake and OnEnable at once.
  o->SetActive(false);
  o->AddComponent<Recorder>("x");
  Frames(2);
  EXPECT_TRUE(TakeTrace().empty());
  o->SetActive(true);
  EXPECT_EQ(TakeTrace(), (Trace{"x.Awake", "x.OnEnable"}));
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"x.Start", "x.Update"}));
  o->SetActive(false);
  EXPECT_EQ(TakeTrace(), (Trace{"x.OnDisable"}));
  Frames(1);
  EXPECT_TRUE(TakeTrace().empty());
  o->SetActive(true);
  EXPECT_EQ(TakeTrace(), (Trace{"x.OnEnable"}));  // no second Awake or Start
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"x.Update"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
  // The component is disabled inside the build function, and OnEnable never shows up. Hooks of a
  // template's components thus run only after the build function has returned.
  Template tmpl("t", [](GameObject& root) { root.AddComponent<Recorder>("d")->SetEnabled(false); });
  GameObject* o = GameObject::Instantiate(tmpl);
  EXPECT_EQ(TakeTrace(), (Trace{"d.Awake"}));
  Frames(2);
  EXPECT_TRUE(TakeTrace().empty());
  o->GetComponent<Recorder>()->SetEnabled(true);
  EXPECT_EQ(TakeTrace(), (Trace{"d.OnEnable"}));
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"d.Start", "d.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndLookupsSkipIt) {
  GameObject* o = GameObject::Create("victim");
  o->SetTag("Victim");
  o->AddComponent<Recorder>("v");
  GameObject::Create("child", o)->AddComponent<Recorder>("c");
  // Lets Start and Update pass, and the next line discards them, so the later lists hold only what
  // the destroy causes.
  Frames(1);
  TakeTrace();
  GameObject::Destroy(o);
  EXPECT_TRUE(TakeTrace().empty());
  EXPECT_EQ(GameObject::FindWithTag("Victim"), nullptr);
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  Frames(1);
  // No v.Update comes first: an object marked for destruction is left out of the frame's updates.
  // OnDisable runs through the whole hierarchy before the first OnDestroy, parent ahead of child
  // each time.
  EXPECT_EQ(TakeTrace(), (Trace{"v.OnDisable", "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
  Frames(1);
  EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(Lifecycle, FindByTagSkipsInactiveObjectsAndThoseUnderInactiveParents) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  child->SetTag("T");
  EXPECT_EQ(GameObject::FindWithTag("T"), child);
  parent->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("T"), nullptr);
  // Switches the parent back on so that the last check depends on the child's own flag alone.
  parent->SetActive(true);
  child->SetActive(false);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("T").empty());
}

TEST_F(Lifecycle, SceneLoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  SceneManager::Register("A", 1, [](Scene&) { GameObject::Create("inA")->AddComponent<Recorder>("a"); });
  SceneManager::Register("B", 2, [](Scene&) { GameObject::Create("inB")->AddComponent<Recorder>("b"); });
  // The fixture's helper returns with the scene already loaded, unlike SceneManager::LoadScene
  // below.
  LoadScene("A");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  EXPECT_EQ(TakeTrace(), (Trace{"a.Awake", "a.OnEnable"}));
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Recorder>("k");
  GameObject::DontDestroyOnLoad(keeper);
  Frames(1);
  TakeTrace();

  SceneManager::LoadScene(2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");  // not yet
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  // Scene A gets one last Update before it is torn down, and it is gone before B awakes. The
  // persistent object is updated ahead of the scene's objects and sees neither OnDisable nor
  // OnDestroy.
  EXPECT_EQ(TakeTrace(), (Trace{"k.Update", "a.Update", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}));
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  Frames(1);
  EXPECT_EQ(TakeTrace(), (Trace{"b.Start", "k.Update", "b.Update"}));
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOneFixedOrder) {
  SceneManager::Register("Next", 1, [](Scene&) { GameObject::Create("next")->AddComponent<Recorder>("n"); });
  GameObject* doomed = GameObject::Create("doomed");
  doomed->AddComponent<Recorder>("d");
  Frames(1);
  // Created after the frame above, so its Start is still due and falls into the measured frame.
  Recorder* a = GameObject::Create("a")->AddComponent<Recorder>("a");
  // The vector is passed as a parameter, not captured. A coroutine keeps its parameters in its own
  // frame, while captures would die with the temporary lambda at the end of this statement.
  a->StartCoroutine([](std::vector<std::string>& t) -> Task {
    for (;;) {
      co_await NextFrame{};
      t.push_back("task");
    }
  }(trace));
  // Registered in the reverse of the order they run in, so the result can only come from the
  // phases.
  engine->AddSystem(FramePhase::Render, [this] { trace.push_back("render"); });
  engine->AddSystem(FramePhase::Animators, [this] { trace.push_back("animators"); });
  engine->AddSystem(FramePhase::Input, [this] { trace.push_back("input"); });
  engine->Post([this] { trace.push_back("posted"); });
  GameObject::Destroy(doomed);
  SceneManager::LoadScene("Next");
  TakeTrace();

  Frames(1);
  // Pending destroys finish before the scene is swapped, and rendering comes last, so it already
  // sees the new scene. The object in "Next" only awakes here; its Start waits for another frame.
  EXPECT_EQ(TakeTrace(), (Trace{"posted", "input", "a.Start", "a.Update", "task", "animators",
                                "d.OnDisable", "d.OnDestroy",                         // destroys
                                "a.OnDisable", "a.OnDestroy", "n.Awake", "n.OnEnable",  // scene swap
                                "render"}));
}

TEST_F(Lifecycle, UnknownSceneIsLoggedAndIgnored) {
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(42);
  Frames(1);
  // The scene that was active before, which has an empty name, stays active after both failed
  // loads.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "");
  EXPECT_EQ(CountLogged("Scene 'Nowhere' is not in the build and cannot be loaded"), 1);
}

TEST_F(Lifecycle, SendMessageReachesDisabledComponentsAndIsSilentWithoutReceiver) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>("a");
  o->AddComponent<Recorder>("b")->SetEnabled(false);
  TakeTrace();
  EXPECT_TRUE(o->SendMessage("ping"));
  EXPECT_TRUE(o->SendMessage("pingArg", 7));
  // Each message reaches both components, in the order they were added, before the next one is
  // sent.
  EXPECT_EQ(TakeTrace(), (Trace{"a.ping", "b.ping", "a.ping7", "b.ping7"}));
  size_t before = logLines.size();
  EXPECT_FALSE(o->SendMessage("nobody"));
  EXPECT_EQ(logLines.size(), before);
  // The last argument demands a receiver: the result is still false, but now exactly one line is
  // logged.
  EXPECT_FALSE(o->SendMessage("nobody", 0, true));
  EXPECT_EQ(logLines.size(), before + 1);
}

TEST_F(Lifecycle, SiblingOrderCanBeChanged) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p);
  GameObject* b = GameObject::Create("b", p);
  GameObject* c = GameObject::Create("c", p);
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  // The order goes from c, a, b to c, b, a.
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(p->GetChild(1), b);
  EXPECT_EQ(p->GetChild(2), a);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>("x");
  TakeTrace();
  o->SetParent(hidden);
  // The hook runs inside SetParent, without waiting for a frame. The object's own active flag was
  // not touched; it is off only through its new parent.
  EXPECT_EQ(TakeTrace(), (Trace{"x.OnDisable"}));
  EXPECT_FALSE(o->activeInHierarchy());
}

}  // namespace
}  // namespace tv
