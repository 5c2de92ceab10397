// The Animator component driven by a headless engine at a fixed 1/60 s step:
// transitions, event timing, pausing, the handler check and applied tracks.
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/anim/Motions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/anim/AnimTestSupport.h"

namespace tv {
namespace {

using animtest::LogCapture;
using animtest::OneState;
using animtest::Recorder;

constexpr float kDt = 1.0f / 60;

// These clips carry no tracks or events, so a test built on them sees nothing but state changes
// and elapsed time.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The recorder goes first, so its handlers exist when the controller is checked.
  Animator* Make(std::shared_ptr<const AnimatorController> c, const char* name = "Panel") {
    // Each call overwrites object and recorder without destroying the previous pair. Tests that
    // call Make in a loop therefore destroy the object themselves before the next round, or the
    // old animator would go on stepping beside the new one.
    object = GameObject::Create(name);
    recorder = object->AddComponent<Recorder>();
    Animator* a = object->AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
  }
  void Steps(int n) {
    // Single fixed steps keep frame counts and clip time in lockstep: n steps are n/60 s, so 30
    // steps are half a second.
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }

  // The object and recorder pointers below are plain and go stale once a test destroys the object;
  // Make must set them again before they are used.
  Engine engine;
  GameObject* object = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(AnimatorTest, BoolParameterMovesToTheNextStateAndBack) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("showUp");
  c->AddState("Idle", Clip("idle", 1, true));
  c->AddState("Show", Clip("show", 1, true));
  c->AddTransition("Idle", "Show").When("showUp");
  c->AddTransition("Show", "Idle").When("showUp", false);
  Animator* a = Make(c);
  EXPECT_EQ(a->currentStateName(), "Idle");
  Steps(10);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->SetBool("showUp", true);
  EXPECT_TRUE(a->GetBool("showUp"));
  EXPECT_EQ(a->currentStateName(), "Idle");  // acts in the animator phase
  Steps(1);
  EXPECT_EQ(a->currentStateName(), "Show");
  // The clip is 1 s long, so normalized time equals seconds. A transition taken on a condition
  // happens before the clip advances, which is why one frame has already passed in the new state.
  EXPECT_NEAR(a->normalizedTime(), kDt, 1e-6);  // the new clip ran this frame from 0
  a->SetBool("showUp", false);
  Steps(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntegerConditionsCompareAsStated) {
  struct Case {
    ConditionMode mode;
    int threshold, value;
    bool moves;
  } cases[] = {
      {ConditionMode::Equals, 3, 3, true},    {ConditionMode::Equals, 3, 2, false},
      {ConditionMode::NotEquals, 3, 2, true}, {ConditionMode::NotEquals, 3, 3, false},
      {ConditionMode::Greater, 3, 4, true},   {ConditionMode::Greater, 3, 3, false},
      {ConditionMode::Less, 3, 2, true},      {ConditionMode::Less, 3, 3, false},
  };
  // The values sit on the threshold or right next to it, so that Greater and Less are shown to be
  // strict: 3 against 3 moves neither. The value is set before the first step, so the default of 3
  // never decides a case.
  for (const Case& k : cases) {
    auto c = std::make_shared<AnimatorController>();
    c->AddInteger("result", 3);
    c->AddState("Wait", Clip("wait", 1));
    c->AddState("Rank", Clip("rank", 1));
    c->AddTransition("Wait", "Rank").WhenInt("result", k.mode, k.threshold);
    Animator* a = Make(c);
    EXPECT_EQ(a->GetInteger("result"), 3);  // the default
    a->SetInteger("result", k.value);
    Steps(1);
    EXPECT_EQ(a->currentStateName() == "Rank", k.moves)
        << "mode " << static_cast<int>(k.mode) << " threshold " << k.threshold << " value " << k.value;
    GameObject::Destroy(object);
  }
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipEvenWhenConditionsHoldEarly) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("go");
  c->AddState("Appear", Clip("appear", 0.5f));
  c->AddState("Half", Clip("half", 1.0f));
  c->AddState("Next", Clip("next", 1));
  c->AddTransition("Appear", "Half").When("go").ExitTime();
  // With no condition attached, the exit time alone triggers this transition.
  c->AddTransition("Half", "Next").ExitTime(0.25f);
  Animator* a = Make(c);
  a->SetBool("go", true);
  // 29 frames are 0.483 s, just short of the 0.5 s clip. The condition has held since the start
  // and must not cut it off.
  Steps(29);
  EXPECT_EQ(a->currentStateName(), "Appear");
  Steps(1);  // the frame that reaches 0.5 s
  EXPECT_EQ(a->currentStateName(), "Half");
  // An exit-time transition is taken after the clip has advanced, so "Half" starts at 0 at the end
  // of the frame that entered it. 14 frames then make 0.233 s and the 15th makes 0.25 s; had
  // "Half" also run in its entry frame, it would leave one frame earlier.
  Steps(14);
  EXPECT_EQ(a->currentStateName(), "Half");
  Steps(1);  // 15 frames: a quarter of 1 s
  EXPECT_EQ(a->currentStateName(), "Next");
}

TEST_F(AnimatorTest, ExitTimeTransitionWhoseConditionComesLateLeavesTheHeldPose) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("go");
  c->AddState("Appear", Clip("appear", 0.5f));
  c->AddState("Next", Clip("next", 1));
  c->AddTransition("Appear", "Next").When("go").ExitTime();
  Animator* a = Make(c);
  // Twice the clip's length. The exit time is the earliest moment to leave, not the only one: once
  // it has passed, the transition stays open until its condition holds.
  Steps(60);
  EXPECT_EQ(a->currentStateName(), "Appear");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);  // held at its end
  a->SetBool("go", true);
  Steps(1);
  EXPECT_EQ(a->currentStateName(), "Next");
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsEveryStateButDoesNotRestartItself) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("reset");
  c->AddBool("next");
  c->AddState("A", Clip("a", 1, true));
  c->AddState("B", Clip("b", 1, true));
  c->AddState("Reset", Clip("reset", 1, true));
  c->AddTransition("A", "B").When("next");
  c->AddAnyStateTransition("Reset").When("reset");
  Animator* a = Make(c);
  a->SetBool("next", true);
  Steps(1);
  ASSERT_EQ(a->currentStateName(), "B");
  a->SetBool("reset", true);
  Steps(1);
  EXPECT_EQ(a->currentStateName(), "Reset");
  // "reset" is still true during these frames. If the any-state transition could enter the state
  // it is already in, the clip would start over in each of them. The entry frame counts too, so 1
  // + 9 frames give 10 * kDt.
  Steps(9);
  EXPECT_EQ(a->currentStateName(), "Reset");
  EXPECT_NEAR(a->normalizedTime(), 10 * kDt, 1e-5);  // kept running, not restarted
}

