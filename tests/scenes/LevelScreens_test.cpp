// Every layout of the level table, played as a player reached it from the
// title, with the advert banner at the bottom: each on-screen key takes its
// tap, and no screen of a round (start, countdown, question, answer, right,
// combo, time-out, result) shows overlapping or stray elements. Screenshots of
// each go to <build>/shots/levels/ for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <tuple>

#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdView.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/device/Device.h"
#include "play/informationUI.h"
#include "support/PlayFixture.h"
#include "play/LevelTable.h"
#include "support/ScreenCheck.h"

namespace tv {
// Names a layout's row in test output.
void PrintTo(const LevelConfig& row, std::ostream* os) {
  *os << (row.challenge ? "challenge " : "level ") << row.level << ", mode " << row.gameMode;
}
}  // namespace tv

namespace tv::test {
namespace {

// One row per distinct screen of the shipped table: mode, picture flashes,
// keys or cells, rotating frame; the row with the most items of each.
std::vector<LevelConfig> EveryLayout() {
  std::string error;
  auto table = LevelTable::Load(LevelTable::DefaultPath(), error);
  EXPECT_TRUE(table) << error;
  std::map<std::tuple<int, bool, int, bool>, LevelConfig> pick;
  if (table) {
    for (const LevelConfig& row : table->rows()) {
      auto key = std::make_tuple(row.gameMode, row.FlashGeo, row.randomNum, row.PlaceRotate);
      auto it = pick.find(key);
      if (it == pick.end() || it->second.MaxNum < row.MaxNum) pick[key] = row;
    }
  }
  std::vector<LevelConfig> rows;
  for (auto& [key, row] : pick) rows.push_back(row);
  return rows;
}

std::string NameOf(const LevelConfig& row) {
  return (row.challenge ? "challenge" : "level") + std::to_string(row.level);
}

class LevelScreens : public PlayFixture, public ::testing::WithParamInterface<LevelConfig> {
 protected:
  void TearDown() override {
    Device::SetSystemLanguage(std::nullopt);
    PlayFixture::TearDown();
  }

  // The level as a player reaches it from the title: the title's banner is
  // already up when the level loads.
  void Open(bool japanese = false) {
    Device::SetSystemLanguage(japanese ? SystemLanguage::Japanese : SystemLanguage::English);
    name_ = NameOf(GetParam()) + (japanese ? "_ja" : "_en");
    banner_ = std::make_shared<BannerView>("unit-banner", AdSize::Banner, AdPosition::Bottom);
    banner_->LoadAd(AdRequest::Builder().Build());
    LevelConfig row = GetParam();
    row.level = row.challenge ? 1 : row.level;
    row.challenge = false;
    row.MaxRound = 3;
    const char* shapes[4] = {"shape0", "shape1", "shape2", "shape3"};
    if (row.gameMode == GameMode::Shape) {
      std::shared_ptr<AssetBundle>* caches[4] = {&bundles->CacheShape0, &bundles->CacheShape1, &bundles->CacheShape2,
                                                 &bundles->CacheShape3};
      *caches[row.gameLevel] = GeneratedBundle(shapes[row.gameLevel]);
    }
    Load(row);
    StepUntil([] {
      SimulatedAds* ads = SimulatedAds::Running();
      return ads && ads->view()->banner()->activeInHierarchy();
    }, 60);
  }

  void Shot(const std::string& state) {
    std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots/levels";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(backend->SaveScreenshot(dir + "/" + name_ + "_" + state + ".png"));
  }
  void Look(const std::string& state) {
    Shot(state);
    // The combo word's picture has blank margins that reach under the ones digit.
    for (const std::string& fault : LayoutFaults({{"Digit0", "Word"}, {"Glow0", "Word"}})) {
      ADD_FAILURE() << name_ << " " << state << ": " << fault;
    }
  }

  // The moment the player can go on: the next-round button takes taps, so
  // whatever leaves to make room for it has gone.
  void Settle() { WaitForNextRoundButton(); }

