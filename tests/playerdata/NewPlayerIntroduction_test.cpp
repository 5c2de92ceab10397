// The first-start introduction: the typed name is saved at once and the
// greeting reads it back in the game's language.
#include "playerdata/NewPlayerIntroduction.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Font.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

// Runs the title scene as a first start and follows the introduction from name entry to greeting.
// StartIntro sets the NewGame preference before it opens the title, and Name then fills the entry
// and taps OK. The tests compare the saved record, the greeting text and the animator flags.
class NewPlayerIntroductionTest : public test::TitleFixture {
 protected:
  // Looked up on every call, because each StartIntro opens the title again and an older pointer
  // would belong to the previous scene.
  NewPlayerIntroduction* Intro() { return At("NewIntro/Card")->GetComponent<NewPlayerIntroduction>(); }
  void StartIntro(int language) {
    PlayerPrefs::SetInt("NewGame", 1);
    OpenTitle([language](SaveData& s) { s.language = language; });
    Frames(30);
    ASSERT_TRUE(Shown("NewIntro"));
  }
  void Name(const std::string& name) {
    Intro()->inputField->SetText("");
    // An empty name skips typing altogether, so OK is tapped on an untouched, empty entry.
    if (!name.empty()) Type("NewIntro/Card/NameInput", name);
    Tap("NewIntro/Card/OK");
  }
};

TEST_F(NewPlayerIntroductionTest, GreetsInEnglishAndSavesTheName) {
  StartIntro(0);
  // The new record's name is the entry's placeholder, not its text.
  EXPECT_EQ(Intro()->inputField->text(), "");
  EXPECT_EQ(At("NewIntro/Card/NameInput/Placeholder")->GetComponent<Text>()->text(), "Player");
  Shot("introduction_en");
  Name("Ann");
  EXPECT_EQ(record()->save.playerName, "Ann");
  SaveManager* m = record();
  // Overwrites the name in memory first, so that "Ann" after Load can only have come from the
  // file.
  m->save.playerName = "changed";
  m->Load();  // what the file holds
  EXPECT_EQ(m->save.playerName, "Ann");
  EXPECT_EQ(Intro()->welcomeMessage->text(), "Welcome to Tolvane Ann!!");
  EXPECT_TRUE(animator()->GetBool("NewInputEnd"));
  EXPECT_TRUE(Shown("NewIntro/Card/Greeting"));
  Shot("introduction_greeting_en");
  Tap("NewIntro/Card/Greeting/Start");
  EXPECT_FALSE(Shown("NewIntro"));
  EXPECT_FALSE(animator()->GetBool("NewPlayer"));
  EXPECT_TRUE(Shown("MainUI"));
}

TEST_F(NewPlayerIntroductionTest, GreetsInJapaneseWithTheJapaneseFont) {
  StartIntro(1);
  EXPECT_EQ(At("NewIntro/Card/Title")->GetComponent<Text>()->text(), "ようこそ!");
  Shot("introduction_ja");
  Name("Ann");
  Text* greeting = Intro()->welcomeMessage;
  EXPECT_EQ(greeting->text(), "TolvaneへようこそAnnさん!!");
  EXPECT_EQ(greeting->font(), Font::Load("Fonts/hgp"));
  EXPECT_EQ(greeting->fontSize(), static_cast<float>(Intro()->TextSize));
  Shot("introduction_greeting_ja");
}

TEST_F(NewPlayerIntroductionTest, OddNamesAreStoredAndShownAsTyped) {
  // The empty name goes first, while the record still holds the default "Player" that it is
  // expected to keep.
  for (const std::string& name : {std::string(), std::string("<i>x</i>"), std::string("さくら")}) {
    StartIntro(0);
    Name(name);
    // Nothing typed over the placeholder keeps the new record's name.
    const std::string stored = name.empty() ? "Player" : name;
    EXPECT_EQ(record()->save.playerName, stored);
    EXPECT_EQ(Intro()->welcomeMessage->text(), "Welcome to Tolvane " + stored + "!!");
    // With rich text off, "<i>x</i>" appears with its tags instead of as an italic x.
    EXPECT_FALSE(Intro()->welcomeMessage->supportRichText());
  }
}

}  // namespace
}  // namespace tv