TEST_F(AnimatorTest, EventsFireInTheFrameWhoseTimeFirstReachesThem) {
  auto clip = Clip("timed", 1.0f);
  // Each event's integer is only a label for the failure message; the expected frames are listed
  // below.
  clip->AddEvent(0.0f, "hit", 0);
  clip->AddEvent(kDt, "hit", 1);
  clip->AddEvent(0.25f, "hit", 15);
  clip->AddEvent(0.5f, "hit", 30);
  clip->AddEvent(0.51f, "hit", 31);
  clip->AddEndEvent("end", 60);
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Main", clip);
  Make(c);
  // Twice the clip's length, so an event that fired again after the end would show up in the
  // count.
  Steps(120);
  ASSERT_EQ(recorder->calls.size(), 6u);
  // A frame covers the times up to and including its end. The events at 0 and at kDt therefore
  // share frame 1, while 0.51 s is 30.6 frames and has to wait for frame 31.
  long expectedFrame[] = {1, 1, 15, 30, 31, 60};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(recorder->calls[i].frame, expectedFrame[i]) << "event " << recorder->calls[i].arg;
  }
  EXPECT_EQ(recorder->calls[5].name, "end");
}

TEST_F(AnimatorTest, NonLoopingClipRaisesItsEndEventOnceAndHoldsItsLastPose) {
  AnimationClip clip("appear", 0.5f);
  clip.AddTrack("", TrackProperty::LocalScale).Key(0, 0.6f).Key(0.5f, 1.0f);
  clip.AddEndEvent("end");
  Animator* a = Make(OneState(std::move(clip)));
  Steps(29);
  EXPECT_EQ(recorder->Count("end"), 0);
  Steps(1);
  EXPECT_EQ(recorder->Count("end"), 1);
  // The value 2 lies outside the track's range of 0.6 to 1, so any later write by the animator
  // would be visible.
  object->transform().SetLocalScale({2, 2, 1});  // a held pose is not rewritten
  Steps(90);
  EXPECT_EQ(recorder->Count("end"), 1);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
  a->Play("Main");  // playing again is a new pass
  // The second pass takes the full 30 frames again. It raises the end event anew and overwrites
  // the scale of 2 with the track's last key, 1.
  Steps(30);
  EXPECT_EQ(recorder->Count("end"), 2);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryLoopInOrder) {
  AnimationClip clip("tick", 0.5f, true);
  clip.AddEvent(0, "hit", 0);
  clip.AddEvent(0.25f, "hit", 1);
  clip.AddEndEvent("end");
  Make(OneState(std::move(clip)));
  Steps(60);  // two whole loops
  std::vector<std::pair<std::string, long>> got;
  for (const auto& call : recorder->calls) got.emplace_back(call.name + std::to_string(call.arg), call.frame);
  // The frame that closes a loop also opens the next one. In frame 30 the end event of the old
  // loop comes before the event at 0 of the new one, and the same happens in frame 60. The digit
  // after each name is the integer argument, 0 for "end".
  std::vector<std::pair<std::string, long>> want = {
      {"hit0", 1}, {"hit1", 15}, {"end0", 30}, {"hit0", 30}, {"hit1", 45}, {"end0", 60}, {"hit0", 60}};
  EXPECT_EQ(got, want);
}

