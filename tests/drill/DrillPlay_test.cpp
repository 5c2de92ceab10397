// Practice rounds and span tests played as a player plays them: the chosen
// showing time, the record and stored settings left byte for byte as they
// were, no interstitial, the history line each leaves, and a span test's
// trials growing the items and the grid, then its span beside the best.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad.h"
#include "base/Setting.h"
#include "drill/Drill.h"
#include "history/History.h"
#include "history/HistoryStats.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "play/shape.h"
#include "playerdata/SaveManager.h"
#include "scenes/DrillScene.h"
#include "scenes/Scenes.h"
#include "support/PlayFixture.h"
#include "support/ScreenCheck.h"

namespace tv::test {
namespace {

std::string Bytes(const std::string& path) {
  std::string text;
  if (!Storage::ReadAllText(path, text)) return "<none>";
  return text;
}

class DrillPlay : public PlayFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    RegisterDrillScenes();
    SceneManager::Register("Boot", -1, [](Scene&) { CreateSettingObject(); });
    LoadScene("Boot");
    Frames(2);
    SaveManager* saves = GameObject::FindWithTag("Setting")->GetComponent<SaveManager>();
    saves->save.language = GetParam() ? 1 : 0;
    saves->Save();
    // Again: the second load settles the new record as every later scene
    // (the title first) finds it.
    LoadScene("Boot");
    Frames(2);
    SceneManager::Register("Title", -1, [](Scene&) {});
    record_ = Bytes(dataDir + "/.savedata.json");
    prefs_ = Bytes(dataDir + "/prefs.json");
  }

  // Steps until the scene `name` has loaded and its round controller started.
  void Entered(const char* name) {
    StepUntil([&] { return SceneManager::GetActiveScene()->name() == name && GameObject::FindWithTag("GameController"); },
              5);
    gm = GameObject::FindWithTag("GameController")->GetComponent<GameManager>();
    bm = gm->gameObject()->GetComponent<ButtonManager>();
    Frames(1);
  }

  // One round: the question entered as shown (right) or nothing (wrong).
  void Round(bool right) {
    ToAnswer();
    if (right) EnterQuestion();
    Confirm();
    NextRound();
  }

  bool Untouched() const {
    EXPECT_EQ(Bytes(dataDir + "/.savedata.json"), record_);
    EXPECT_EQ(Bytes(dataDir + "/prefs.json"), prefs_);
    return Bytes(dataDir + "/.savedata.json") == record_ && Bytes(dataDir + "/prefs.json") == prefs_;
  }

  void Look(const std::string& name) {
    const std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots/drill";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(backend->SaveScreenshot(dir + "/" + name + (GetParam() ? "_ja" : "_en") + ".png"));
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << name << ": " << fault;
  }
  bool ja() const { return GetParam(); }

  std::string record_, prefs_;
};

