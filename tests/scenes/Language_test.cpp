// Every screen walked in each language as a player walks it, every frame
// watched: in Japanese no visible text or word picture is English only, in
// English no text is Japanese. The Opening's states are also checked for
// overlaps and stray elements. Screenshots of each state go to build/shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/ConfigKeys.h"
#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "platform/ads/HouseAdView.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/BundleCache.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLanguage.h"
#include "playerdata/SaveManager.h"
#include "play/LevelTable.h"
#include "scenes/Scenes.h"
#include "support/LanguageWatch.h"
#include "support/OfflineOpening.h"
#include "support/PlayFixture.h"
#include "support/ResultFixture.h"
#include "support/ScreenCheck.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

struct Language {
  bool japanese;
  const char* prefix;  // of the screenshots
};
const Language kLanguages[] = {{true, "ja_"}, {false, "en_"}};

void PrintTo(const Language& language, std::ostream* out) { *out << (language.japanese ? "Japanese" : "English"); }

void Shoot(Backend& backend, const std::string& name) {
  const std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  EXPECT_TRUE(backend.SaveScreenshot(dir + "/" + name + ".png")) << name;
}

void ExpectClean(const test::LanguageWatch& watch, const Language& language) {
  EXPECT_GT(watch.frames(), 0);
  for (const std::string& offence : watch.found()) {
    ADD_FAILURE() << (language.japanese ? "On a Japanese screen: " : "On an English screen: ") << offence;
  }
}

TEST(LanguageCheck, EnglishOnlyTellsWordsFromNamesFiguresAndJapanese) {
  const struct {
    const char* text;
    bool english;
  } cases[] = {{"Retry", true},       {"RANK S BONUS", true}, {"Tolvane", false},  {"1/10", false},
               {"12,480 P", false},  {"", false},            {"ランクSボーナス", false}, {"レベル 5", false},
               {"Level 5", true},    {"X", false},           {"Tolvaneへようこそ", false}};
  for (const auto& c : cases) EXPECT_EQ(test::EnglishOnly(c.text), c.english) << c.text;
}

// ---- Opening: loading, the ask dialog and the error panel ----

class OpeningLanguage : public test::OfflineOpening, public ::testing::WithParamInterface<Language> {
 protected:
  void TearDown() override {
    OfflineOpening::TearDown();
    UiLanguage::SetJapanese(false);
  }
};

TEST_P(OpeningLanguage, LoadingAskAndErrorPanelSpeakTheLanguage) {
  const Language& language = GetParam();
  {
    // A first start: the new record takes the device's language.
    Device::SetSystemLanguage(language.japanese ? SystemLanguage::Japanese : SystemLanguage::English);
    test::LanguageWatch watch(*engine, language.japanese);
    watch.Ignore("ErrorText");  // the technical reason, in the library's words
    auto look = [&](const std::string& state) {
      Shoot(*backend, std::string(language.prefix) + "opening_" + state);
      for (const std::string& fault : test::LayoutFaults()) ADD_FAILURE() << state << ": " << fault;
    };
    LoadScene("Opening");
    // The loading screen as the download starts (as a slow one shows it): a
    // failure of every fetch can reach the panel as soon as the next frame.
    auto* m = GameObject::FindWithTag("AssetBundle")->GetComponent<AssetBundleManager>();
    m->BuildScreen();
    EXPECT_TRUE(m->LoadingAnime->activeInHierarchy()) << "not loading";
    look("loading");
    FramesUntil([m] { return m->ErrorSet->activeSelf(); });
    ASSERT_TRUE(m->ErrorSet->activeSelf());
    Frames(2);
    look("error");
    // The ask dialog of a build that asks before it downloads, once every
    // fetch has ended (each failure shows the panel again).
    FramesUntil([this] { return Logged("All Done!!"); });
    m->ErrorSet->SetActive(false);
    m->AskAnime->SetActive(true);
    Frames(2);
    look("ask");
    ExpectClean(watch, language);
  }
}

