// The title screen walked as a player walks it: taps on its buttons, the
// title animator's transitions to their end handlers, and the scene hand-over.
#include <SDL_keycode.h>

#include <filesystem>

#include "base/Setting.h"
#include "menus/TitleUIManger.h"
#include "menus/stageButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

using TitleScene = test::TitleFixture;

// Counts the children of the object tagged LevelContents, which are the entries of the open
// stage's level list. Destroyed entries leave at the end of a frame, so after closing the panel
// let one frame pass before expecting 0.
int LevelButtons() { return GameObject::FindWithTag("LevelContents")->childCount(); }

// The index is the place in the list from 0, not the level number: with stage 2 open, index 0 is
// level 6. Nothing here checks for null or range, so assert the count with LevelButtons() first.
stageButton* LevelEntry(int index) {
  return GameObject::FindWithTag("LevelContents")->GetChild(index)->GetComponent<stageButton>();
}

// Walks forward through both menus, and checks after each tap that the animator has settled before
// the next tap relies on it.
TEST_F(TitleScene, MainToStagesToLevelsPlaysTheChosenLevel) {
  OpenTitle([](SaveData& s) { s.playerLevel = 5; });
  EXPECT_EQ(SceneName(), "Title");
  Tap("MainUI/StagesButton");
  EXPECT_FALSE(Shown("MainUI"));
  EXPECT_TRUE(Shown("StageSelect"));
  EXPECT_FALSE(animator()->enabled());  // a forward transition ends with the animator off

  Tap("StageSelect/Grid/Stage1");
  EXPECT_TRUE(Shown("StageSelect/LevelPanel"));
  // An assertion rather than an expectation, because the loop below and the tap on entry 2 index
  // into the list and would go past its end if entries were missing.
  ASSERT_EQ(LevelButtons(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LevelEntry(i)->buttonLevel, i + 1);
  EXPECT_FALSE(animator()->GetBool("stage_to_level"));

  // One frame instead of the usual wait, so that selectedLevel is read while the title is still
  // the scene. The 40 frames that follow give the hand-over time to finish. Index 2 is the third
  // entry, hence level 3.
  Tap("StageSelect/LevelContents/" + LevelEntry(2)->gameObject()->name(), 1);
  EXPECT_EQ(ui()->selectedLevel, 3);
  Frames(40);
  EXPECT_EQ(SceneName(), "Level3");
}

TEST_F(TitleScene, BackPathsReturnToTheMainMenuAndEmptyTheLevelList) {
  // Level 7 lies within stage 2 (levels 6 to 10), so the test can open Stage2 as well as Stage1.
  // With a player level of 3 that stage would be locked and its tap would do nothing.
  OpenTitle([](SaveData& s) { s.playerLevel = 7; });
  Tap("MainUI/StagesButton");
  Tap("StageSelect/Grid/Stage1");
  Tap("StageSelect/LevelPanel/Card/Back");
  EXPECT_FALSE(Shown("StageSelect/LevelPanel"));
  Frames(1);  // destroyed at the end of the frame
  EXPECT_EQ(LevelButtons(), 0);
  // Another stage starts from an empty list.
  Tap("StageSelect/Grid/Stage2");
  // Five and not ten: entries left over from stage 1 would add to the count, and the first entry
  // would still be level 1 instead of 6.
  ASSERT_EQ(LevelButtons(), 5);
  EXPECT_EQ(LevelEntry(0)->buttonLevel, 6);
  Tap("StageSelect/LevelPanel/Card/Back");
  Tap("StageSelect/Back");
  EXPECT_TRUE(Shown("MainUI"));
  EXPECT_FALSE(Shown("StageSelect"));
  // Both the flag that led to the page and the one that led back must be down again. One left set
  // could start a transition the player did not ask for on the next visit.
  EXPECT_FALSE(animator()->GetBool("stage_select"));
  EXPECT_FALSE(animator()->GetBool("stage_to_main"));

  // Every other page goes there and back too, with its flags cleared.
  struct Trip {
    const char* button;
    const char* page;
    const char* back;
    // The animator bool that opens the page, expected to be false once the player is back on the
    // main menu.
    const char* flag;
  };
  const Trip trips[] = {{"MainUI/ChallengesButton", "Challenge", "Challenge/Back", "main_to_challenge"},
                        {"MainUI/PlayerButton", "UserInfo", "UserInfo/Back", "main_to_user"},
                        {"MainUI/SettingsButton", "GameSetting", "GameSetting/Back", "main_to_setting"},
                        {"MainUI/StagesButton", "StageSelect", "StageSelect/Back", "stage_select"}};
  // Each trip starts and ends on the main menu, so the order of the rows is free. The last row
  // visits the stages a second time, after the other pages have used the same animator.
  for (const Trip& t : trips) {
    Tap(t.button);
    EXPECT_TRUE(Shown(t.page)) << t.page;
    EXPECT_FALSE(Shown("MainUI")) << t.page;
    Tap(t.back);
    EXPECT_TRUE(Shown("MainUI")) << t.page;
    EXPECT_FALSE(Shown(t.page)) << t.page;
    EXPECT_FALSE(animator()->GetBool(t.flag)) << t.page;
  }
}

TEST_F(TitleScene, ProfileEditorOpensAndClosesInsideThePlayerPage) {
  OpenTitle();
  Tap("MainUI/PlayerButton");
  Tap("UserInfo/Card/Edit");
  EXPECT_TRUE(Shown("UserInfo/Editor"));
  Tap("UserInfo/Editor/Card/Done");
  EXPECT_FALSE(Shown("UserInfo/Editor"));
  // The editor has a flag for each direction, and both have to be cleared before the page's own
  // Back button is tried.
  EXPECT_FALSE(animator()->GetBool("user_to_edit"));
  EXPECT_FALSE(animator()->GetBool("edit_to_user"));
  Tap("UserInfo/Back");
  EXPECT_TRUE(Shown("MainUI"));
}

TEST_F(TitleScene, ALockedStageIsOffAndAnOpenStageLocksItsLaterLevels) {
  // Player level 3 opens levels 1 to 3. Stage 1 therefore opens with its levels 4 and 5 covered,
  // while stage 2, which begins at level 6, stays locked as a whole.
  OpenTitle([](SaveData& s) { s.playerLevel = 3; });
  Tap("MainUI/StagesButton");
  EXPECT_FALSE(Shown("StageSelect/Grid/Stage1/lock"));
  EXPECT_TRUE(Shown("StageSelect/Grid/Stage2/lock"));
  EXPECT_FALSE(At("StageSelect/Grid/Stage2")->GetComponent<Button>()->interactable());
  Tap("StageSelect/Grid/Stage2");
  EXPECT_EQ(LevelButtons(), 0);
  EXPECT_FALSE(Shown("StageSelect/LevelPanel"));

  Tap("StageSelect/Grid/Stage1");
  ASSERT_EQ(LevelButtons(), 5);
  for (int i = 0; i < 5; ++i) {
    stageButton* entry = LevelEntry(i);
    // The index runs from 0, so i < 3 means levels 1 to 3: index 2 is level 3 and open, index 3 is
    // level 4 and closed.
    bool open = i < 3;
    EXPECT_EQ(entry->cover->activeSelf(), !open) << i;
    EXPECT_EQ(entry->button->interactable(), open) << i;
  }
  // A tap on a closed level plays nothing.
  Tap("StageSelect/LevelContents/" + LevelEntry(3)->gameObject()->name());
  EXPECT_EQ(SceneName(), "Title");
}

TEST_F(TitleScene, StarFiguresOnTheMenuStagesAndLevelList) {
  OpenTitle([](SaveData& s) {
    s.playerLevel = 6;
    s.point = 12480;
    // Entries are indexed by level number, so 101 of them cover levels 1 to 100 and entry 0 stands
    // for no level. The stars set below add up to 3 + 2 + 1 + 2 = 8, out of 100 * 3 = 300.
    s.star.assign(101, 0);
    s.star[1] = 3;
    s.star[2] = 2;
    s.star[4] = 1;
    s.star[6] = 2;
    // Indexed by challenge number in the same way: 15 challenges with three stars each make the 45
    // in the figure.
    s.challengeStar.assign(16, 0);
    s.challengeStar[3] = 3;
  });
  EXPECT_EQ(ui()->pointText->text(), "12480");
  EXPECT_EQ(ui()->starCount->text(), "8/300");
  EXPECT_EQ(ui()->ChallengeStarCount->text(), "3/45");
  Tap("MainUI/StagesButton");
  EXPECT_EQ(At("StageSelect/Grid/Stage1/StageTitle")->GetComponent<Text>()->text(), "LEVEL 1-5");
  // Stage 1 counts levels 1 to 5: 3 + 2 + 0 + 1 + 0 = 6 of 15. The two stars of level 6 belong to
  // stage 2 and must not show here.
  EXPECT_EQ(At("StageSelect/Grid/Stage1/Stars")->GetComponent<Text>()->text(), "6/15");
  Tap("StageSelect/Grid/Stage1");
  EXPECT_EQ(At("StageSelect/LevelPanel/Card/LevelStars")->GetComponent<Text>()->text(), "6/15");
  // Level 2 has two stars: the first two pictures are won, the third is not.
  stageButton* two = LevelEntry(1);
  ASSERT_EQ(two->star.size(), 3u);
  EXPECT_EQ(two->star[0]->sprite(), two->_star);
  EXPECT_EQ(two->star[1]->sprite(), two->_star);
  EXPECT_NE(two->star[2]->sprite(), two->_star);
  // Thumbnails by name: level 1 shows stage_samnail_0.
  ASSERT_NE(LevelEntry(0)->SamnailImage->sprite(), nullptr);
  EXPECT_EQ(LevelEntry(0)->SamnailImage->sprite()->name(), "stage_samnail_0");
  EXPECT_TRUE(Logged("button set!1"));
}

TEST_F(TitleScene, StartButtonPlaysTheHighestOpenLevelAndEnterPressesIt) {
  OpenTitle();  // a fresh record: level 1
  EXPECT_EQ(ui()->gameLevel, 1);
  Tap("MainUI/StartButton");
  EXPECT_EQ(SceneName(), "Level1");

  // Clearing level 100 moves the player level to 101, which has no scene, so the start button has
  // to stop at 100.
  OpenTitle([](SaveData& s) { s.playerLevel = 101; });  // every level cleared
  EXPECT_EQ(ui()->gameLevel, 100);
  EXPECT_EQ(ui()->startLevelText->text(), "Level 100");
  Input::QueueKeyDown(SDLK_RETURN);
  Frames(40);
  EXPECT_EQ(SceneName(), "Level100");
}

TEST_F(TitleScene, EscapeGoesBackOnePageAndEnterWaitsForTheMainMenu) {
  OpenTitle([](SaveData& s) { s.playerLevel = 5; });
  Tap("MainUI/StagesButton");
  Tap("StageSelect/Grid/Stage1");
  Input::QueueKeyDown(SDLK_RETURN);  // not on the main menu: nothing
  Frames(40);
  EXPECT_EQ(SceneName(), "Title");
  // Each Escape undoes one step: the first closes the level panel and leaves the stages up, the
  // second returns to the main menu. The 40 frames between them let the first transition end
  // before the next key arrives.
  Input::QueueKeyDown(SDLK_ESCAPE);
  Frames(40);
  EXPECT_FALSE(Shown("StageSelect/LevelPanel"));
  EXPECT_TRUE(Shown("StageSelect"));
  Input::QueueKeyDown(SDLK_ESCAPE);
  Frames(40);
  EXPECT_TRUE(Shown("MainUI"));
  EXPECT_FALSE(Shown("StageSelect"));
}

TEST_F(TitleScene, NewGameShowsTheIntroductionOnce) {
  // Set before the title opens, since the title reads it on the way in.
  PlayerPrefs::SetInt("NewGame", 1);
  OpenTitle();
  Frames(30);
  EXPECT_TRUE(animator()->GetBool("NewPlayer"));
  EXPECT_TRUE(Shown("NewIntro"));
  // The fallback of -1 tells a stored 0 from a missing key, so this proves the flag was written
  // back and not just absent. The second OpenTitle below depends on that stored 0 to skip the
  // introduction.
  EXPECT_EQ(PlayerPrefs::GetInt("NewGame", -1), 0);
  Tap("NewIntro/Card/OK");
  EXPECT_TRUE(Shown("NewIntro/Card/Greeting"));
  Tap("NewIntro/Card/Greeting/Start");
  EXPECT_FALSE(Shown("NewIntro"));
  EXPECT_FALSE(animator()->GetBool("NewPlayer"));
  OpenTitle();
  Frames(30);
  EXPECT_FALSE(animator()->GetBool("NewPlayer"));
  EXPECT_FALSE(Shown("NewIntro"));
}

TEST_F(TitleScene, LoginBonusClaimClosesThePanel) {
  OpenTitle();
  // Raising the animator's flag by hand brings the panel up without depending on when the player
  // last logged in.
  animator()->SetBool("login_bonus", true);
  Frames(30);
  EXPECT_TRUE(Shown("LoginBonus"));
  Tap("LoginBonus/Card/Claim");
  EXPECT_FALSE(Shown("LoginBonus"));
  EXPECT_TRUE(animator()->GetBool("bonus_finish"));
  // The menu still answers afterwards.
  Tap("MainUI/StagesButton");
  EXPECT_TRUE(Shown("StageSelect"));
}

TEST_F(TitleScene, ChallengeListLocksUnlockDialogAndOpening) {
  OpenTitle([](SaveData& s) {
    s.playerLevel = 7;
    // Indexed by challenge number, so 16 entries serve challenges 1 to 15. Only challenge 1 starts
    // open, which leaves 4 closed for the unlock steps.
    s.challengeOpen.assign(16, 0);
    s.challengeOpen[1] = 1;
  });
  Tap("MainUI/ChallengesButton");
  ASSERT_TRUE(Shown("Challenge"));
  auto entry = [this](int n) { return At("Challenge/Grid/Challenge" + std::to_string(n))->GetComponent<stageButton>(); };
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("ChallengeButton").size(), 15u);
  EXPECT_EQ(entry(1)->challengeText->text(), "Challenge 1");
  EXPECT_FALSE(entry(1)->cover->activeSelf());
  EXPECT_EQ(entry(1)->SamnailImage->sprite()->name(), "challengeButtonSet_0");
  // This pointer is used again after the unlock, so the redraw has to update the existing entries
  // in place. Rebuilding the list would leave it pointing at a destroyed entry.
  stageButton* four = entry(4);
  EXPECT_TRUE(four->cover->activeSelf());
  EXPECT_FALSE(four->button->interactable());
  EXPECT_EQ(four->conditonText->text(),
            "Unlock \n Level " + std::to_string(setting()->OPConditiion[4]));

  // The cover of a closed challenge selects it and opens the unlock dialog.
  Tap("Challenge/Grid/Challenge4/lock");
  EXPECT_EQ(ui()->selectedLevel, 4);
  EXPECT_TRUE(Shown("UnlockBlack"));
  Tap("UnlockBlack/Card/Back");
  EXPECT_FALSE(Shown("UnlockBlack"));
  // Both flags must be down here, because the next step opens the same dialog again from the
  // start.
  EXPECT_FALSE(ui()->UnlockBlackAnime->GetBool("Appear"));
  EXPECT_FALSE(ui()->UnlockBlackAnime->GetBool("Back"));

  Tap("Challenge/Grid/Challenge4/lock");
  Tap("UnlockBlack/Card/Watch");
  EXPECT_TRUE(Logged("unlock stage is 4"));
  EXPECT_FALSE(Shown("UnlockBlack"));
  EXPECT_TRUE(four->cover->activeSelf());  // no advert, nothing opened

  // The advert's reward opens it; every entry is redrawn in the current language.
  setting()->language = 1;
  ui()->OpenChallengeStage(4);
  EXPECT_TRUE(Logged("4 is opened"));
  EXPECT_FALSE(four->cover->activeSelf());
  EXPECT_TRUE(four->button->interactable());
  // Challenges 2 and 5 were not the ones opened, so their new wording shows that the redraw
  // reaches the whole list and not just entry 4.
  EXPECT_EQ(entry(2)->challengeText->text(), "チャレンジ 2");
  EXPECT_EQ(entry(5)->conditonText->text(),
            "レベル" + std::to_string(setting()->OPConditiion[5]) + "で\n ロック解除");
  // Loading the record again first makes the check below read what was saved, not the value still
  // held in memory.
  record()->Load();
  EXPECT_EQ(ValueAt(record()->save.challengeOpen, 4), 1);
  ui()->OpenChallengeStage(99);  // from outside: ignored
  // 99 lies beyond the 16 entries. Ignoring it also means the list is not grown to fit.
  EXPECT_EQ(record()->save.challengeOpen.size(), 16u);

  Tap("Challenge/Grid/Challenge4");
  EXPECT_EQ(SceneName(), "Challenge4");
}

