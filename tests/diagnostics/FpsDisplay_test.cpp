// The frame-rate display: the value and the half-second refresh at steady
// rates, the first refresh of a display that starts late, and a pause.
#include "diagnostics/FpsDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

class FpsDisplayTest : public test::EngineFixture {
 protected:
  void Create() {
    GameObject* o = GameObject::Create("Fps");
    text = o->AddComponent<Text>();
    o->AddComponent<FpsDisplay>();
  }
  // Steps `frames` frames at `fps` and returns each refresh's frame (counted
  // from 1) and value; the text is emptied after each, so every refresh shows.
  struct Refresh {
    int frame;
    float value;
  };
  std::vector<Refresh> Watch(int frames, int fps = 60) {
    std::vector<Refresh> seen;
    for (int i = 1; i <= frames; ++i) {
      engine->Step(1.0f / static_cast<float>(fps));
      if (!text->text().empty()) {
        seen.push_back({i, std::stof(text->text())});
        text->SetText("");
      }
    }
    return seen;
  }

  Text* text = nullptr;
};

TEST_F(FpsDisplayTest, SteadyRateShownAboutEveryHalfSecond) {
  for (int fps : {60, 30, 24}) {
    RestartEngine();
    Create();
    std::vector<Refresh> seen = Watch(3 * fps, fps);
    ASSERT_GE(seen.size(), 5u) << fps;
    ASSERT_LE(seen.size(), 6u) << fps;
    int previous = 0;
    for (const Refresh& r : seen) {
      EXPECT_NEAR(r.value, fps, fps * 0.01) << fps << " fps, frame " << r.frame;
      EXPECT_NEAR(r.frame - previous, fps / 2, 1) << fps << " fps, frame " << r.frame;
      previous = r.frame;
    }
  }
}

TEST_F(FpsDisplayTest, LateStartRefreshesOnItsFirstFrame) {
  Frames(120);  // two seconds before the display exists
  Create();
  std::vector<Refresh> first = Watch(1);
  ASSERT_EQ(first.size(), 1u);
  // One frame over all the time since the app started.
  EXPECT_NEAR(first[0].value, 1.0f / Time::realtimeSinceStartup, 1e-4);
  EXPECT_NEAR(first[0].value, 1.0 / (121.0 / 60), 1e-3);
  std::vector<Refresh> then = Watch(31);
  ASSERT_FALSE(then.empty());
  EXPECT_NEAR(then[0].value, 60, 0.6);
}

TEST_F(FpsDisplayTest, SwitchedOnAgainCountsAfresh) {
  Create();
  Watch(60);
  text->gameObject()->SetActive(false);
  Frames(90);
  text->gameObject()->SetActive(true);
  std::vector<Refresh> seen = Watch(31);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].value, 60, 0.6);  // not the frames over the pause as well
}

TEST_F(FpsDisplayTest, WithoutATextElementItTurnsItselfOff) {
  GameObject* o = GameObject::Create("Fps");
  FpsDisplay* display = o->AddComponent<FpsDisplay>();
  Frames(60);
  EXPECT_FALSE(display->enabled());
  EXPECT_EQ(CountLogged("FpsDisplay: no text component found."), 1);
}

}  // namespace
}  // namespace tv