// ---- Title: every page, overlay and dialog ----

class TitleLanguage : public test::TitleFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void TearDown() override {
    TitleFixture::TearDown();
    UiLanguage::SetJapanese(false);
  }
  void Shot(const std::string& name) { TitleFixture::Shot(prefix + name); }
  std::string prefix;
};

TEST_P(TitleLanguage, EveryPageOverlayAndDialogSpeaksTheLanguage) {
  const Language& language = GetParam();
  {
    prefix = language.prefix;
    Config::Set(AdKeys::kBannerUnit, "unit-banner");
    Config::Set(AdKeys::kRewardedUnit, "unit-rewarded");
    test::LanguageWatch watch(*engine, language.japanese);
    PlayerPrefs::SetInt("NewGame", 1);
    OpenTitle([&](SaveData& s) {
      s.language = language.japanese ? 1 : 0;
      s.playerLevel = 7;
      s.challengeOpen.assign(16, 0);
      s.challengeOpen[1] = 1;
      s.star[1] = 3;
    });
    Frames(40);  // the introduction, and the banner has loaded
    ASSERT_TRUE(Shown("NewIntro"));
    Shot("title_intro");
    Tap("NewIntro/Card/OK");
    Shot("title_greeting");
    Tap("NewIntro/Card/Greeting/Start");
    animator()->SetBool("login_bonus", true);
    Frames(30);
    Shot("title_bonus");
    Tap("LoginBonus/Card/Claim");
    Frames(30);
    Shot("title_main");

    Tap("MainUI/StagesButton");
    Shot("title_stages");
    Tap("StageSelect/Grid/Stage1");
    Shot("title_levels");
    Tap("StageSelect/LevelPanel/Card/Back");
    Tap("StageSelect/Back");
    Tap("MainUI/ChallengesButton");
    Shot("title_challenges");
    Tap("Challenge/Grid/Challenge4/lock");
    Shot("title_unlock");
    Tap("UnlockBlack/Card/Back");
    Tap("Challenge/Back");
    Tap("MainUI/PlayerButton");
    Shot("title_player");
    Tap("UserInfo/Card/Edit");
    Shot("title_profile");
    Tap("UserInfo/Editor/Card/Back");
    Tap("UserInfo/Back");
    Tap("MainUI/SettingsButton");
    Tap("GameSetting/Card/MusicSwitch");  // a pending switch shows its new state
    Shot("title_settings");
    Tap("GameSetting/Back");
    ASSERT_TRUE(Shown("MainUI"));

    // The rewarded advert that opens a challenge, counting down, then done.
    Tap("MainUI/ChallengesButton");
    Tap("Challenge/Grid/Challenge4/lock");
    Tap("UnlockBlack/Card/Watch", 10);
    SimulatedAds* ads = SimulatedAds::Running();
    ASSERT_TRUE(ads && ads->view() && ads->view()->fullScreen()->activeInHierarchy());
    Shot("title_reward");
    // The redraw after an unlock writes its fixed English forms.
    watch.Ignore("ChallengeText");
    watch.Ignore("Condition");
    Frames(320);
    Shot("title_reward_done");
    ExpectClean(watch, language);
  }
}

// The language switched on the settings page: the title comes back in it at
// once, and so does the banner that stays over every scene.
using TitleLanguageSwitch = TitleLanguage;