TEST_F(AnimatorTest, DisablingPausesAndParametersSetMeanwhileActOnResume) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("StartPressed");
  c->AddState("Wait", Clip("wait", 1));
  c->AddState("Black", Clip("black", 1));
  c->AddTransition("Wait", "Black").When("StartPressed");
  Animator* a = Make(c);
  Steps(6);
  a->SetEnabled(false);
  // A disabled animator still stores parameters but does not act on them: the state and its 6
  // elapsed frames stay as they are until it is enabled again.
  a->SetBool("StartPressed", true);
  Steps(30);
  EXPECT_EQ(a->currentStateName(), "Wait");
  EXPECT_NEAR(a->normalizedTime(), 6 * kDt, 1e-5);
  EXPECT_TRUE(a->GetBool("StartPressed"));
  a->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(a->currentStateName(), "Black");
}

TEST_F(AnimatorTest, DeactivatedObjectPausesAndResumesWhereItStood) {
  AnimationClip clip("move", 1.0f);
  // 60 units in 60 frames make one unit per frame, so the position reads directly as the number of
  // frames played.
  clip.AddTrack("", TrackProperty::LocalPosition).Key(0, Vector2{0, 0}).Key(1, Vector2{60, 0});
  clip.AddEndEvent("end");
  Animator* a = Make(OneState(std::move(clip)));
  GameObject* parent = GameObject::Create("Page");
  // The pause has to reach the animator through its parent, as the object's own active flag is
  // left alone.
  object->SetParent(parent);
  Steps(20);
  parent->SetActive(false);
  Steps(100);
  EXPECT_NEAR(a->normalizedTime(), 20 * kDt, 1e-5);
  EXPECT_EQ(recorder->Count("end"), 0);
  parent->SetActive(true);
  // 20 frames before the pause and 39 after it make 59, one short of the end. The 100 frames in
  // between must not count, or the clip would be over by now.
  Steps(39);
  EXPECT_NEAR(object->transform().localPosition().x, 59, 1e-3);
  EXPECT_EQ(recorder->Count("end"), 0);
  Steps(1);
  EXPECT_EQ(recorder->Count("end"), 1);
}

TEST_F(AnimatorTest, HandlerThatPausesMidStepLeavesLaterEventsForTheResume) {
  AnimationClip clip("pair", 1.0f);
  clip.AddEvent(0.5f, "action");
  clip.AddEvent(0.5f, "hit");
  Animator* a = Make(OneState(std::move(clip)));
  // Both events are due in frame 30, and "action" was added first. Its handler disables the
  // animator while "hit" is still waiting in the same step.
  recorder->onAction = [a](int) { a->SetEnabled(false); };
  Steps(40);
  EXPECT_EQ(recorder->Count("action"), 1);
  EXPECT_EQ(recorder->Count("hit"), 0);
  // The held-back event must be delivered on resume, not dropped, and "action" must not be raised
  // a second time with it. The 60 further frames run the clip past its end to show that neither
  // repeats.
  a->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(recorder->Count("hit"), 1);
  Steps(60);
  EXPECT_EQ(recorder->Count("action"), 1);
  EXPECT_EQ(recorder->Count("hit"), 1);
}