TEST_F(TitleScene, JapaneseLabels) {
  OpenTitle([](SaveData& s) {
    s.language = 1;
    s.challengeOpen.assign(16, 0);
  });
  Tap("MainUI/ChallengesButton");
  auto* three = At("Challenge/Grid/Challenge3")->GetComponent<stageButton>();
  EXPECT_EQ(three->challengeText->text(), "チャレンジ 3");
  EXPECT_EQ(three->conditonText->text(), "レベル" + std::to_string(setting()->OPConditiion[3]) + "で\n ロック解除");
  Tap("Challenge/Back");
  Tap("MainUI/StagesButton");
  EXPECT_EQ(At("StageSelect/Grid/Stage2/StageTitle")->GetComponent<Text>()->text(), "レベル6-10");
}

// One tap on an outside link: the button, the device it is tapped on, and the address expected in
// the log.
struct LinkCase {
  const char* button;
  RuntimePlatform platform;
  SystemLanguage language;
  const char* expected;
};

TEST_F(TitleScene, OutsidePagesOpenTheConfiguredAddresses) {
  const LinkCase cases[] = {
      {"MainUI/RateButton", RuntimePlatform::IPhonePlayer, SystemLanguage::English, "https://store.example/ios"},
      {"MainUI/RateButton", RuntimePlatform::Android, SystemLanguage::English, "https://store.example/android"},
      {"MainUI/RateButton", RuntimePlatform::Other, SystemLanguage::English, "https://store.example/android"},
      {"MainUI/TwitterButton", RuntimePlatform::Other, SystemLanguage::Japanese, "https://social.example/ja"},
      {"MainUI/TwitterButton", RuntimePlatform::Other, SystemLanguage::Other, "https://social.example/en"},
      {"MainUI/MardleButton", RuntimePlatform::IPhonePlayer, SystemLanguage::English, "https://store.example/mardle"},
  };
  // The title is opened once, and the platform and language change afterwards, so each address has
  // to be chosen at the moment of the tap and not when the scene is built.
  OpenTitle();
  for (const LinkCase& c : cases) {
    Device::SetPlatform(c.platform);
    Device::SetSystemLanguage(c.language);
    // Two rows in a row expect the same Android address. Without clearing, the line logged for the
    // first would satisfy the second even if its tap opened nothing.
    logLines.clear();
    Tap(c.button);
    EXPECT_TRUE(Logged(std::string("OpenURL ") + c.expected)) << c.button << " " << c.expected;
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Every page with the generated content, written to build/shots for a look.
TEST_F(TitleScene, EveryPageIsDrawn) {
  OpenTitle([](SaveData& s) {
    s.playerLevel = 12;
    // Gives the eleven levels below the player's a mix of one to three stars: level 1 gets 1 + 1 =
    // 2, level 2 gets 3, level 3 gets 1, and so on. The star list must already reach index 11, as
    // it is written without being resized.
    for (int i = 1; i < 12; ++i) s.star[static_cast<size_t>(i)] = 1 + i % 3;
  });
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
  for (const char* name : {"title_main", "title_stages", "title_levels", "title_challenges", "title_unlock"}) {
    EXPECT_TRUE(std::filesystem::exists(std::string(TOLVANE_BINARY_DIR) + "/shots/" + name + ".png")) << name;
  }
}

}  // namespace
}  // namespace tv
