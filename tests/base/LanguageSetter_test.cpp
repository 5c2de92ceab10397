// Fixed texts and the two languages: LanguageSetter follows the game's
// setting, TextLocalizer the device's system language, and the localizer's
// texts are worded at once.
#include "base/LanguageSetter.h"

#include "base/Localizer.h"
#include "base/Setting.h"
#include "base/TextLocalizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/device/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

class LanguageTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* o = GameObject::Create("Setting");
    o->SetTag("Setting");
    setting = o->AddComponent<Setting>();
  }
  void TearDown() override {
    Device::SetSystemLanguage(std::nullopt);
    EngineFixture::TearDown();
  }
  Text* Fixed(const std::string& english, float size) {
    GameObject* o = GameObject::Create("Label");
    Text* t = o->AddComponent<Text>();
    t->SetText(english);
    t->SetFontSize(size);
    return t;
  }
  Setting* setting = nullptr;
};

TEST_F(LanguageTest, LanguageSetterSwapsTextFontAndSizeOnlyInJapanese) {
  struct Case {
    int language;
    int textSize;
    const char* text;
    float size;
    bool japaneseFont;
  } cases[] = {{1, 0, "はじめる", 44, true}, {1, 30, "はじめる", 30, true}, {0, 30, "Start", 44, false},
               {2, 30, "Start", 44, false}};
  for (const Case& c : cases) {
    setting->language = c.language;
    Text* t = Fixed("Start", 44);
    auto* setter = t->gameObject()->AddComponent<LanguageSetter>();
    setter->Japanese = "はじめる";
    setter->TextSize = c.textSize;
    Frames(1);
    EXPECT_EQ(t->text(), c.text) << c.language << "/" << c.textSize;
    EXPECT_EQ(t->fontSize(), c.size) << c.language << "/" << c.textSize;
    EXPECT_EQ(t->font() == Font::Load("Fonts/hgp"), c.japaneseFont) << c.language;
  }
}

TEST_F(LanguageTest, TextLocalizerFollowsTheDeviceNotTheGame) {
  setting->language = 1;
  Device::SetSystemLanguage(SystemLanguage::English);
  Text* english = Fixed("News", 44);
  english->gameObject()->AddComponent<TextLocalizer>()->JapaneseText = "ニュース";
  EXPECT_EQ(english->text(), "News");

  setting->language = 0;
  Device::SetSystemLanguage(SystemLanguage::Japanese);
  GameObject* o = GameObject::Create("Localized");
  o->SetActive(false);  // the creation hook runs once the fields are set
  Text* japanese = o->AddComponent<Text>();
  japanese->SetText("News");
  o->AddComponent<TextLocalizer>()->JapaneseText = "ニュース";
  o->SetActive(true);
  EXPECT_EQ(japanese->text(), "ニュース");
  EXPECT_EQ(japanese->font(), Font::Load("Fonts/hgp"));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Texts made through the localizer are in the game's language from the frame
// that makes them: in a template made mid-frame and on an object already live.
TEST_F(LanguageTest, TextsMadeThroughTheLocalizerAreWordedAtOnce) {
  const Template panel("Panel", [](GameObject& root) {
    Text* t = root.AddComponent<Text>();
    t->SetText("Resume");
    Ja(t, "つづける", 30);
  });
  for (int language : {1, 0}) {
    setting->language = language;
    Text* made = GameObject::Instantiate(panel)->GetComponent<Text>();
    EXPECT_EQ(made->text(), language == 1 ? "つづける" : "Resume");
    EXPECT_EQ(made->fontSize(), language == 1 ? 30 : 44);
    Text* live = Fixed("Resume", 44);
    Ja(live, "つづける");
    EXPECT_EQ(live->text(), language == 1 ? "つづける" : "Resume");
    EXPECT_EQ(Wording("Next", "つぎへ"), language == 1 ? "つぎへ" : "Next");
  }
}

}  // namespace
}  // namespace tv
