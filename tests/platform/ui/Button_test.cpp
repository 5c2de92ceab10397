// Pointer hit-testing and clicks, driven the way a player taps: through the
// input queue of the headless backend, one frame at a time.
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"

namespace tv {
namespace {

class Receiver : public Component {
 public:
  Receiver() { RegisterHandler("OnPick", &Receiver::OnPick); }
  void OnPick(int arg) { picks.push_back(arg); }
  std::vector<int> picks;
};

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = CreateHeadlessBackend({});
    backend->Attach(engine);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A button of 200 x 200 at `pos` that records its name when clicked.
  Button* MakeButton(const std::string& name, Vector2 pos, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvas);
    o->transform().SetSize(200, 200);
    o->transform().SetAnchoredPosition(pos);
    o->AddComponent<Image>();
    Button* b = o->AddComponent<Button>();
    b->onClick.push_back([this, name] { clicked.push_back(name); });
    return b;
  }
  void Tap(float x, float y) {
    Input::InjectClick(x, y);
    engine.Step(1.0f / 60);
  }

  Engine engine;
  std::unique_ptr<Backend> backend;
  GameObject* canvas = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(ButtonTest, TopmostButtonReceivesTheClick) {
  MakeButton("below", {0, 0});
  Button* above = MakeButton("above", {100, 0});
  Tap(50, 0);  // both overlap here; the later sibling is drawn on top
  Tap(-80, 0);  // only the lower one
  EXPECT_EQ(clicked, (std::vector<std::string>{"above", "below"}));

  clicked.clear();
  above->gameObject()->SetAsFirstSibling();  // now drawn first: underneath
  Tap(50, 0);
  EXPECT_EQ(clicked, std::vector<std::string>{"below"});
}

TEST_F(ButtonTest, OnlyInteractableActiveButtonsClick) {
  Button* b = MakeButton("b", {0, 0});
  b->SetInteractable(false);
  Tap(0, 0);
  b->SetInteractable(true);
  b->gameObject()->SetActive(false);
  Tap(0, 0);
  b->gameObject()->SetActive(true);
  b->SetEnabled(false);
  Tap(0, 0);
  EXPECT_TRUE(clicked.empty());
  b->SetEnabled(true);
  Tap(0, 0);
  Tap(500, 500);  // misses
  EXPECT_EQ(clicked, std::vector<std::string>{"b"});
}

TEST_F(ButtonTest, RaycastTargetAboveBlocksAndLabelsPassThrough) {
  Button* b = MakeButton("b", {0, 0});
  // A label image on the button belongs to it.
  GameObject* label = GameObject::Create("Label", b->gameObject());
  label->transform().SetSize(100, 50);
  label->AddComponent<Image>();
  Tap(0, 0);
  EXPECT_EQ(clicked.size(), 1u);

  // An overlay image drawn later blocks the button, until it lets hits through.
  GameObject* overlay = GameObject::Create("Overlay", canvas);
  overlay->transform().StretchToParent();
  Image* img = overlay->AddComponent<Image>();
  Tap(0, 0);
  EXPECT_EQ(clicked.size(), 1u);
  img->raycastTarget = false;
  Tap(0, 0);
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(ButtonTest, PressAndReleaseMustBeOnTheSameButton) {
  MakeButton("left", {-200, 0});
  MakeButton("right", {200, 0});
  Input::QueuePointerDown({-200, 0});
  engine.Step(1.0f / 60);
  Input::QueuePointerUp({200, 0});
  engine.Step(1.0f / 60);
  EXPECT_TRUE(clicked.empty());
  // Held over several frames, released on the same button: one click.
  Input::QueuePointerDown({200, 0});
  engine.Step(1.0f / 60);
  engine.Step(1.0f / 60);
  Input::QueuePointerUp({210, 10});
  engine.Step(1.0f / 60);
  EXPECT_EQ(clicked, std::vector<std::string>{"right"});
}

TEST_F(ButtonTest, ButtonDestroyedWhileHeldIsForgotten) {
  Button* b = MakeButton("b", {0, 0});
  Input::QueuePointerDown({0, 0});
  engine.Step(1.0f / 60);
  GameObject::Destroy(b->gameObject());
  engine.Step(1.0f / 60);
  Input::QueuePointerUp({0, 0});
  engine.Step(1.0f / 60);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(Input::pressedButton(), nullptr);
}

TEST_F(ButtonTest, BindClickSendsTheNamedHandlerWithItsArgument) {
  GameObject* target = GameObject::Create("Manager");
  auto* r = target->AddComponent<Receiver>();
  Button* b = MakeButton("b", {0, 0});
  b->BindClick(target, "OnPick", 7);
  Tap(0, 0);
  Tap(0, 0);
  EXPECT_EQ(r->picks, (std::vector<int>{7, 7}));
  EXPECT_EQ(clicked.size(), 2u);

  // A name nobody handles is an error in the log, once, and play goes on.
  int errors = 0;
  int h = Log::Subscribe([&](const std::string&, const std::string&, LogType t) { errors += t == LogType::Error; });
  Button* wrong = MakeButton("wrong", {300, 300});
  wrong->BindClick(target, "NoSuchHandler");
  Tap(300, 300);
  Tap(300, 300);
  Log::Unsubscribe(h);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(clicked.back(), "wrong");
}

TEST_F(ButtonTest, ClickOnRotatedScaledButtonUsesItsShape) {
  Button* b = MakeButton("b", {0, 0});
  b->transform().SetSize(400, 40);
  b->transform().SetRotation(90);  // now 40 wide, 400 tall
  Tap(150, 0);
  EXPECT_TRUE(clicked.empty());
  Tap(0, 150);
  EXPECT_EQ(clicked.size(), 1u);
  b->transform().SetLocalScale({1, 0.5f, 1});  // 20 wide
  Tap(15, 0);
  EXPECT_EQ(clicked.size(), 1u);
}

}  // namespace
}  // namespace tv
