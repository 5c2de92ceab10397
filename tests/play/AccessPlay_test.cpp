// A level with the accessibility options: grid levels play by keyboard alone,
// chosen keys start, delete and confirm, reduced motion shows no burst and no
// shake, and patterns mark what colour tells (marked cells, the hurrying
// gauge). With every option off the cells are the content's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/AccessSettings.h"
#include "base/Setting.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "play/AccessLooks.h"
#include "play/PauseMenu.h"
#include "playerdata/SaveManager.h"
#include "support/PlayFixture.h"

namespace tv::test {
namespace {

class AccessPlay : public PlayFixture {
 protected:
  // Stored as the settings page stores them, before the level is built.
  void Choose(const AccessOptions& o) { ASSERT_TRUE(access::Store(o)); }

  void TearDown() override {
    Device::SetSystemLanguage(std::nullopt);
    PlayFixture::TearDown();
  }
  // What the screen shows, to <build>/shots/access/<name>.png for a look.
  void Shot(const std::string& name) {
    const std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots/access";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(backend->SaveScreenshot(dir + "/" + name + ".png"));
  }

  // The names of the controls that Tab goes round, from where it starts.
  std::set<std::string> TabRound() {
    std::set<std::string> names;
    Key(SDLK_TAB);
    for (int i = 0; i < 80; ++i) {
      Component* c = KeyboardFocus::focused();
      if (!c || !names.insert(c->gameObject()->name()).second) break;
      Key(SDLK_TAB);
    }
    return names;
  }

  // Tab until `target` has the focus; false when it is never reached.
  bool TabTo(const GameObject* target) {
    for (int i = 0; i < 60; ++i) {
      if (Component* f = KeyboardFocus::focused(); f && f->gameObject() == target) return true;
      Key(SDLK_TAB);
    }
    return false;
  }
};

TEST_F(AccessPlay, GridLevelsPlayByKeyboardAlone) {
  for (int mode : {GameMode::Place, GameMode::MovementFlash}) {
    SCOPED_TRACE(mode);
    Load(Row(mode, 3, 9, 2));
    Key(SDLK_RETURN);  // the start button, before any control has the focus
    StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
    ToAnswer();
    for (int v : gm->Num) {
      ASSERT_TRUE(TabTo(gm->AnserButtons[static_cast<size_t>(v)]));
      Key(SDLK_RETURN);
    }
    ASSERT_TRUE(TabTo(GameObject::Find("KeyOK")));
    Key(SDLK_RETURN);
    EXPECT_EQ(gm->corrects, 1);
    // The keys went with the ring: Enter is NEXT again, not the first control.
    WaitForNextRoundButton();
    Key(SDLK_RETURN);
    EXPECT_TRUE(StepUntil([this] { return gm->QusstionCountDownOK; }, 120));
  }
  // The arrows go to the neighbouring cell.
  ToAnswer();
  ASSERT_TRUE(TabTo(gm->AnserButtons[0]));
  Key(SDLK_RIGHT);
  EXPECT_EQ(KeyboardFocus::focused()->gameObject(), gm->AnserButtons[1]);
  Key(SDLK_DOWN);
  EXPECT_EQ(KeyboardFocus::focused()->gameObject(), gm->AnserButtons[4]);
}

// Over the pause dialog Tab goes round its three buttons alone; the result
// panel's buttons are reached too.
TEST_F(AccessPlay, TabReachesThePauseDialogAloneAndTheResultButtons) {
  Load(Row(GameMode::Numbers, 3, 10, 1));
  StartPlay();
  ToAnswer();
  Key(SDLK_ESCAPE);
  Frames(30);
  ASSERT_TRUE(gm->gameObject()->GetComponent<PauseMenu>()->paused());
  EXPECT_EQ(TabRound(), (std::set<std::string>{"Resume", "Retry", "Home"}));
  ASSERT_TRUE(TabTo(GameObject::Find("Resume")));
  Key(SDLK_RETURN);
  Frames(30);
  EXPECT_FALSE(gm->gameObject()->GetComponent<PauseMenu>()->paused());
  EnterQuestion();
  Confirm();
  NextRound();
  ASSERT_TRUE(StepUntil([] { return Open("NextButton") && Open("RetryButton"); }, 900));
  Frames(60);
  std::set<std::string> names = TabRound();
  for (const char* want : {"NextButton", "RetryButton", "HomeButton"}) EXPECT_TRUE(names.count(want)) << want;
}

TEST_F(AccessPlay, ChosenKeysStartDeleteAndConfirm) {
  AccessOptions o;
  access::Bind(o, KeyAction::Confirm, SDLK_k);
  access::Bind(o, KeyAction::Delete, SDLK_x);
  Choose(o);
  Load(Row(GameMode::Numbers, 3, 10, 2));
  Key(SDLK_RETURN);
  Frames(30);
  EXPECT_FALSE(gm->QusstionCountDownOK);  // Enter is nobody's key now
  Key(SDLK_k);
  StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
  ToAnswer();
  Key(static_cast<SDL_Keycode>(SDLK_0 + (gm->Num[0] + 1) % 10));
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(gm->AnswerText.size(), 1u);  // Backspace is nobody's key either
  Key(SDLK_x);
  EXPECT_TRUE(gm->AnswerText.empty());
  for (int v : gm->Num) Key(static_cast<SDL_Keycode>(SDLK_0 + v));
  Key(SDLK_k);
  EXPECT_EQ(gm->corrects, 1);
}

TEST_F(AccessPlay, ReducedMotionShowsNoBurstAndNoShake) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "usual motion");
    AccessOptions o;
    o.reducedMotion = reduced;
    Choose(o);
    Load(Row(GameMode::Numbers, 3, 10, 3));
    StartPlay();
    ToAnswer();
    EnterQuestion();
    Confirm();
    bool burst = false;
    for (int i = 0; i < 10; ++i, Frames(1)) {
      for (int r = 0; r < 3; ++r) burst = burst || GameObject::Find("CorrectParticle" + std::to_string(r));
    }
    EXPECT_EQ(burst, !reduced);
    NextRound();
    ToAnswer();
    SetQuestion(*gm, {1, 2, 3});
    for (int v : {3, 2, 1}) Enter(v);
    GameObject* slots = GameObject::Find("AnswerSlots");
    const float x0 = slots->transform().localPosition().x;
    Confirm();
    float furthest = 0;
    for (int i = 0; i < 20; ++i, Frames(1)) furthest = std::max(furthest, std::abs(slots->transform().localPosition().x - x0));
    if (reduced) {
      EXPECT_EQ(furthest, 0);
    } else {
      EXPECT_GT(furthest, 10);
    }
  }
}