TEST_F(TitleLanguageSwitch, RewordsTheTitleAndTheBannerAtOnce) {
  Config::Set(AdKeys::kBannerUnit, "unit-banner");
  OpenTitle([](SaveData& s) { s.language = 1; });
  Frames(40);
  SimulatedAds* ads = SimulatedAds::Running();
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(ads->view(), nullptr);
  auto tagline = [ads] { return ads->view()->banner()->FindChild("Tagline")->GetComponent<Text>()->text(); };
  ASSERT_TRUE(ads->view()->banner()->activeInHierarchy());
  EXPECT_TRUE(test::HasJapanese(tagline()));

  Tap("MainUI/SettingsButton");
  Tap("GameSetting/Card/LanguageSwitch");
  {
    test::LanguageWatch english(*engine, false);
    Tap("GameSetting/Apply", 40);
    EXPECT_EQ(setting()->language, 0);
    EXPECT_EQ(tagline(), "Train your memory daily");
    ExpectClean(english, {false, "en_"});
  }
  Tap("MainUI/SettingsButton");
  Tap("GameSetting/Card/LanguageSwitch");
  test::LanguageWatch japanese(*engine, true);
  Tap("GameSetting/Apply", 40);
  EXPECT_EQ(setting()->language, 1);
  EXPECT_TRUE(test::HasJapanese(tagline()));
  ExpectClean(japanese, {true, "ja_"});
}

// ---- Levels: a level of each mode through question, answer, judgement,
// combo, time-out and the result panel, then the advert on leaving ----

struct LevelCase {
  Language language;
  int mode;
};

void PrintTo(const LevelCase& c, std::ostream* out) {
  PrintTo(c.language, out);
  *out << " mode " << c.mode;
}

class LevelLanguage : public test::PlayFixture, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    bundles->CacheShape0 = test::GeneratedBundle("shape0");
  }
  void TearDown() override {
    PlayFixture::TearDown();
    UiLanguage::SetJapanese(false);
  }

  // The first row of the level table in `mode`, shortened to four rounds.
  static LevelConfig FirstOfMode(int mode) {
    std::string error;
    std::optional<LevelTable> table = LevelTable::Load(LevelTable::DefaultPath(), error);
    EXPECT_TRUE(table) << error;
    for (const LevelConfig& row : table ? table->rows() : std::vector<LevelConfig>{}) {
      if (row.gameMode == mode && !row.challenge) {
        LevelConfig short_ = row;
        short_.MaxRound = 4;
        short_.gameLevel = 0;
        return short_;
      }
    }
    ADD_FAILURE() << "no level of mode " << mode;
    return test::Row(mode, 3, 10, 3);
  }

  void Shot(const std::string& name) { Shoot(*backend, name); }

  static std::string LabelOf(GameObject* button) {
    GameObject* label = button ? button->FindChild("Label") : nullptr;
    Text* t = label ? label->GetComponent<Text>() : nullptr;
    return t ? t->text() : std::string();
  }

  // A first start, whose new record takes the device's language, then the
  // level played as a player reaches it: with the record's keeper kept from
  // the scene before.
  void Arrive(int mode, const Language& language) {
    Device::SetSystemLanguage(language.japanese ? SystemLanguage::Japanese : SystemLanguage::English);
    MobileAds::Initialize("app");  // as the title does
    Config::Set(AdKeys::kInterstitialUnit, "unit-interstitial");
    Load(FirstOfMode(mode));
  }

  void Play(int mode, const Language& language) {
    const std::string shot = std::string(language.prefix) + "mode" + std::to_string(mode) + "_";
    Load(FirstOfMode(mode));
    Shot(shot + "start");
    TapNamed("StartButton");
    Frames(60);  // the black-out, then the countdown ticks
    Shot(shot + "countdown");
    StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
    Frames(5);
    Shot(shot + "question");
    ToAnswer();
    Shot(shot + "answer");
    // The pause dialog, opened and left by its own buttons.
    TapNamed("PauseButton");
    Frames(20);
    Shot(shot + "pause");
    GameObject* dialog = GameObject::Find("PauseDialog");
    ASSERT_NE(dialog, nullptr);
    const std::string pauseRetry = LabelOf(dialog->FindChild("Card")->FindChild("Retry"));
    Tap(dialog->FindChild("Card")->FindChild("Resume"));
    Frames(20);
    for (int round = 0; round < 2; ++round) {  // two right in a row: banners, then the combo
      EnterQuestion();
      Confirm();
      Frames(12);
      Shot(shot + "right" + std::to_string(round));
      NextRound();
      ToAnswer();
    }
    // A round confirmed with nothing entered is wrong.
    Confirm();
    WaitForNextRoundButton();
    Shot(shot + "wrong");
    NextRound();
    ToAnswer();
    // The last round runs out of time.
    StepUntil([this] { return !gm->AnswerCountDownOK; }, 700);
    WaitForNextRoundButton();
    Shot(shot + "timeout");
    NextRound();
    StepUntil([] { return GameObject::Find("RetryButton") != nullptr; }, 600);
    Frames(30);
    Shot(shot + "result");
    // One action, one word: the dialog's Retry reads as the panel's.
    EXPECT_EQ(pauseRetry, LabelOf(GameObject::Find("RetryButton")));
    EXPECT_FALSE(pauseRetry.empty());
    // Leaving shows the interstitial house advert.
    TapNamed("RetryButton");
    StepUntil([] {
      SimulatedAds* ads = SimulatedAds::Running();
      return ads && ads->view() && ads->view()->fullScreen()->activeInHierarchy();
    }, 120);
    Frames(2);
    Shot(shot + "advert");
  }
};