TEST_F(AnimatorTest, HandlerThatDestroysOrReplaysStopsTheRestOfThatStep) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroy" : "replay");
    AnimationClip clip("finish", 0.5f);
    clip.AddEndEvent("action");
    clip.AddEndEvent("hit");
    auto c = OneState(std::move(clip));
    c->AddState("Other", Clip("other", 1));
    // The exit time falls in the same frame as the two end events, so that frame has three things
    // to do and the first handler must cancel the other two.
    c->AddTransition("Main", "Other").ExitTime();
    Animator* a = Make(c);
    GameObject* self = object;
    std::vector<animtest::Call> calls;
    // The calls are collected in the test's own vector because the recorder goes away with its
    // object in the destroy case. The recorder holds a pointer to this loop-local vector, so the
    // object must be destroyed before the round ends.
    recorder->mirror = &calls;
    recorder->onAction = [destroy, self, a](int) {
      if (destroy) {
        GameObject::Destroy(self);
      } else {
        a->Play("Main");
      }
    };
    Steps(30);
    ASSERT_EQ(calls.size(), 1u);  // the step stopped after the handler
    EXPECT_EQ(calls[0].name, "action");
    if (!destroy) {
      EXPECT_EQ(a->currentStateName(), "Main");  // no exit-time transition either
      // Play sets the time back to 0, and the interrupted step must not add its own time on top.
      EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
      Steps(30);
      // The replayed clip reaches its end again and "action" replays it once more, so "hit" is
      // still cut off: two calls, not four.
      EXPECT_EQ(calls.size(), 2u);
      GameObject::Destroy(self);
    }
    Steps(2);  // the destroyed object is gone; the animator list must not care
  }
}

TEST_F(AnimatorTest, MissingHandlersAreLoggedOnceWhenTheControllerIsAssigned) {
  AnimationClip clip("showUp", 1.0f);
  clip.AddEvent(0.2f, "hit");
  clip.AddEvent(0.4f, "showupEnd");
  // The same missing handler is named by two events of a clip used in two states. That makes four
  // chances to report it, and one line is expected. "hit" has a handler and is not reported.
  clip.AddEndEvent("showupEnd");
  auto shared = std::make_shared<AnimationClip>(std::move(clip));
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A", shared);
  c->AddState("B", shared);  // the same clip twice: still one line
  // The check runs inside Make, when the controller is assigned, so capturing has to start before
  // it.
  LogCapture log;
  Make(c, "numButton");
  EXPECT_EQ(log.Of(LogType::Error),
            std::vector<std::string>{"Animator on numButton: no handler 'showupEnd' for an event of clip 'showUp'"});
  Steps(60);  // playing it neither crashes nor logs again
  EXPECT_EQ(log.Of(LogType::Error).size(), 1u);
  EXPECT_EQ(recorder->Count("hit"), 1);
}

TEST_F(AnimatorTest, TemplateObjectsAreCheckedAtAwakeOnce) {
  AnimationClip clip("appear", 0.25f);
  clip.AddEndEvent("animeFinish2");
  auto c = OneState(std::move(clip));
  // The animator comes before its handlers here, the reverse of Make. A check at the moment of
  // assignment would find no recorder on the object yet, so it has to wait until the whole
  // template is built.
  Template button("NumRoundButton", [c](GameObject& root) {
    root.AddComponent<Animator>(c);  // assigned before the object is live
    root.AddComponent<Recorder>();   // handlers come later in the template: still found
  });
  LogCapture log;
  GameObject::Instantiate(button);
  EXPECT_EQ(log.Of(LogType::Error),
            std::vector<std::string>{"Animator on NumRoundButton: no handler 'animeFinish2' for an event of clip 'appear'"});
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndHarmless) {
  auto c = std::make_shared<AnimatorController>("keys");
  c->AddBool("showUp");
  c->AddInteger("pressed");
  c->AddState("Idle", Clip("idle", 1));
  c->AddState("Show", Clip("show", 1));
  // The first two errors are logged while the controller is being built, so capturing starts
  // before the transitions are added.
  LogCapture log;
  c->AddTransition("Idle", "Nowhere");
  // An unknown parameter must block the transition. If the condition were merely dropped, the
  // transition would have none left and could fire at once.
  c->AddTransition("Idle", "Show").When("shwoUp");  // a typo: never holds
  Animator* a = Make(c);
  a->SetBool("pressed", true);
  a->SetInteger("missing", 1);
  a->Play("Nowhere");
  // This parameter exists, but the only transition to "Show" asks for the misspelt one, so the
  // state stays "Idle".
  a->SetBool("showUp", true);
  Steps(5);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(log.Of(LogType::Error),
            (std::vector<std::string>{
                "AnimatorController 'keys': no state 'Nowhere' to enter",
                "AnimatorController 'keys': no bool parameter 'shwoUp'; that transition never happens",
                "Animator on Panel: parameter 'pressed' is not a bool",
                "Animator on Panel: no parameter 'missing'",
                "Animator on Panel: no state 'Nowhere' to play",
            }));
}

