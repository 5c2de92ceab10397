// The accessibility page and the keyboard on the title: each switch takes
// effect at once and is stored beside the older settings, damaged stored
// values read as the defaults, chosen keys work (and the usual ones then do
// not), and Tab reaches every control of each page, never one under a dialog.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "base/AccessSettings.h"
#include "menus/AccessScreen.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "support/PixelTools.h"
#include "support/ScreenCheck.h"
#include "support/TitleFixture.h"

namespace tv::test {
namespace {

class AccessPage : public TitleFixture {
 protected:
  void TearDown() override {
    Device::SetSystemLanguage(std::nullopt);
    TitleFixture::TearDown();
  }
  void Key(SDL_Keycode key, int frames = 2) {
    Input::QueueKeyDown(key);
    Input::QueueKeyUp(key);
    Frames(frames);
  }
  void OpenPage() {
    OpenTitle();
    Tap("MainUI/SettingsButton");
    Tap("GameSetting/AccessButton");
    ASSERT_TRUE(Shown("Accessibility"));
  }
  std::string Label(const std::string& path) { return At(path)->GetComponent<Text>()->text(); }
  static nlohmann::json StoredFile() {
    std::ifstream in(PlayerPrefs::FilePath());
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(AccessPage, EachSwitchTakesEffectAtOnceAndIsStoredBesideTheOldKeys) {
  PlayerPrefs::SetInt("RateUsTimes", 3);
  PlayerPrefs::Save();
  OpenPage();
  struct Case {
    const char* row;
    const char* key;
    std::function<bool()> inEffect;
  } cases[] = {
      {"ColourBlind", access::kColourBlind, [] { return access::Current().colourBlind; }},
      {"Patterns", access::kPatterns, [] { return access::Current().patterns; }},
      {"LargeText", access::kLargeText, [] { return Text::look().smallScale > 1; }},
      {"HighContrast", access::kHighContrast, [] { return Text::look().strongContrast; }},
      {"ReducedMotion", access::kReducedMotion, [] { return Animator::reducedMotion(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string button = std::string("Accessibility/SwitchCard/") + c.row + "Switch";
    EXPECT_EQ(Label(button + "/Label"), "OFF");
    EXPECT_FALSE(c.inEffect());
    Tap(button);
    EXPECT_EQ(Label(button + "/Label"), "ON");
    EXPECT_TRUE(c.inEffect());
    nlohmann::json stored = StoredFile();
    EXPECT_EQ(stored.value(c.key, -1), 1);
    EXPECT_EQ(stored.value("RateUsTimes", -1), 3);  // the older keys stay
  }
  // A new start of the game reads them back.
  const AccessOptions chosen = access::Current();
  PlayerPrefs::Reload();
  EXPECT_EQ(access::Load(), chosen);
  Tap("Accessibility/SwitchCard/LargeTextSwitch");
  EXPECT_EQ(Text::look().smallScale, 1);
  EXPECT_EQ(StoredFile().value(access::kLargeText, -1), 0);
}

TEST_F(AccessPage, DamagedOrUnknownStoredValuesReadAsTheDefaults) {
  const AccessOptions usual;
  AccessOptions chosen;
  chosen.patterns = true;
  chosen.keys[static_cast<size_t>(KeyAction::Back)] = SDLK_b;
  struct Case {
    const char* file;
    AccessOptions expected;
  } cases[] = {
      {R"({"ColourBlind": 2, "LargeText": -1, "ReducedMotion": 7})", usual},
      {R"({"KeyConfirm": 48})", usual},                    // the digit 0: a level's key
      {R"({"KeyConfirm": 1073741823, "KeyNext": 9})", usual},  // no key; Tab
      {R"({"KeyConfirm": 107, "KeyDelete": 107})", usual},     // one key for two actions
      {R"({"ColourBlind": "yes"})", usual},                 // not a whole number: the file is damaged
      {"not json at all", usual},
      {R"({"Patterns": 1, "KeyBack": 98, "Unknown": 5})", chosen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(PlayerPrefs::FilePath()) << c.file;
    PlayerPrefs::Reload();
    EXPECT_EQ(access::Load(), c.expected);
  }
}

TEST_F(AccessPage, ChosenKeysTakeTheActionAndTheUsualKeyNoLongerDoes) {
  OpenPage();
  EXPECT_EQ(Label("Accessibility/KeyCard/BindBack/Label"), "Escape");
  Tap("Accessibility/KeyCard/BindBack");
  EXPECT_EQ(Label("Accessibility/KeyCard/Status"), "Press a key for Back");
  Key(SDLK_b);
  EXPECT_EQ(Label("Accessibility/KeyCard/BindBack/Label"), "B");
  EXPECT_EQ(StoredFile().value("KeyBack", 0), SDLK_b);

  // A key kept for play is refused; Escape while choosing keeps the old key.
  Tap("Accessibility/KeyCard/BindConfirm");
  Key(SDLK_5);
  EXPECT_EQ(Label("Accessibility/KeyCard/Status"), "That key is kept for play.");
  Tap("Accessibility/KeyCard/BindConfirm");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Label("Accessibility/KeyCard/BindConfirm/Label"), "Enter");
  EXPECT_TRUE(Shown("Accessibility"));
  // A key another action has is swapped, so no key does two things.
  Tap("Accessibility/KeyCard/BindConfirm");
  Key(SDLK_SPACE);
  EXPECT_EQ(Label("Accessibility/KeyCard/BindConfirm/Label"), "Space");
  EXPECT_EQ(Label("Accessibility/KeyCard/BindNext/Label"), "Enter");

  Key(SDLK_ESCAPE, 30);
  EXPECT_TRUE(Shown("Accessibility"));
  Key(SDLK_b, 30);
  EXPECT_FALSE(Shown("Accessibility"));
  EXPECT_TRUE(Shown("GameSetting"));

  // The usual keys come back with one press.
  Tap("GameSetting/AccessButton");
  Tap("Accessibility/KeyCard/BindReset");
  EXPECT_EQ(access::Current().keys, AccessOptions::kDefaultKeys);
  Key(SDLK_ESCAPE, 30);
  EXPECT_FALSE(Shown("Accessibility"));
}

// A page a clip brings in is set up by its own Starts, a frame after the clip
// turns it on: with reduced motion it must not be seen in that frame, or the
// stage list shows every stage locked for a moment.
TEST_F(AccessPage, APageIsNeverSeenBeforeItIsSetUpWithOrWithoutMotion) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "usual motion");
    AccessOptions o;
    o.reducedMotion = reduced;
    ASSERT_TRUE(access::Store(o));
    OpenTitle();
    Tap("MainUI/StagesButton", 1);
    bool seen = false;
    for (int i = 0; i < 60; ++i, Frames(1)) {
      if (!Shown("StageSelect/Grid/Stage1")) continue;
      auto c = Canvas::GetWorldCorners(*At("StageSelect/Grid/Stage1"));
      if (c[0].x >= Canvas::kWidth / 2) continue;  // still beyond the right edge
      seen = true;
      EXPECT_FALSE(Shown("StageSelect/Grid/Stage1/lock")) << "frame " << i;
    }
    EXPECT_TRUE(seen);
  }
}

// What each page offers by Tab: the named controls are all reached, and none
// of the page below a dialog is.
TEST_F(AccessPage, TabReachesEveryControlOfEachPage) {
  OpenTitle([](SaveData& s) {
    s.playerLevel = 12;
    s.challengeOpen.assign(16, 0);
  });
  auto reached = [this] {
    std::set<std::string> names;
    Key(SDLK_TAB);
    for (int i = 0; i < 80; ++i) {
      Component* c = KeyboardFocus::focused();
      if (!c || !names.insert(c->gameObject()->name()).second) break;
      Key(SDLK_TAB, 1);
    }
    return names;
  };
  struct Case {
    std::vector<std::string> taps;
    std::set<std::string> expected;
  } cases[] = {
      {{}, {"StartButton", "StagesButton", "ChallengesButton", "PlayerButton", "SettingsButton", "RateButton",
            "TwitterButton", "MardleButton"}},
      {{"MainUI/StagesButton"}, {"Back", "Stage1", "Stage2", "Stage3"}},  // the open stages
      {{"MainUI/ChallengesButton", "Challenge/Grid/Challenge4/lock"}, {"Watch", "Back"}},
      {{"MainUI/PlayerButton"}, {"Back", "Edit", "HistoryButton"}},
      {{"MainUI/SettingsButton"}, {"Back", "MusicSwitch", "SoundSwitch", "LanguageSwitch", "Apply", "BackupsButton",
                                   "AccessButton"}},
      {{"MainUI/PlayerButton", "UserInfo/Card/HistoryButton"}, {"HistoryBack", "HistoryPrev", "HistoryNext"}},
      {{"MainUI/SettingsButton", "GameSetting/BackupsButton"}, {"BackupBack", "BackUpNow"}},
      {{"MainUI/SettingsButton", "GameSetting/AccessButton"},
       {"AccessBack", "ColourBlindSwitch", "PatternsSwitch", "LargeTextSwitch", "HighContrastSwitch",
        "ReducedMotionSwitch", "BindConfirm", "BindDelete", "BindNext", "BindBack", "BindReset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps.empty() ? "main" : c.taps.back());
    OpenTitle();
    for (const std::string& tap : c.taps) Tap(tap);
    std::set<std::string> names = reached();
    for (const std::string& want : c.expected) EXPECT_TRUE(names.count(want)) << want << " not reached";
    if (c.taps.size() == 2 && c.taps[1].find("lock") != std::string::npos) EXPECT_EQ(names, c.expected);  // the dialog alone
  }
}

// Enter presses the focused control, and a ring shows round it; the pointer
// puts the screen back as it was.
TEST_F(AccessPage, EnterPressesTheFocusedControlInsideItsRing) {
  OpenTitle();
  for (int i = 0; i < 20 && !(KeyboardFocus::focused() &&
                              KeyboardFocus::focused()->gameObject()->name() == "SettingsButton");
       ++i) {
    Key(SDLK_TAB);
  }
  ASSERT_NE(KeyboardFocus::focused(), nullptr);
  GameObject* settings = KeyboardFocus::focused()->gameObject();
  ASSERT_EQ(settings->name(), "SettingsButton");
  Frames(1);

  const std::string png = (testing::FreshDir("focus") / "ring.png").string();
  ASSERT_TRUE(backend->SaveScreenshot(png));
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  auto corners = Canvas::GetWorldCorners(*settings);
  // Just outside the button's top edge: the dark band, then the white one.
  const float midX = (corners[0].x + corners[2].x) / 2, top = corners[1].y;
  auto pixel = [&](float y) {
    Vector2 w = backend->CanvasToWindow({midX, y});
    return testing::PixelAt(shot, static_cast<int>(w.x), static_cast<int>(w.y));
  };
  SDL_Color dark = pixel(top + 8 + 5 + 5), light = pixel(top + 8 + 2.5f);
  EXPECT_LT(dark.r + dark.g + dark.b, 120);
  EXPECT_GT(light.r + light.g + light.b, 700);
  SDL_FreeSurface(shot);
  std::filesystem::create_directories(std::string(TOLVANE_BINARY_DIR) + "/shots/access");
  Shot("access/focus_ring_en");

  Key(SDLK_RETURN, 30);
  EXPECT_TRUE(Shown("GameSetting"));
  Tap("GameSetting/Back");
  EXPECT_EQ(KeyboardFocus::focused(), nullptr);
  EXPECT_FALSE(KeyboardFocus::active());
}

class AccessPageShots : public AccessPage, public ::testing::WithParamInterface<bool> {};

// The page in both languages, and the title with large text and high
// contrast on: nothing overlaps or leaves its card.
TEST_P(AccessPageShots, ThePageAndTheLargeTextTitleLayOutCleanly) {
  const bool japanese = GetParam();
  Device::SetSystemLanguage(japanese ? SystemLanguage::Japanese : SystemLanguage::English);
  const std::string suffix = japanese ? "_ja" : "_en";
  std::filesystem::create_directories(std::string(TOLVANE_BINARY_DIR) + "/shots/access");
  auto look = [&](const std::string& name) {
    Shot("access/" + name + suffix);
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << name << ": " << fault;
  };
  OpenTitle([japanese](SaveData& s) { s.language = japanese ? 1 : 0; });
  Tap("MainUI/SettingsButton");
  look("settings");
  Tap("GameSetting/AccessButton");
  look("page");
  Tap("Accessibility/KeyCard/BindConfirm");
  look("choosing");
  Key(SDLK_ESCAPE);
  Tap("Accessibility/SwitchCard/LargeTextSwitch");
  Tap("Accessibility/SwitchCard/HighContrastSwitch");
  look("page_large");
  OpenTitle();
  look("main_large");
  Tap("MainUI/PlayerButton");
  look("player_large");
}

INSTANTIATE_TEST_SUITE_P(Language, AccessPageShots, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