TEST_P(LevelLanguage, FromStartToTheAdvertSpeaksTheLanguage) {
  const LevelCase& c = GetParam();
  Arrive(c.mode, c.language);
  test::LanguageWatch watch(*engine, c.language.japanese);
  Play(c.mode, c.language);
  ExpectClean(watch, c.language);
}

// A rank-S result: its bonus caption, Next, Retry and the rate-us button.
class ResultLanguage : public test::ResultFixture, public ::testing::WithParamInterface<Language> {
 protected:
  void TearDown() override {
    ResultFixture::TearDown();
    UiLanguage::SetJapanese(false);
  }
};

TEST_P(ResultLanguage, RankSBonusAndEveryButtonSpeakTheLanguage) {
  const Language& language = GetParam();
  Device::SetSystemLanguage(language.japanese ? SystemLanguage::Japanese : SystemLanguage::English);
  Load(Level(5, 15));  // from the scene before, the record's keeper is kept
  PlayerPrefs::SetInt("RateUsTimes", 5);
  test::LanguageWatch watch(*engine, language.japanese);
  Finish(Level(5, 15), 15, 30);
  StepUntil([] { return GameObject::Find("ClassBonusS") != nullptr; }, 300);
  Frames(20);
  // The bonus figure and the buttons keep to the panel's card.
  Shoot(*backend, std::string(language.prefix) + "result_bonus");
  for (const std::string& fault : test::LayoutFaults()) ADD_FAILURE() << "bonus: " << fault;
  UntilButtons();
  Frames(30);
  ASSERT_NE(GameObject::Find("RateUsButton"), nullptr);
  ASSERT_NE(GameObject::Find("NextButton"), nullptr);
  Shoot(*backend, std::string(language.prefix) + "result_buttons");
  for (const std::string& fault : test::LayoutFaults()) ADD_FAILURE() << "buttons: " << fault;
  ExpectClean(watch, language);
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
  return info.param.japanese ? "Japanese" : "English";
}

INSTANTIATE_TEST_SUITE_P(Both, OpeningLanguage, ::testing::ValuesIn(kLanguages), LanguageName);
INSTANTIATE_TEST_SUITE_P(Both, TitleLanguage, ::testing::ValuesIn(kLanguages), LanguageName);
INSTANTIATE_TEST_SUITE_P(Both, ResultLanguage, ::testing::ValuesIn(kLanguages), LanguageName);

std::vector<LevelCase> EveryModeInBoth() {
  std::vector<LevelCase> cases;
  for (const Language& language : kLanguages) {
    for (int mode = 0; mode <= 5; ++mode) cases.push_back({language, mode});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, LevelLanguage, ::testing::ValuesIn(EveryModeInBoth()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.language.japanese ? "Japanese" : "English") + "Mode" +
                                  std::to_string(info.param.mode);
                         });

}  // namespace
}  // namespace tv
