// Resumable tasks: started at once, resumed once per frame, dropped with their owner.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

using Tasks = test::EngineFixture;

// An empty component is enough here, because a coroutine is started through a component and is
// tied to that component's object.
class Owner : public Component {};

// The coroutine keeps the reference, not a copy of the log, so the vector must outlive the task.
Task Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await NextFrame{};
  log.push_back("inner after frame");
}

Task Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  // The inner task runs at once up to its own wait. When it ends, this one goes on within the same
  // frame, so nesting costs no extra frame.
  co_await Inner(log);
  log.push_back("outer after inner");
  co_await NextFrame{};
  log.push_back("outer end");
}

TEST_F(Tasks, RunToFirstWaitAtOnceThenOncePerFrameThroughNestedTasks) {
  std::vector<std::string> log;
  Owner* owner = GameObject::Create("o")->AddComponent<Owner>();
  owner->StartCoroutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  EXPECT_EQ(log.back(), "outer after inner");
  // One frame adds two entries, the end of the inner task and the outer line after it: 2 + 2 = 4.
  EXPECT_EQ(log.size(), 4u);
  Frames(1);
  EXPECT_EQ(log.back(), "outer end");
  Frames(3);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(Tasks, WaitForSecondsCountsEngineTime) {
  float resumedAt = -1;
  Owner* owner = GameObject::Create("o")->AddComponent<Owner>();
  // The counter comes in as a parameter because parameters are kept in the coroutine, while
  // captures would die with the temporary lambda at the end of this statement.
  owner->StartCoroutine([](float& at) -> Task {
    co_await WaitForSeconds(0.5f);
    at = Time::time;
  }(resumedAt));
  // At 60 frames a second, 29 frames are about 0.483 s, just short of the wait; the 30th reaches
  // 0.5 s.
  Frames(29);
  EXPECT_LT(resumedAt, 0);
  Frames(1);
  EXPECT_NEAR(resumedAt, 0.5f, 1e-4);
}

TEST_F(Tasks, DestroyingTheOwnerDropsItsTasks) {
  int steps = 0;
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Owner>()->StartCoroutine([](int& n) -> Task {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(steps));
  Frames(2);
  // One step ran at the start and one in each of the two frames.
  EXPECT_EQ(steps, 3);
  GameObject::Destroy(o);
  Frames(3);
  EXPECT_EQ(steps, 3);  // a task of a marked object is not resumed again
}

TEST_F(Tasks, ATaskWaitsWhileItsObjectIsInactiveAndGoesOnAfter) {
  int steps = 0;
  GameObject* parent = GameObject::Create("parent");
  GameObject* o = GameObject::Create("o", parent);
  o->AddComponent<Owner>()->StartCoroutine([](int& n) -> Task {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(steps));
  Frames(1);
  EXPECT_EQ(steps, 2);
  parent->SetActive(false);  // hidden through its parent: the task waits too
  Frames(3);
  EXPECT_EQ(steps, 2);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(steps, 3);
  o->SetActive(false);
  Frames(2);
  EXPECT_EQ(steps, 3);
  o->SetActive(true);
  Frames(2);
  // Frames spent inactive are not made up for: 3 steps before, then one for each of the last two
  // frames.
  EXPECT_EQ(steps, 5);  // kept, not dropped, while inactive
}

}  // namespace
}  // namespace tv
