// The title's press pulse: shrink, grow back, then one action with the last
// number pressed; numbers without a handler only pulse.
#include "menus/buttonPressedTitle.h"

#include "menus/TitleUIManger.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

class TitlePulse : public test::TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    OpenTitle();
    GameObject* o = GameObject::Create("Pulse", GameObject::FindWithTag("TitleManager"));
    pulse = o->AddComponent<buttonPressedTitle>();
    Frames(1);
  }
  // Every transition flag of the title animator that is up.
  int FlagsUp() {
    int n = 0;
    for (const char* p : {"main_to_play", "stage_select", "main_to_challenge", "main_to_user", "main_to_setting"}) {
      n += animator()->GetBool(p) ? 1 : 0;
    }
    return n;
  }
  buttonPressedTitle* pulse = nullptr;
};

TEST_F(TitlePulse, NumbersWithoutAHandlerOnlyPulse) {
  for (int action : {11, 22, -1}) {
    pulse->ButtonPressed(action);
    Frames(1);
    EXPECT_LT(pulse->transform().localScale().x, 1.0f) << action;
    Frames(20);
    EXPECT_EQ(pulse->animePhase, 0) << action;
    EXPECT_GE(pulse->transform().localScale().x, 1.0f) << action;
    EXPECT_LT(pulse->transform().localScale().x, 1.05f) << action;
    EXPECT_EQ(FlagsUp(), 0) << action;
    EXPECT_EQ(SceneName(), "Title") << action;
  }
}

TEST_F(TitlePulse, TwoPressesInOnePulseRunOneActionWithTheSecondNumber) {
  pulse->ButtonPressed(1);
  Frames(2);
  pulse->ButtonPressed(6);
  EXPECT_EQ(pulse->buttonNum, 6);
  // The action waits for the pulse to shrink to 0.9 and grow back to 1.
  Frames(1);
  EXPECT_FALSE(animator()->GetBool("main_to_challenge"));
  Frames(10);
  EXPECT_TRUE(animator()->GetBool("main_to_challenge"));
  EXPECT_FALSE(animator()->GetBool("stage_select"));
}

TEST(StarFigure, WonOverPossibleLeavingEntryZeroOut) {
  struct Case {
    std::vector<std::int32_t> stars;
    const char* expected;
  };
  const Case cases[] = {{{0, 3, 2, 0, 0, 0}, "5/15"},
                        {{0, 3, 3, 3, 3, 3}, "15/15"},
                        {std::vector<std::int32_t>(16, 0), "0/45"},
                        {{9, 1}, "1/3"},
                        {{}, "0/0"}};
  for (const Case& c : cases) EXPECT_EQ(StarFigure(c.stars), c.expected);
}

}  // namespace
}  // namespace tv
