// Text entry: focus by tap, UTF-8 code-point limits, backspace, IME
// composition and the edit callbacks.
#include "platform/ui/InputField.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"

namespace tv {
namespace {

// Input calls only queue events; Frame() steps the engine to deliver them. Each test therefore
// queues, calls Frame(), then checks the field and what the two callbacks recorded.
class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = CreateHeadlessBackend({});
    backend->Attach(engine);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Name", canvas);
    o->transform().SetSize(600, 120);
    o->AddComponent<Image>();
    field = o->AddComponent<InputField>();
    field->onValueChanged.push_back([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.push_back([this](const std::string& s) { ended.push_back(s); });
  }
  void Frame() { engine.Step(1.0f / 60); }

  // Declared first, so they outlive the engine, whose teardown ends the edit.
  std::vector<std::string> changes, ended;
  Engine engine;
  // Members are destroyed in reverse order, so the backend goes before the engine it was attached
  // to.
  std::unique_ptr<Backend> backend;
  InputField* field = nullptr;
};

TEST_F(InputFieldTest, TapFocusesAndTypedTextArrives) {
  // Queued ahead of the tap in the same frame; had it been kept, the text below would read "xKim".
  Input::QueueText("x");  // nothing focused: dropped
  Input::InjectClick(0, 0);
  Frame();
  EXPECT_TRUE(field->isFocused());
  Input::QueueText("Ki");
  Input::QueueText("m");
  Frame();
  EXPECT_EQ(field->text(), "Kim");
  // One call per queued piece, even within one frame, each carrying the whole text so far.
  EXPECT_EQ(changes, (std::vector<std::string>{"Ki", "Kim"}));
  // Tapping elsewhere ends the edit.
  Input::InjectClick(0, 700);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Kim"});
}

TEST_F(InputFieldTest, LimitAndBackspaceCountCodePoints) {
  field->SetCharacterLimit(4);
  field->ActivateInputField();
  Input::QueueText("たなか");   // 3 code points, 9 bytes
  Input::QueueText("太郎です");  // only one more fits
  Frame();
  EXPECT_EQ(field->text(), "たなか太");
  // Removes "太" whole, all three of its bytes.
  Input::QueueKeyDown(SDLK_BACKSPACE);
  Frame();
  EXPECT_EQ(field->text(), "たなか");
  // The caret moves from 3 to 2, so backspace takes "な" at index 1 and leaves the caret at 1.
  Input::QueueKeyDown(SDLK_LEFT);
  Input::QueueKeyDown(SDLK_BACKSPACE);
  Frame();
  EXPECT_EQ(field->text(), "たか");
  EXPECT_EQ(field->caretPosition(), 1);

  // The limit of 4 also cuts text set from code, and lowering it trims what is already there.
  field->SetText("abcdefg");
  EXPECT_EQ(field->text(), "abcd");
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "ab");
}

TEST_F(InputFieldTest, CompositionShowsAtCaretUntilCommitted) {
  field->SetText("AB");
  field->ActivateInputField();
  // Activation left the caret at the end, 2; this puts it at 1, between "A" and "B".
  Input::QueueKeyDown(SDLK_LEFT);
  Input::QueueComposition("に");
  Frame();
  EXPECT_EQ(field->text(), "AB");  // composing is not typing yet
  EXPECT_EQ(field->DisplayText(), "Aに|B");
  // Had the field handled it, "A" would be gone and the result "日本B".
  Input::QueueKeyDown(SDLK_BACKSPACE);  // belongs to the IME while composing
  Input::QueueComposition("にほ");
  Input::QueueText("日本");
  Frame();
  EXPECT_EQ(field->text(), "A日本B");
  EXPECT_TRUE(field->composition().empty());
  Input::QueueKeyDown(SDLK_RETURN);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"A日本B"});
}

TEST_F(InputFieldTest, DisabledFieldLosesFocusAndIgnoresTaps) {
  field->ActivateInputField();
  field->gameObject()->SetActive(false);
  // Checked without a Frame() between: deactivating drops the focus at once.
  EXPECT_EQ(Input::focused(), nullptr);
  field->gameObject()->SetActive(true);
  // The object is active again, so only this flag can make the tap fail.
  field->interactable = false;
  Input::InjectClick(0, 0);
  Frame();
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace tv