TEST_F(AnimatorTest, TracksTweenTheirTargetsWithEasingAtKnownTimes) {
  AnimationClip clip("panel", 1.0f);
  clip.AddTrack("", TrackProperty::LocalPosition).Key(0, Vector2{0, -100}).Key(1, Vector2{200, 100});
  clip.AddTrack("", TrackProperty::Rotation).Key(0, 0.0f, Ease::OutQuad).Key(1, 90.0f);
  clip.AddTrack("Card/Title", TrackProperty::Alpha).Key(0, 0.0f, Ease::InQuad).Key(1, 1.0f);
  clip.AddTrack("Card", TrackProperty::Color)
      .Key(0, Color{1, 0, 0, 1}, Ease::InOutCubic)
      .Key(1, Color{0, 0, 1, 0.5f});
  // A single number as a key fills both axes. Half way, x goes from 1 to 3 and reads 2, while y
  // goes from 2 to 3 and reads 2.5.
  clip.AddTrack("Card", TrackProperty::LocalScale).Key(0, Vector2{1, 2}).Key(1, 3.0f);
  Make(OneState(std::move(clip)));
  object->transform().SetLocalPosition({0, 0, 7});
  // The children are created after the controller was assigned, so track paths have to be looked
  // up later than that, when the clip plays.
  GameObject* card = GameObject::Create("Card", object);
  auto* cardGraphic = card->AddComponent<Graphic>();
  auto* title = GameObject::Create("Title", card)->AddComponent<Graphic>();
  title->SetColor({0.2f, 0.4f, 0.6f, 1});
  Steps(30);  // half way
  const RectTransform& t = object->transform();
  EXPECT_NEAR(t.localPosition().x, 100, 1e-3);
  EXPECT_NEAR(t.localPosition().y, 0, 1e-3);
  EXPECT_FLOAT_EQ(t.localPosition().z, 7);  // z is not animated
  // OutQuad gives 0.75 at the half, and 0.75 * 90 is 67.5. The title's InQuad gives 0.25 at the
  // same moment, and InOutCubic passes through exactly 0.5.
  EXPECT_NEAR(t.rotation(), 67.5f, 1e-3);
  EXPECT_NEAR(title->color().a, 0.25f, 1e-5);
  EXPECT_FLOAT_EQ(title->color().r, 0.2f);  // alpha only
  EXPECT_NEAR(cardGraphic->color().r, 0.5f, 1e-5);
  EXPECT_NEAR(cardGraphic->color().b, 0.5f, 1e-5);
  EXPECT_NEAR(cardGraphic->color().a, 0.75f, 1e-5);
  EXPECT_NEAR(card->transform().localScale().x, 2.0f, 1e-5);
  EXPECT_NEAR(card->transform().localScale().y, 2.5f, 1e-5);
  Steps(15);  // 0.75 s: InOutCubic gives 0.9375
  // Red runs from 1 down to 0, so what is left is 1 - 0.9375 = 0.0625.
  EXPECT_NEAR(cardGraphic->color().r, 0.0625f, 1e-4);
}