  void PlayEveryScreen(bool japanese) {
    Open(japanese);
    Frames(20);
    Look("start");
    TapNamed("StartButton");
    StepUntil([] { return GameObject::Find("CountDown") != nullptr && GameObject::FindWithTag("GameController"); }, 5);
    Frames(60);
    Look("countdown");
    StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
    Frames(gm->gameMode == GameMode::MovementFlash || gm->gameMode == GameMode::Flash ? 10 : 30);
    Look("question");
    ToAnswer();
    Enter(gm->Num[0]);
    Frames(6);
    Shot("press");  // the burst spills over its slot or cell for a moment, by design
    Frames(14);
    Look("answer");
    {
      // The widest round figure keeps the bar's inner margin, clear of its rounded end.
      ScreenRect bar = RectOf(*gm->i_Ui);
      gm->i_Ui->GetComponent<informationUI>()->round->SetText("10/10");
      EXPECT_GE(DrawnRect("InformationBar/Round").left, bar.left + 40) << name_;
    }
    Key(SDLK_ESCAPE);
    Look("pause");
    Key(SDLK_ESCAPE);
    for (size_t i = 1; i < gm->Num.size(); ++i) Enter(gm->Num[i]);
    Confirm();
    Settle();
    Look("right");
    NextRound();
    ToAnswer();
    EnterQuestion();
    Confirm();
    Settle();
    Look("combo");
    NextRound();
    ToAnswer();
    StepUntil([this] { return !gm->AnswerCountDownOK; }, 700);
    Settle();
    EXPECT_NE(GameObject::Find("TimeUp"), nullptr) << "no word of the time-out";
    Look("timeout");
    NextRound();
    StepUntil([] { return GameObject::Find("RetryButton") != nullptr; }, 600);
    Frames(60);
    Look("result");
    // Beside the total: this level's points (10 a right round, no bonus below rank B).
    EXPECT_EQ(TextOf("LevelPoints"), "+20P");
    // The player level reads as one line.
    Text* playerLevel = GameObject::Find("PlayerLevel")->GetComponent<Text>();
    EXPECT_EQ(playerLevel->Layout().lines.size(), 1u) << playerLevel->text();
  }

  std::shared_ptr<BannerView> banner_;
  std::string name_;
};

TEST_P(LevelScreens, EveryKeyTakesItsTapWithTheBannerUp) {
  Open();
  StartPlay();
  ToAnswer();
  std::vector<GameObject*> keys;
  GameObject* ok = nullptr;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Buttons")) {
    if (o->name() == "KeyOK") {
      ok = o;
    } else {
      keys.push_back(o);
    }
  }
  ASSERT_NE(ok, nullptr);
  keys.push_back(ok);  // last: it ends the round
  for (GameObject* key : keys) {
    int presses = 0;
    key->GetComponent<Button>()->onClick.push_back([&presses] { ++presses; });
    Tap(key);
    EXPECT_EQ(presses, 1) << key->name() << " did not take its tap";
    key->GetComponent<Button>()->onClick.pop_back();
  }
  EXPECT_FALSE(gm->AnswerCountDownOK) << "OK ended the answer";
  // The press effects that OK removes are not animated on their way out.
  for (const auto& line : logLines) {
    EXPECT_NE(line.type, LogType::Warning) << line.message;
    EXPECT_NE(line.type, LogType::Error) << line.message;
  }
}

TEST_P(LevelScreens, NoScreenOverlapsInEnglish) { PlayEveryScreen(false); }
TEST_P(LevelScreens, NoScreenOverlapsInJapanese) { PlayEveryScreen(true); }

INSTANTIATE_TEST_SUITE_P(Table, LevelScreens, ::testing::ValuesIn(EveryLayout()),
                         [](const ::testing::TestParamInfo<LevelConfig>& info) { return NameOf(info.param); });

}  // namespace
}  // namespace tv::test
