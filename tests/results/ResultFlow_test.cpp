// The panel after scoring: figures flying into the total, the count-up, the
// follow-up buttons and their places, the rate-us prompt, and leaving.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/ConfigKeys.h"
#include "platform/core/Config.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "results/PointGet.h"
#include "support/ResultFixture.h"
#include "results/ResultPoints.h"
#include "results/destroy.h"

namespace tv::test {
namespace {

class ResultFlow : public ResultFixture {
 protected:
  std::string Total() const { return TextOf("PointText"); }
};

// 15 right answers at 10 points each make 150, and 30 seconds over 15 rounds average 2.0, fast
// enough for rank S and its bonus of 100. So the total goes 1000 + 150 + 100 = 1250.
TEST_F(ResultFlow, PointsAndTheSBonusFlyIntoTheTotal) {
  Finish(Level(5, 15), 15, 30, [](SaveData& s) { s.point = 1000; });
  EXPECT_EQ(Total(), "1000P");
  StepUntil([] { return GameObject::Find("PointEffect") != nullptr; }, 200);
  auto* figure = GameObject::Find("PointEffect")->GetComponent<PointGet>();
  EXPECT_EQ(figure->AddNum, 150);
  // Num counts places from the right: for 150, index 2 holds the 1, index 1 the 5 and index 0 the
  // 0. NumAdd follows the same order with its own sprite set.
  EXPECT_EQ(figure->Num[2]->sprite(), gm->Numbers[1]);
  EXPECT_EQ(figure->Num[1]->sprite(), gm->Numbers[5]);
  EXPECT_EQ(figure->Num[0]->sprite(), gm->Numbers[0]);
  EXPECT_EQ(figure->NumAdd[2]->sprite(), gm->NumbersAdd[1]);
  EXPECT_TRUE(figure->Num[2]->enabled());
  EXPECT_EQ(At("PointEffect").y, -500);
  StepUntil([] { return GameObject::Find("ClassBonusS") != nullptr; }, 200);
  EXPECT_EQ(GameObject::Find("RetryButton"), nullptr) << "buttons wait for the last figure";
  UntilButtons();
  StepUntil([this] { return Total() == "1250P"; }, 300);
  EXPECT_EQ(Total(), "1250P");
  // A further second or so of frames shows that the count stops at 1250 and does not run past it.
  Frames(60);
  EXPECT_EQ(Total(), "1250P");
  EXPECT_EQ(Save().point, 1250);
}

// 7 right answers give 70 points, so the hundreds place must be switched off in both digit rows
// instead of showing a leading zero.
TEST_F(ResultFlow, RankCFigureHasTwoDigitsAndNoBonus) {
  Finish(Level(5, 10), 7, 20);
  StepUntil([] { return GameObject::Find("PointEffect") != nullptr; }, 200);
  auto* figure = GameObject::Find("PointEffect")->GetComponent<PointGet>();
  EXPECT_EQ(figure->Num[1]->sprite(), gm->Numbers[7]);
  EXPECT_EQ(figure->Num[0]->sprite(), gm->Numbers[0]);
  EXPECT_FALSE(figure->Num[2]->enabled());
  EXPECT_FALSE(figure->NumAdd[2]->enabled());
  UntilButtons();
  for (const char* bonus : {"ClassBonusB", "ClassBonusA", "ClassBonusS"}) EXPECT_EQ(GameObject::Find(bonus), nullptr);
}

// Retry stands at -200 when it shares the row with Next at 200, and at 0 when it is alone. A
// challenge is the odd case: it has no Next button, yet Retry keeps the left place.
TEST_F(ResultFlow, ButtonPlacement) {
  struct Case {
    const char* what;
    LevelConfig row;
    int corrects;
    bool next;
    float retryX;
  };
  const Case cases[] = {
      {"rank C", Level(5, 10), 7, true, -200},
      {"rank S on the last level", Level(100, 10), 10, false, 0},
      {"rank A in a challenge", Level(3, 10, true), 9, false, -200},
      {"rank D", Level(5, 10), 6, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Finish(c.row, c.corrects, 20);
    UntilButtons();
    Frames(2);
    EXPECT_EQ(GameObject::Find("NextButton") != nullptr, c.next);
    if (c.next) {
      EXPECT_EQ(At("NextButton"), (Vector3{200, -500, 0}));
    }
    EXPECT_EQ(At("RetryButton"), (Vector3{c.retryX, -500, 0}));
    // Buttons sit behind the panel's texts, the backdrop stays rearmost.
    EXPECT_EQ(result->BlurTexure->GetSiblingIndex(), 0);
    EXPECT_EQ(GameObject::Find("RetryButton")->GetSiblingIndex() < GameObject::Find("LevelText")->GetSiblingIndex(), true);
    EXPECT_EQ(GameObject::Find("RateUsButton"), nullptr);
  }
}

// With 0 points there is no figure to wait for, so Retry comes without one and the total stays at
// the record's 70.
TEST_F(ResultFlow, NoRoundRightOffersRetryAtOnce) {
  Finish(Level(5, 10), 0, 100, [](SaveData& s) { s.point = 70; });
  StepUntil([] { return GameObject::Find("RetryButton") != nullptr; }, 200);
  EXPECT_EQ(GameObject::Find("PointEffect"), nullptr);
  EXPECT_EQ(At("RetryButton"), (Vector3{0, -500, 0}));
  EXPECT_EQ(Total(), "70P");
}

// Six results after a new record: the sixth brings the rate-us button under
// Retry and resets the counter; every leave goes by Retry.
TEST_F(ResultFlow, EverySixthResultOffersRateUs) {
  Finish(Level(5, 10), 0, 100);
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE("result " + std::to_string(n));
    // Only the first result goes through Finish; the later ones use EndLevel, so the counter
    // carries on from one result to the next.
    if (n > 1) EndLevel(0, 100);
    UntilButtons();
    Frames(20);
    const bool due = n == 6;
    EXPECT_EQ(GameObject::Find("RateUsButton") != nullptr, due);
    if (due) {
      EXPECT_EQ(At("RateUsButton"), (Vector3{0, -700, 0}));
    }
    // The stored count reads 1 to 5, then 0 on the sixth result, and 7 % 6 = 1 on the seventh
    // shows that a new round of six has begun.
    EXPECT_EQ(PlayerPrefs::GetInt("RateUsTimes"), due ? 0 : n % 6);
    TapNamed("RetryButton");
    // The old Retry button has to be gone before the next pass, or the search for buttons could
    // find the one just pressed.
    StepUntil([] { return GameObject::Find("RetryButton") == nullptr; }, 60);
    ASSERT_TRUE(Logged("Retry pressed!"));
    Frames(1);
  }
}

class ResultLeaving : public ResultFlow {
 protected:
  // Each registered scene only creates a marker object, so a test can tell which scene was loaded
  // by finding its marker. Level6 is there because Leave always finishes level 5.
  void SetUp() override {
    ResultFlow::SetUp();
    SceneManager::Register("Opening", 0, [](Scene&) { GameObject::Create("OpeningMarker"); });
    SceneManager::Register("Title", 101, [](Scene&) { GameObject::Create("TitleMarker"); });
    SceneManager::Register("Level6", 6, [](Scene&) { GameObject::Create("Level6Marker"); });
    Config::Set(GameLinks::kStoreAndroid, "https://store.example/android");
    Config::Set(GameLinks::kStoreIos, "https://store.example/ios");
  }
  // Ends a rank-C level, presses `button` and lets the black-out run.
  void Leave(const char* button, int rateUsTimes = 0) {
    // The rate-us counter lives in PlayerPrefs, not in SaveData, so the edit ignores its argument
    // and only uses the moment at which Finish calls it.
    Finish(Level(5, 10), 7, 20, [rateUsTimes](SaveData&) { PlayerPrefs::SetInt("RateUsTimes", rateUsTimes); });
    UntilButtons();
    Frames(20);
    TapNamed(button);
    Frames(40);
  }
};

TEST_F(ResultLeaving, NextAndHomeLoadTheirScene) {
  Leave("NextButton");
  EXPECT_NE(GameObject::Find("Level6Marker"), nullptr);
  EXPECT_TRUE(Logged("Next Button Pressed"));
  Leave("HomeButton");
  EXPECT_NE(GameObject::Find("TitleMarker"), nullptr);
  EXPECT_TRUE(Logged("Home Button Pressed"));
}

TEST_F(ResultLeaving, RateUsOpensThePlatformsStorePageAndLoadsTheStartScene) {
  for (auto [platform, page] : {std::pair{RuntimePlatform::Android, "https://store.example/android"},
                                std::pair{RuntimePlatform::IPhonePlayer, "https://store.example/ios"}}) {
    Device::SetPlatform(platform);
    // A stored count of 5 makes this the sixth result, the one that brings the rate-us button.
    Leave("RateUsButton", 5);
    EXPECT_TRUE(Logged(std::string("OpenURL ") + page));
    EXPECT_NE(GameObject::Find("OpeningMarker"), nullptr);
    EXPECT_TRUE(Logged("Rate Us Pressed"));
  }
  // The platform is static state that outlives this test, so it is put back for the ones that
  // follow.
  Device::SetPlatform(RuntimePlatform::Other);
}

class ResultCount : public EngineFixture {};

TEST_F(ResultCount, CountUpEndsOnTheTrueTotalEvenWhenCountsOverlap) {
  GameObject* o = GameObject::Create("PointText");
  Text* text = o->AddComponent<Text>();
  auto* total = o->AddComponent<ResultPoints>();
  Frames(1);
  total->initialNum(1000);
  // Adding 0 must not leave a count running: the flag is off again after one frame and the text
  // shows the starting number.
  total->AddNumSet(0);
  Frames(1);
  EXPECT_FALSE(total->IncrementNum);
  EXPECT_EQ(text->text(), "1000P");
  total->AddNumSet(150);
  Frames(3);
  EXPECT_TRUE(total->IncrementNum);
  total->AddNumSet(100);  // while the first is still counting
  // The limit of 200 frames makes a count that never ends fail the checks below instead of hanging
  // the test.
  for (int i = 0; i < 200 && total->IncrementNum; ++i) Frames(1);
  EXPECT_EQ(text->text(), "1250P");
  // The second amount arrives in mid-count and must be added to the first target, not replace it:
  // 1000 + 150 + 100. The base for the next count has to end there too.
  EXPECT_EQ(total->_initialNum, 1250);
}

TEST_F(ResultCount, DestroyRemovesItsObjectWhenTimeIsUp) {
  for (float time : {0.0f, -1.0f, 0.5f}) {
    GameObject* o = GameObject::Create("Effect");
    o->AddComponent<destroy>()->DestroyTime = time;
    // At 0.5 the object must still exist after 29 frames and be gone after 31, which fits 60
    // frames a second. Zero and negative times must remove it within the first frame.
    Frames(time > 0 ? 29 : 1);
    EXPECT_EQ(GameObject::Find("Effect") != nullptr, time > 0) << time;
    Frames(2);
    EXPECT_EQ(GameObject::Find("Effect"), nullptr) << time;
  }
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// The panel at rest for a top, a middle and the lowest rank, written to
// build/shots for a look.
TEST_F(ResultFlow, PanelsOfRanksSCAndGAreDrawn) {
  struct Case {
    const char* name;
    int corrects;
    // Ten right in 15 seconds average 1.5 and give S, seven give C, and none gives G.
    const char* letter;
  } cases[] = {{"result_rank_s", 10, "s"}, {"result_rank_c", 7, "c"}, {"result_rank_g", 0, "g"}};
  std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots";
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each picture a fresh fixture. The order matters: gtest has already called SetUp once
    // and will call TearDown at the end, so tearing down first keeps the calls in pairs.
    TearDown();
    SetUp();
    Finish(Level(5, 10), c.corrects, 15);
    UntilButtons();
    // Lets the flying figures and the count-up finish, so that the panel is drawn at rest.
    Frames(120);
    std::string path = dir + "/" + c.name + ".png";
    EXPECT_TRUE(backend->SaveScreenshot(path));
    // Checks only that the picture has some content by its size in bytes; how it looks is left to
    // the eye.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
  }
}

}  // namespace
}  // namespace tv::test