TEST_F(AnimatorTest, ReducedMotionShowsTheFirstKeyForOneFrameThenTheLastWhileFadesRun) {
  // A slide that also turns its page on: the page is drawn where it starts
  // in the frame it is switched on, before its own Starts have run.
  struct Case {
    float length;  // a clip shorter than a frame is over in its first step
  } cases[] = {{1.0f}, {0.005f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    AnimationClip clip("slide", c.length);
    clip.AddTrack("Page", TrackProperty::Active).Key(0, 1.0f);
    clip.AddTrack("Page", TrackProperty::LocalPosition).Key(0, Vector2{1080, 0}).Key(c.length, Vector2{0, 0});
    clip.AddTrack("Page", TrackProperty::Alpha).Key(0, 0.0f).Key(c.length, 1.0f);
    // The setting is static and outlives the animator, so it is switched off again at the end of
    // each round. The checks in between are all EXPECTs, which do not return early and skip that
    // line.
    Animator::SetReducedMotion(true);
    Make(OneState(std::move(clip)));
    GameObject* page = GameObject::Create("Page", object);
    auto* graphic = page->AddComponent<Graphic>();
    page->SetActive(false);
    // The first step must show the starting position, 1080, even for the 0.005 s clip, which is
    // already over within that 1/60 s frame.
    Steps(1);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_FLOAT_EQ(page->transform().localPosition().x, 1080);
    // From the second frame on, the slide is at its last key. For the 1 s clip that is far ahead
    // of its real time, and only the fade still follows the clock.
    Steps(1);
    EXPECT_FLOAT_EQ(page->transform().localPosition().x, 0);
    // Two frames of a 1 s linear fade give 2/60. The short clip is left out because its fade has
    // already ended.
    if (c.length > 0.5f) EXPECT_NEAR(graphic->color().a, 2 * kDt, 1e-4);  // the fade keeps its time
    Steps(60);
    EXPECT_FLOAT_EQ(page->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(graphic->color().a, 1);
    Animator::SetReducedMotion(false);
    GameObject::Destroy(object);
    Steps(1);
  }
}

TEST_F(AnimatorTest, ActiveTrackSwitchesAChildAtItsKey) {
  AnimationClip clip("reveal", 1.0f);
  // At 60 frames a second the keys at 0.5 and 0.75 fall on frames 30 and 45. The steps below stop
  // at frame 29 and then land on each of them exactly: 1 + 28, + 1, + 15.
  clip.AddTrack("Check", TrackProperty::Active).Key(0, 0.0f).Key(0.5f, 1.0f).Key(0.75f, 0.0f);
  Make(OneState(std::move(clip)));
  GameObject* check = GameObject::Create("Check", object);
  Steps(1);
  EXPECT_FALSE(check->activeSelf());
  Steps(28);
  EXPECT_FALSE(check->activeSelf());
  Steps(1);
  EXPECT_TRUE(check->activeSelf());
  Steps(15);
  EXPECT_FALSE(check->activeSelf());
}

TEST_F(AnimatorTest, MissingTargetsAreReportedOnceAndTheRestStillPlays) {
  AnimationClip clip("fade", 1.0f);
  clip.AddTrack("Gone", TrackProperty::Rotation).Key(0, 0.0f).Key(1, 10.0f);
  clip.AddTrack("", TrackProperty::Alpha).Key(0, 0.0f).Key(1, 1.0f);  // no Graphic here
  // This track comes after the two that cannot be applied, so it shows that a bad track does not
  // stop the ones behind it. 60 degrees over 1 s give 30 after 30 frames.
  clip.AddTrack("", TrackProperty::Rotation).Key(0, 0.0f).Key(1, 60.0f);
  LogCapture log;
  Make(OneState(std::move(clip)));
  // The tracks are due in each of these 30 frames, yet each problem may be warned about only once.
  Steps(30);
  EXPECT_NEAR(object->transform().rotation(), 30, 1e-3);
  EXPECT_EQ(log.Of(LogType::Warning),
            (std::vector<std::string>{"Animator on Panel: clip 'fade': no object at 'Gone'",
                                      "Animator on Panel: clip 'fade': no Graphic on ''"}));
}

TEST_F(AnimatorTest, StateSpeedScalesTime) {
  auto c = std::make_shared<AnimatorController>();
  auto clip = Clip("fast", 1.0f);
  clip->AddEndEvent("end");
  // At double speed the 1 s clip takes 30 frames. After 29 it stands at 0.967 s, just before its
  // end event.
  c->AddState("Main", clip, 2.0f);
  Make(c);
  Steps(29);
  EXPECT_EQ(recorder->Count("end"), 0);
  Steps(1);
  EXPECT_EQ(recorder->Count("end"), 1);
}

TEST_F(AnimatorTest, AppearMotionOnAPanel) {
  AnimationClip appear = motions::Appear();
  appear.AddEndEvent("end");
  Make(OneState(std::move(appear)));
  auto* g = object->AddComponent<Graphic>();
  // 15 frames are the motion's whole length. The last keys must be applied in the same frame that
  // raises the end event, not one frame later.
  Steps(15);  // 0.25 s
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
  EXPECT_EQ(recorder->Count("end"), 1);
}

}  // namespace
}  // namespace tv