TEST_P(DrillPlay, PracticeShowsForTheChosenTimeAndLeavesTheRecordAlone) {
  DrillSetup setup;
  setup.mode = GameMode::Numbers;
  setup.items = 5;
  setup.turn = true;
  setup.showing = 0.5f;
  Drill::StartPractice(setup);
  Entered("Practice");
  EXPECT_EQ(gm->gameObject()->GetComponent<ad>(), nullptr) << "no interstitial is asked for";
  EXPECT_EQ(gm->MaxNum, 5);
  EXPECT_TRUE(gm->RotateOk);
  EXPECT_EQ(TextOf("InformationBar/Title"), ja() ? "れんしゅう" : "Practice");
  StartPlay();
  // The question shows for 0.5 s: 30 frames of 1/60 s.
  int frames = 0;
  while (gm->QusstionCountDownOK && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  for (int r = 0; r < DrillSetup::kPracticeRounds; ++r) {
    if (r > 0) ToAnswer();
    if (r % 2 == 0) EnterQuestion();
    Confirm();
    NextRound();
  }
  StepUntil([] { GameObject* o = GameObject::Find("DrillEnd"); return o && o->activeInHierarchy(); }, 60);
  EXPECT_EQ(TextOf("Card/Figure"), "50%");
  Frames(20);
  Look("practice_end");
  EXPECT_TRUE(Untouched()) << "practice changes nothing in the record or the stored settings";
  EXPECT_EQ(GameObject::Find("ResultPoint"), nullptr);

  HistoryData history = History::Read();
  ASSERT_EQ(history.plays.size(), 1u);
  const HistoryEntry& e = history.plays[0];
  EXPECT_EQ(e.kind, "practice");
  EXPECT_EQ(e.items, 5);
  EXPECT_DOUBLE_EQ(e.showing, 0.5);
  EXPECT_EQ(e.twists, (std::vector<std::string>{"turn"}));
  EXPECT_EQ(e.corrects, 5);
  EXPECT_EQ(e.points, 0);
  EXPECT_DOUBLE_EQ(e.accuracy, 50);
  // Practice is no personal best.
  EXPECT_EQ(BestsOf(history, GameMode::Numbers).plays, 0);
  EXPECT_EQ(LastPlays(history, GameMode::Numbers, 30).size(), 1u);

  // Again plays the same setup anew; Done goes home.
  TapNamed("PracticeAgain");
  Entered("Practice");
  EXPECT_FLOAT_EQ(gm->showing, 0.5f);
  EXPECT_EQ(gm->MaxNum, 5);
}

// Flashed pictures and a shape set play as the levels that have them do.
TEST_P(DrillPlay, PracticeFlashesPicturesAndTakesTheShapeSet) {
  DrillSetup flash;
  flash.mode = GameMode::Flash;
  flash.pictures = true;
  DrillSetup shapes;
  shapes.mode = GameMode::Shape;
  shapes.shapes = 2;
  Drill::StartPractice(flash);
  Entered("Practice");
  EXPECT_TRUE(gm->FlashGeo);
  StartPlay();
  ASSERT_FALSE(gm->QuestionGeometry2.empty());
  StepUntil([this] { return gm->QuestionGeometry2[0]->sprite() != nullptr; }, 20);
  EXPECT_EQ(gm->QuestionGeometry2[0]->sprite(), gm->GeoSprites[static_cast<size_t>(gm->Num[0])]);
  Look("practice_flash_pictures");

  Drill::StartPractice(shapes);
  Frames(1);
  Entered("Practice");
  EXPECT_FALSE(gm->FlashGeo);
  auto* figures = gm->gameObject()->GetComponent<shape>();
  ASSERT_NE(figures, nullptr);
  EXPECT_EQ(figures->gameLevel, 2);
  StartPlay();
  Round(true);
  EXPECT_EQ(gm->corrects, 1);
  EXPECT_TRUE(Untouched());
}

TEST_P(DrillPlay, SpanTrialsGrowTheGridAndEndWithTheSpan) {
  HistoryEntry earlier;
  earlier.kind = "span";
  earlier.at = "2024-06-01T10:00:00";
  earlier.mode = GameMode::Place;
  earlier.items = 3;
  earlier.rounds = 10;
  earlier.rank = "";
  earlier.span = 3.25;
  ASSERT_TRUE(History::Append(earlier));

  Drill::StartSpan(GameMode::Place);
  Entered("Span");
  EXPECT_EQ(gm->MaxNum, 3);
  EXPECT_EQ(gm->randomNum, 9);
  EXPECT_EQ(gm->MaxRound, 1);
  StartPlay();
  Round(true);
  // The second trial: four items on the four-by-four grid, straight to the question.
  Entered("Span");
  EXPECT_EQ(gm->MaxNum, 4);
  EXPECT_EQ(gm->randomNum, 16);
  EXPECT_EQ(TextOf("InformationBar/Round"), "#2");
  EXPECT_FALSE(GameObject::Find("StartPanel") && GameObject::Find("StartPanel")->activeInHierarchy());
  StepUntil([this] { return gm->QusstionCountDownOK; }, 60);
  Frames(20);
  Look("span_trial");
  // Then wrong twice, right, and so on until the sixth turn.
  const char* rest = "WWRWWRWWR";
  for (const char* c = rest; *c; ++c) {
    if (c != rest) Entered("Span");
    Round(*c == 'R');
  }
  StepUntil([] { GameObject* o = GameObject::Find("DrillEnd"); return o && o->activeInHierarchy(); }, 60);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Span");
  EXPECT_EQ(TextOf("Card/Figure"), "3.5");
  EXPECT_NE(TextOf("Card/Detail").find(ja() ? "これまでのベスト 3.25" : "Previous best 3.25"), std::string::npos)
      << TextOf("Card/Detail");
  EXPECT_NE(TextOf("Card/Detail").find(ja() ? "ベスト更新" : "New best!"), std::string::npos);
  Frames(20);
  Look("span_end");
  EXPECT_TRUE(Untouched());

  HistoryData history = History::Read();
  ASSERT_EQ(history.plays.size(), 2u);
  const HistoryEntry& e = history.plays[1];
  EXPECT_EQ(e.kind, "span");
  ASSERT_TRUE(e.span);
  EXPECT_DOUBLE_EQ(*e.span, 3.5);
  EXPECT_EQ(e.rounds, 10);
  EXPECT_EQ(e.corrects, 4);
  // Right answers came at three items, on the three-by-three grid.
  EXPECT_EQ(e.items, 3);
  EXPECT_EQ(e.grid, 3);
  EXPECT_EQ(e.rank, "");
  EXPECT_DOUBLE_EQ(*BestSpan(history, GameMode::Place), 3.5);
  // Span tests are neither plays on the charts nor bests.
  EXPECT_TRUE(LastPlays(history, GameMode::Place, 30).empty());
  EXPECT_EQ(LastSpans(history, GameMode::Place, 30).size(), 2u);

  Key(SDLK_ESCAPE);
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Title");
}

// Leaving a span test by the pause dialog: before its first turn the
// history keeps nothing, after it a line marked partial that is no best; the
// dialog says which beforehand, and Retry starts the test over.
TEST_P(DrillPlay, ASpanTestLeftPartWayIsKeptOnceItHasTurned) {
  Drill::StartSpan(GameMode::Place);
  Entered("Span");
  StartPlay();
  Round(true);
  Entered("Span");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(TextOf("Card/LeaveNote"), ja() ? "いまやめると、このテストは記録にのこりません。まだ折り返していないためです。"
                                           : "Leaving now keeps nothing of this test: it has not turned yet.");
  TapNamed("Home");
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Title");
  EXPECT_TRUE(History::Read().plays.empty());

  Drill::StartSpan(GameMode::Place);
  Entered("Span");
  StartPlay();
  for (char c : std::string("RRWW")) {
    Round(c == 'R');
    Entered("Span");
  }
  EXPECT_EQ(gm->MaxNum, 4);
  StepUntil([this] { return gm->QusstionCountDownOK; }, 60);
  Key(SDLK_ESCAPE);
  EXPECT_EQ(TextOf("Card/LeaveNote"),
            ja() ? "いまやめると、このテストはとちゅうまでの記録になります。ベストにはなりません。"
                 : "Leaving now keeps this test in your history as unfinished, never as a best.");
  Frames(10);
  Look("span_pause");
  TapNamed("Retry");
  Entered("Span");
  EXPECT_EQ(gm->MaxNum, 3) << "Retry starts the test over";
  EXPECT_EQ(Drill::Current().staircase.trials(), 0);
  EXPECT_EQ(TextOf("InformationBar/Round"), "#1");

  HistoryData history = History::Read();
  ASSERT_EQ(history.plays.size(), 1u);
  const HistoryEntry& e = history.plays[0];
  EXPECT_EQ(e.kind, "span");
  EXPECT_TRUE(e.partial);
  ASSERT_TRUE(e.span);
  EXPECT_DOUBLE_EQ(*e.span, 5);  // the one turn, at five items
  EXPECT_EQ(e.rounds, 4);
  EXPECT_EQ(e.corrects, 2);
  EXPECT_FALSE(BestSpan(history, GameMode::Place));
  EXPECT_TRUE(Untouched());
}

INSTANTIATE_TEST_SUITE_P(Languages, DrillPlay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