TEST_F(AccessPlay, CellsAreTheContentsOwnUnlessAnOptionDrawsThem) {
  struct Case {
    bool colourBlind, patterns;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const std::vector<std::shared_ptr<Sprite>> bundle = GeneratedBundle("ui")->LoadAllSprites("buttons2");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colourBlind ? "colour-blind" : "design") + (c.patterns ? " + patterns" : ""));
    AccessOptions o;
    o.colourBlind = c.colourBlind;
    o.patterns = c.patterns;
    Choose(o);
    Load(Row(GameMode::Place, 3, 9, 2));
    StartPlay();
    ASSERT_EQ(gm->buttons2.size(), bundle.size());
    for (int v : gm->Num) {
      const auto& shown = gm->QuestionImagePlace[static_cast<size_t>(v)]->sprite();
      ASSERT_NE(shown, nullptr);
      const bool fromBundle = std::any_of(bundle.begin(), bundle.end(), [&](const auto& s) {
        return s->name() == shown->name() && s->texture()->name() == shown->texture()->name();
      });
      EXPECT_EQ(fromBundle, !c.colourBlind && !c.patterns);
    }
    EXPECT_EQ(gm->gagePattern != nullptr, c.patterns);
  }
}

TEST_F(AccessPlay, PatternsTellTheGaugesStagesApart) {
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "Japanese" : "English");
    const std::string language = japanese ? "_ja" : "_en";
    Device::SetSystemLanguage(japanese ? SystemLanguage::Japanese : SystemLanguage::English);
    // The record kept from the English round speaks English: switch it as the settings do.
    if (GameObject* kept = GameObject::FindWithTag("Setting")) {
      kept->GetComponent<SaveManager>()->save.language = japanese ? 1 : 0;
      kept->GetComponent<SaveManager>()->Save();
      kept->GetComponent<Setting>()->language = japanese ? 1 : 0;
    }
    AccessOptions o;
    o.patterns = true;
    o.colourBlind = japanese;  // both palettes with their marks
    Choose(o);
    Load(Row(GameMode::Place, 3, 9, 2));
    StartPlay();
    Frames(10);
    Shot("patterns_place_question" + language);
    ToAnswer();
    auto* stripes = GameObject::Find("Pattern")->GetComponent<Image>();
    EXPECT_FALSE(stripes->enabled());  // time enough: green alone
    std::shared_ptr<Sprite> hurry;
    StepUntil([&] {
      if (stripes->enabled() && !hurry) {
        hurry = stripes->sprite();
        Shot("patterns_gauge_hurry" + language);
      }
      return stripes->enabled() && stripes->sprite() != hurry;
    }, 700);
    Frames(1);
    Shot("patterns_gauge_last" + language);
    ASSERT_NE(hurry, nullptr);
    ASSERT_NE(stripes->sprite(), nullptr);
    EXPECT_NE(hurry, stripes->sprite());
    EXPECT_FLOAT_EQ(stripes->fillAmount(), gm->_gage->fillAmount());
    // The stripes go with the round's judgement; a wrong cell shows a cross.
    int wrong = 0;
    while (std::find(gm->Num.begin(), gm->Num.end(), wrong) != gm->Num.end()) ++wrong;
    Enter(gm->Num[0]);
    Enter(wrong);
    Confirm();
    EXPECT_FALSE(stripes->enabled());
    GameObject* cross = gm->AnserButtons[static_cast<size_t>(wrong)]->FindChild("WrongMark");
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->activeSelf());
    EXPECT_FALSE(gm->AnserButtons[static_cast<size_t>(gm->Num[0])]->FindChild("WrongMark")->activeSelf());
    Frames(20);
    Shot("patterns_place_judged" + language);
    NextRound();
    EXPECT_FALSE(cross->activeSelf());
  }
}

}  // namespace
}  // namespace tv::test
