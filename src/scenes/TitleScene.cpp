// The "Title" scene: every menu page (main menu, stage and level lists,
// challenge list, player info, settings, unlock dialog), the login bonus and
// new-player overlays, the title animator that moves between them, and a
// background the player has reached.
#include "ads/GoogleAds.h"
#include "ads/RewardAdd.h"
#include "base/ConfigKeys.h"
#include "scenes/TitleScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backup/BackupScreen.h"
#include "base/Localizer.h"
#include "content/AssetBundleManager.h"
#include "history/HistoryScreen.h"
#include "menus/AccessScreen.h"
#include "menus/ChosenPictureMark.h"

#include "backup/BackupScreen.h"
#include "base/Localizer.h"
#include "drill/PracticeScreen.h"
#include "history/HistoryScreen.h"
#include "menus/NamePlaceholder.h"
#include "menus/SettingSystem.h"
#include "menus/StageSetButton.h"
#include "menus/TitleKeyboard.h"
#include "menus/TitleStartAnime.h"
#include "menus/TitleUIManger.h"
#include "menus/UnlockAnime.h"
#include "menus/buttonPressedTitle.h"
#include "menus/stageButton.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/BackGround.h"
#include "playerdata/LoginBonus.h"
#include "playerdata/NewPlayerIntroduction.h"
#include "playerdata/ProfileEdit.h"
#include "playerdata/SaveData.h"
#include "playerdata/SaveNotice.h"
#include "playerdata/UserInfo.h"
#include "scenes/AccessPage.h"
#include "scenes/BackupPage.h"
#include "scenes/HistoryPage.h"

#include "scenes/PracticePage.h"
#include "scenes/Scenes.h"
#include "scenes/TitleLayout.h"
#include "widgets/Layout.h"

namespace tv {
namespace {

using namespace layout;

constexpr float kSlide = 1080;
constexpr int kBonusPoints = 100;
// Names fit the player info page at this length in either language.
constexpr int kNameLimit = SaveData::kNameLimit;
constexpr float kPageSeconds = 0.3f;
constexpr Color kDim{0.12f, 0.06f, 0.1f, 0.5f};
constexpr Color kLavender{0xA2 / 255.f, 0x9B / 255.f, 1.0f, 1};
constexpr Color kTangerine{1.0f, 0x9F / 255.f, 0x43 / 255.f, 1};
constexpr Color kCreamDeep{0xF3 / 255.f, 0xE3 / 255.f, 0xC6 / 255.f, 1};
constexpr Color kLockShade{0.2f, 0.14f, 0.2f, 0.88f};

// --- The title animator --------------------------------------------------

using Clip = std::shared_ptr<AnimationClip>;

Clip NewClip(const std::string& name, float length) { return std::make_shared<AnimationClip>(name, length); }

// Page `out` slides off towards `outTo`, page `in` slides in from `inFrom`.
void Slide(AnimationClip& c, const std::string& out, float outTo, const std::string& in, float inFrom) {
  float t = c.length();
  c.AddTrack(out, TrackProperty::LocalPosition).Key(0, Vector2{0, 0}, Ease::InOutQuad).Key(t, Vector2{outTo, 0});
  c.AddTrack(in, TrackProperty::Active).Key(0, 1.0f);
  c.AddTrack(in, TrackProperty::LocalPosition).Key(0, Vector2{inFrom, 0}, Ease::InOutQuad).Key(t, Vector2{0, 0});
}

Clip Forward(const std::string& name, const std::string& page, const std::string& endHandler) {
  Clip c = NewClip(name, kPageSeconds);
  Slide(*c, "MainUI", -kSlide, page, kSlide);
  c->AddEndEvent(endHandler);
  return c;
}

Clip Backward(const std::string& name, const std::string& page, const std::string& endHandler) {
  Clip c = NewClip(name, kPageSeconds);
  Slide(*c, page, kSlide, "MainUI", -kSlide);
  c->AddEndEvent(endHandler);
  return c;
}

Clip FadeOut(const std::string& name, const std::string& endHandler) {
  Clip c = std::make_shared<AnimationClip>(motions::FadeToBlack(name, "Fade"));
  c->AddEndEvent(endHandler);
  return c;
}

// A panel over a dim backdrop: the backdrop fades to `dim`, the card and its
// contents grow in with the house overshoot.
Clip PanelIn(const std::string& name, const std::string& root, std::initializer_list<std::string> cards,
             float dim = kDim.a) {
  Clip c = NewClip(name, motions::kAppearSeconds);
  c->AddTrack(root, TrackProperty::Active).Key(0, 1.0f);
  c->AddTrack(root, TrackProperty::Alpha).Key(0, 0.0f, Ease::OutQuad).Key(motions::kAppearSeconds, dim);
  for (const std::string& card : cards) {
    c->AddTrack(card, TrackProperty::LocalScale).Key(0, 0.6f, Ease::OutBack).Key(motions::kAppearSeconds, 1.0f);
  }
  return c;
}

Clip PanelOut(const std::string& name, const std::string& root, std::initializer_list<std::string> cards,
              bool hide, float dim = kDim.a) {
  Clip c = NewClip(name, motions::kLeaveSeconds);
  c->AddTrack(root, TrackProperty::Alpha).Key(0, dim, Ease::InQuad).Key(motions::kLeaveSeconds, 0.0f);
  for (const std::string& card : cards) {
    c->AddTrack(card, TrackProperty::LocalScale).Key(0, 1.0f, Ease::InQuad).Key(motions::kLeaveSeconds, 0.6f);
  }
  if (hide) c->AddTrack(root, TrackProperty::Active).Key(0, 1.0f).Key(motions::kLeaveSeconds, 0.0f);
  return c;
}

std::shared_ptr<const AnimatorController> TitleController() {
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>("title");
    for (const char* p : {"main_to_play", "stage_select", "stage_to_main", "stage_to_level", "level_to_stage",
                          "stage_to_play", "main_to_challenge", "challenge_to_main", "main_to_user", "user_to_main",
                          "user_to_edit", "edit_to_user", "main_to_setting", "setting_to_main", "login_bonus",
                          "bonus_finish", "NewPlayer", "NewInputEnd", "NewPlayerEnd"}) {
      c->AddBool(p);
    }
    c->AddState("main", nullptr);
    c->AddState("main_to_play", FadeOut("main_to_play", "finishMainToPlay"));
    c->AddState("main_to_stage", Forward("main_to_stage", "StageSelect", "finish_main_to_stage"));
    c->AddState("stage_to_main", Backward("stage_to_main", "StageSelect", "finish_stage_to_main"));
    {
      Clip in = PanelIn("stage_to_level", "StageSelect/LevelPanel", {"StageSelect/LevelPanel/Card", "StageSelect/LevelContents"});
      in->AddEndEvent("finish_stage_to_level");
      c->AddState("stage_to_level", in);
      Clip out = PanelOut("level_to_stage", "StageSelect/LevelPanel",
                          {"StageSelect/LevelPanel/Card", "StageSelect/LevelContents"}, true);
      out->AddEndEvent("finish_level_to_stage");
      c->AddState("level_to_stage", out);
    }
    c->AddState("stage_to_play", FadeOut("stage_to_play", "finish_stage_to_play"));
    c->AddState("main_to_challenge", Forward("main_to_challenge", "Challenge", "finish_main_to_challenge"));
    c->AddState("challenge_to_main", Backward("challenge_to_main", "Challenge", "finish_challenge_to_main"));
    c->AddState("challenge_to_play", FadeOut("challenge_to_play", "finish_challenge_to_play"));
    c->AddState("main_to_user", Forward("main_to_user", "UserInfo", "finish_to_user"));
    c->AddState("user_to_main", Backward("user_to_main", "UserInfo", "finish_user_to_main"));
    {
      Clip in = PanelIn("user_to_edit", "UserInfo/Editor", {"UserInfo/Editor/Card"});
      in->AddEvent(0, "ProfileUpdate");
      c->AddState("user_to_edit", in);
      Clip out = PanelOut("edit_to_user", "UserInfo/Editor", {"UserInfo/Editor/Card"}, true);
      out->AddEvent(0, "UserInfoUpdate");
      out->AddEndEvent("finish_edit_to_user");
      c->AddState("edit_to_user", out);
    }
    c->AddState("main_to_setting", Forward("main_to_setting", "GameSetting", "finish_main_to_setting"));
    c->AddState("setting_to_main", Backward("setting_to_main", "GameSetting", "finish_setting_to_main"));
    c->AddState("login_bonus", PanelIn("login_bonus", "LoginBonus", {"LoginBonus/Card"}));
    {
      Clip out = PanelOut("bonus_finish", "LoginBonus", {"LoginBonus/Card"}, true);
      out->AddEndEvent("finishBonus");
      c->AddState("bonus_finish", out);
    }
    c->AddState("new_player", PanelIn("new_player", "NewIntro", {"NewIntro/Card"}, 0.7f));
    {
      Clip greet = NewClip("new_input_end", motions::kAppearSeconds);
      // The greeting covers the whole card at once and only its contents pop
      // in, so no part of the name entry ever shows round it.
      greet->AddTrack("NewIntro/Card/Greeting", TrackProperty::Active).Key(0, 1.0f);
      for (const char* part : {"Star", "Message", "Start"}) {
        greet->AddTrack(std::string("NewIntro/Card/Greeting/") + part, TrackProperty::LocalScale)
            .Key(0, 0.6f, Ease::OutBack)
            .Key(motions::kAppearSeconds, 1.0f);
      }
      c->AddState("new_input_end", greet);
      // Hidden by DestroyNewIntro, which finds the overlay by its tag: the clip keeps it active.
      Clip out = PanelOut("new_player_end", "NewIntro", {"NewIntro/Card"}, false, 0.7f);
      out->AddEndEvent("DestroyNewIntro");
      out->AddEndEvent("finish_new_intro");
      c->AddState("new_player_end", out);
    }

    // Where each page rests between transitions (a forward transition ends
    // with the animator off, holding its last pose), and where it can go.
    c->AddTransition("main", "main_to_play").When("main_to_play");
    c->AddTransition("main", "main_to_stage").When("stage_select");
    c->AddTransition("main", "main_to_challenge").When("main_to_challenge");
    c->AddTransition("main", "main_to_user").When("main_to_user");
    c->AddTransition("main", "main_to_setting").When("main_to_setting");
    c->AddTransition("main", "new_player").When("NewPlayer").When("NewPlayerEnd", false);
    c->AddTransition("main", "login_bonus").When("login_bonus").When("bonus_finish", false);
    for (const char* rest : {"main_to_stage", "level_to_stage"}) {
      c->AddTransition(rest, "stage_to_main").When("stage_to_main");
      c->AddTransition(rest, "stage_to_level").When("stage_to_level");
    }
    c->AddTransition("stage_to_level", "level_to_stage").When("level_to_stage");
    c->AddTransition("stage_to_level", "stage_to_play").When("stage_to_play");
    c->AddTransition("main_to_challenge", "challenge_to_main").When("challenge_to_main");
    c->AddTransition("main_to_challenge", "challenge_to_play").When("stage_to_play");
    for (const char* rest : {"main_to_user", "edit_to_user"}) {
      c->AddTransition(rest, "user_to_main").When("user_to_main");
      c->AddTransition(rest, "user_to_edit").When("user_to_edit");
    }
    c->AddTransition("user_to_edit", "edit_to_user").When("edit_to_user");
    c->AddTransition("main_to_setting", "setting_to_main").When("setting_to_main");
    // Back on the main menu once the end handler has cleared the flag.
    c->AddTransition("stage_to_main", "main").When("stage_to_main", false).ExitTime();
    c->AddTransition("challenge_to_main", "main").When("challenge_to_main", false).ExitTime();
    c->AddTransition("user_to_main", "main").When("user_to_main", false).ExitTime();
    // The settings' way back ends with the animator off: it passes "main" when next switched on.
    c->AddTransition("setting_to_main", "main").When("setting_to_main", false).ExitTime();
    c->AddTransition("login_bonus", "bonus_finish").When("bonus_finish");
    c->AddTransition("bonus_finish", "main").ExitTime();
    c->AddTransition("new_player", "new_input_end").When("NewInputEnd");
    c->AddTransition("new_input_end", "new_player_end").When("NewPlayerEnd");
    c->AddTransition("new_player_end", "main").When("NewPlayer", false).ExitTime();
    return c;
  }();
  return controller;
}

// The unlock dialog's own machine: "Appear" opens it, "Back" closes it.
std::shared_ptr<const AnimatorController> UnlockController() {
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>("unlock");
    c->AddBool("Appear");
    c->AddBool("Back");
    c->AddState("hidden", nullptr);
    c->AddState("appear", PanelIn("appear", "", {"Card"}));
    // The dialog hides itself after the flags are cleared: an active track
    // on its own object would stop this animator before the end event.
    Clip back = PanelOut("back", "", {"Card"}, false);
    back->AddEndEvent("EndAnime");
    back->AddEndEvent("Hide");
    c->AddState("back", back);
    c->AddTransition("hidden", "appear").When("Appear").When("Back", false);
    c->AddTransition("back", "appear").When("Appear").When("Back", false);
    c->AddTransition("appear", "back").When("Back");
    return c;
  }();
  return controller;
}

// --- Pages ---------------------------------------------------------------

GameObject* Page(GameObject* canvas, const char* name, bool shown) {
  GameObject* page = Stretch(canvas, name);
  page->SetActive(shown);
  return page;
}

Text* BackLabel(Button* back, float size) {
  return Ja(OnColourLabel(back->gameObject(), "Label", "Back", size, {0, 4}, back->gameObject()->transform().sizeDelta()),
            "もどる");
}

// A text that shows the player's name: markup in a name is shown as typed.
Text* NameText(Text* text) {
  text->SetSupportRichText(false);
  return text;
}

// The back button and title at the top of a page.
Button* Header(GameObject* page, const UiParts& parts, const std::string& title, const std::string& japanese,
               int backAction) {
  Button* back = ActionButton(page, "Back", parts, "button_blue", backAction, {-330, 770}, {300, 140}, kPeriwinkle);
  BackLabel(back, 56);
  Ja(Label(page, "Title", title, 84, kInk, {170, 770}, {620, 140}), japanese);
  return back;
}

// A dim full-screen backdrop that takes the taps meant for what lies below.
GameObject* Backdrop(GameObject* parent, const char* name, Color dim = kDim) {
  Image* shade = Picture(parent, name, "", {0, 0}, {1080, 1920}, dim);
  shade->transform().StretchToParent();
  return shade->gameObject();
}

struct StarRow {
  std::vector<Image*> images;
};

StarRow Stars(GameObject* parent, const UiParts& parts, Vector2 centre, float size) {
  StarRow row;
  for (int i = 0; i < 3; ++i) {
    float x = centre.x + (static_cast<float>(i) - 1) * size * 1.05f;
    row.images.push_back(Part(parent, "Star" + std::to_string(i), parts, "star_off", {x, centre.y}, {size, size},
                              kCreamDeep));
  }
  return row;
}

// The lock over a closed entry: a dark cover in the entry's own rounded
// shape that swallows taps and hides what is won there, with a padlock.
GameObject* Cover(GameObject* entry, const UiParts& parts, std::string_view shape, Vector2 size, Vector2 lockAt,
                  float lockSize, Color shade = kLockShade) {
  Image* cover = Picture(entry, "lock", "", {0, 0}, size, shade);
  cover->SetSprite(parts.Get(shape));
  Part(cover->gameObject(), "Padlock", parts, "icon_lock", lockAt, {lockSize, lockSize}, kLavender);
  return cover->gameObject();
}

void BuildMainMenu(GameObject* page, const UiParts& parts, TitleUIManger* ui, TitleKeyboard* keys) {
  Image* card = Part(page, "Totals", parts, "panel_info", {0, 740}, {984, 200}, kCream);
  GameObject* c = card->gameObject();
  ui->pointText = Label(c, "Points", "0", 64, kInk, {-230, 22}, {440, 90});
  Ja(Label(c, "PointsCaption", "points", 32, kInk, {-230, -48}, {440, 50}), "ポイント");
  Part(c, "StarIcon", parts, "star_on", {100, 30}, {76, 76}, kTangerine);
  ui->starCount = Label(c, "StarCount", "0/0", 56, kInk, {290, 30}, {280, 80}, TextAnchor::MiddleLeft);
  Part(c, "ChallengeIcon", parts, "icon_challenges", {100, -48}, {60, 60}, kLavender);
  ui->ChallengeStarCount = Label(c, "ChallengeStarCount", "0/0", 40, kInk, {290, -48}, {280, 60}, TextAnchor::MiddleLeft);

  if (parts.Get("logo")) {
    Part(page, "Logo", parts, "logo", {0, 430}, {860, 260}, kCream);
  } else {
    Label(page, "Logo", "Tolvane", 180, kInk, {0, 430}, {960, 260});
  }
  Ja(Label(page, "Tagline", "memory training", 44, kInk, {0, 270}, {900, 70}), "きおくりょくトレーニング");

  Button* start = ActionButton(page, "StartButton", parts, "button_play", 0, {0, -10}, {740, 250}, kCoral);
  Ja(OnColourLabel(start->gameObject(), "Play", "PLAY", 100, {0, 32}, {700, 130}), "プレイ", 88);
  // Named by the title manager's start hook, in the game's language.
  ui->startLevelText = OnColourLabel(start->gameObject(), "StartLevel", "", 48, {0, -66}, {700, 70});
  keys->startButton = start;

  // A button of the main menu: its name, picture, caption in both languages,
  // action number and the colour used when the picture is missing.
  struct Entry {
    const char* name;
    const char* sprite;
    const char* caption;
    const char* japanese;
    int action;
    Color fallback;
  };
  const Entry icons[] = {{"Stages", "icon_stages", "Stages", "ステージ", 1, kPeriwinkle},
                        {"Challenges", "icon_challenges", "Challenges", "チャレンジ", 6, kLavender},
                        {"Player", "icon_player", "Player", "プレイヤー", 12, kMint},
                        {"Settings", "icon_settings", "Settings", "せってい", 2, kTangerine}};
  float x = -375;
  for (const Entry& icon : icons) {
    ActionButton(page, std::string(icon.name) + "Button", parts, icon.sprite, icon.action, {x, -340}, {210, 210},
                 icon.fallback);
    Ja(Label(page, std::string(icon.name) + "Caption", icon.caption, 40, kInk, {x, -480}, {250, 60}), icon.japanese);
    x += 250;
  }

  const Entry links[] = {{"RateButton", "button_orange", "Rate us", "ひょうか", 9, kTangerine},
                        {"TwitterButton", "button_blue", "News", "ニュース", 10, kPeriwinkle},
                        {"MardleButton", "button_green", "Mardle", "Mardle", 21, kMint}};
  // The maker's other game has a button only where its store page is set,
  // and says what it is.
  const bool mardle = !Config::Get(GameLinks::kMardleAndroid).empty();
  x = mardle ? -330 : -165;
  for (const Entry& link : links) {
    const bool other = link.action == 21;
    if (other && !mardle) continue;
    Button* b = ActionButton(page, link.name, parts, link.sprite, link.action, {x, -650}, {300, 140}, link.fallback);
    Text* caption = OnColourLabel(b->gameObject(), "Label", link.caption, 48, {0, other ? 22.0f : 4.0f}, {300, other ? 70.0f : 140.0f});
    // The news link opens the page in the device's language; its caption,
    // like every caption, follows the game's.
    Ja(caption, link.japanese);
    if (other) Ja(OnColourLabel(b->gameObject(), "What", "our word game", 30, {0, -34}, {280, 44}), "ことばのゲーム");
    x += 330;
  }
}

// A level button of the level list (the template StageSetButton copies).
Template LevelButtonTemplate(std::shared_ptr<UiParts> parts) {
  return Template("LevelButton", [parts](GameObject& root) {
    const Vector2 size{880, 180};
    root.transform().SetSizeDelta(size);
    Image* card = root.AddComponent<Image>();
    if (auto s = parts->Get("panel_info")) card->SetSprite(s);
    else card->SetColor(kCream);
    auto* entry = root.AddComponent<stageButton>();
    root.AddComponent<buttonPressedTitle>();
    Button* button = root.AddComponent<Button>();
    button->BindClick(&root, "StageSet");
    button->BindClick(&root, "ButtonPressed", 4);
    entry->SamnailImage = Picture(&root, "Samnail", "", {-330, 0}, {145, 145});
    entry->Level = Label(&root, "Level", "LEVEL", 64, kInk, {40, 30}, {420, 84}, TextAnchor::MiddleLeft);
    entry->star = Stars(&root, *parts, {2, -42}, 58).images;
    entry->_star = parts->Get("star_on");
    Cover(&root, *parts, "panel_info", size, {340, 0}, 110);
  });
}

void BuildStageList(GameObject* page, const UiParts& parts, TitleUIManger* ui, TitleKeyboard* keys) {
  Button* back = Header(page, parts, "Stages", "ステージ", 3);

  // The level list of one stage sits over the grid; its buttons are made and
  // destroyed under LevelContents, which stays active so its tag is found.
  GameObject* grid = Rect(page, "Grid", {0, -30}, {984, 1374});
  GameObject* levelPanel = Backdrop(page, "LevelPanel");
  levelPanel->SetActive(false);
  Image* panel = Part(levelPanel, "Card", parts, "panel_result", {0, -40}, {960, 1400}, kCream);
  Button* levelBack =
      ActionButton(panel->gameObject(), "Back", parts, "button_blue", 17, {-290, 590}, {300, 140}, kPeriwinkle);
  BackLabel(levelBack, 56);
  Part(panel->gameObject(), "StarIcon", parts, "star_on", {120, 590}, {80, 80}, kTangerine);
  Text* levelStars = Label(panel->gameObject(), "LevelStars", "", 56, kInk, {300, 590}, {260, 90}, TextAnchor::MiddleLeft);
  // Five entries clear of the card's rounded bottom.
  GameObject* contents = Rect(page, "LevelContents", {0, -130}, {900, 1060});
  contents->SetTag("LevelContents");

  auto shared = std::make_shared<UiParts>(parts);
  Template levelButton = LevelButtonTemplate(shared);
  const Vector2 cell{234, 262};
  for (int stage = 0; stage < 20; ++stage) {
    int col = stage % 4, row = stage / 4;
    Vector2 at{(static_cast<float>(col) - 1.5f) * (cell.x + 16), (2 - static_cast<float>(row)) * (cell.y + 16)};
    Image* card = Part(grid, "Stage" + std::to_string(stage + 1), parts, "cell", at, cell, kCream);
    GameObject* o = card->gameObject();
    auto* stageSet = o->AddComponent<StageSetButton>();
    o->AddComponent<buttonPressedTitle>();
    Button* button = o->AddComponent<Button>();
    button->BindClick(o, "LevelSet");
    button->BindClick(o, "ButtonPressed", 16);
    stageSet->_button = button;
    stageSet->StartLevel = 5 * stage + 1;
    stageSet->MaxLevel = 5 * stage + 5;
    Image* picture = Picture(o, "Sumnail", "", {0, 52}, {210, 131});
    ui->_sumnail.push_back(picture);
    stageSet->StageTitle = Label(o, "StageTitle", "", 34, kInk, {0, -42}, {226, 50});
    // The star figure carries its icon, so that a locked stage hides both.
    stageSet->Stars = Label(o, "Stars", "", 34, kInk, {22, -92}, {130, 50}, TextAnchor::MiddleLeft);
    Part(stageSet->Stars->gameObject(), "StarIcon", parts, "star_on", {-84, 0}, {40, 40}, kTangerine);
    stageSet->Lock = Cover(o, parts, "cell", cell, {0, 10}, 110);
    stageSet->LevelSpacing = 220;
    stageSet->LevelStars = levelStars;
    stageSet->LevelContents = contents;
    stageSet->LevelButton = levelButton;
  }
  keys->backs.push_back({levelPanel, levelBack});
  keys->backs.push_back({page, back});
}

void BuildChallengeList(GameObject* page, const UiParts& parts, GameObject* titleManager, TitleKeyboard* keys) {
  Button* back = Header(page, parts, "Challenges", "チャレンジ", 8);
  GameObject* grid = Rect(page, "Grid", {0, -40}, {970, 1414});
  const Vector2 cell{310, 270};
  for (int n = 1; n <= 15; ++n) {
    int col = (n - 1) % 3, row = (n - 1) / 3;
    Vector2 at{(static_cast<float>(col) - 1) * (cell.x + 20), (2 - static_cast<float>(row)) * (cell.y + 16)};
    Image* card = Part(grid, "Challenge" + std::to_string(n), parts, "cell", at, cell, kCream);
    GameObject* o = card->gameObject();
    o->SetTag("ChallengeButton");
    auto* entry = o->AddComponent<stageButton>();
    entry->Challenge = true;
    entry->buttonLevel = n;
    Button* button = o->AddComponent<Button>();
    button->BindClick(o, "StageSet");
    button->BindClick(titleManager, "SE", 15);
    button->BindClick(titleManager, "ChallengePressed");
    entry->SamnailImage = Picture(o, "Samnail", "", {0, 40}, {240, 176});
    entry->challengeText = Label(o, "ChallengeText", "", 38, kInk, {0, -75}, {300, 50});
    entry->star = Stars(o, parts, {0, -110}, 40).images;
    entry->_star = parts.Get("star_on");
    // A closed challenge: its own button is off, so the cover offers the unlock
    // dialog. The cover is opaque: its two-line condition needs the whole card.
    GameObject* cover = Cover(o, parts, "cell", cell, {0, 48}, 96, {kLockShade.r, kLockShade.g, kLockShade.b, 1});
    cover->AddComponent<buttonPressedTitle>();
    Button* unlock = cover->AddComponent<Button>();
    unlock->colorTint = false;
    unlock->BindClick(o, "StageSet");
    unlock->BindClick(cover, "ButtonPressed", 18);
    Text* condition = OnColourLabel(cover, "Condition", "", 34, {0, -62}, {290, 100});
    entry->conditonText = condition;
  }
  keys->backs.push_back({page, back});
}

// One figure row of the player info page: caption, month label and points.
struct FigureRow {
  Text* date;
  Text* points;
};

FigureRow Figure(GameObject* card, const std::string& name, const char* caption, const char* japanese, float y) {
  Ja(Label(card, name + "Caption", caption, 32, kInk, {-180, y + 32}, {480, 50}, TextAnchor::MiddleLeft), japanese);
  Text* date = Label(card, name + "Date", "", 44, kInk, {-180, y - 24}, {480, 64}, TextAnchor::MiddleLeft);
  Text* points = Label(card, name + "Point", "0 P", 60, kInk, {220, y}, {400, 100}, TextAnchor::MiddleRight);
  return {date, points};
}

// The name entry: a deep-cream field whose label shows what is typed as
// typed, with the default name as a grey placeholder.
InputField* NameEntry(GameObject* parent, Vector2 at, Vector2 size) {
  Image* box = Picture(parent, "NameInput", "", at, size, kCreamDeep);
  InputField* field = box->gameObject()->AddComponent<InputField>();
  field->SetCharacterLimit(kNameLimit);
  auto* placeholder = box->gameObject()->AddComponent<NamePlaceholder>();
  placeholder->field = field;
  placeholder->hint = Label(box->gameObject(), "Placeholder", "", 64, {kInk.r, kInk.g, kInk.b, 0.35f}, {0, 0},
                            {size.x - 60, size.y});
  placeholder->hint->SetEnabled(false);
  Text* label = NameText(Label(box->gameObject(), "Text", "", 64, kInk, {0, 0}, {size.x - 60, size.y}));
  label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  field->textComponent = label;
  return field;
}

// `confirm` stores the entry's name (Return presses it too); an untouched
// entry keeps the default name, put back before anything reads it.
void ConfirmsName(InputField* field, Button* confirm) {
  auto* placeholder = field->gameObject()->GetComponent<NamePlaceholder>();
  if (!placeholder) return;  // a field without a default name has nothing to commit
  placeholder->confirm = confirm;
  confirm->onClick.insert(confirm->onClick.begin(), [placeholder] { placeholder->Commit(); });
}

void BuildUserInfo(GameObject* page, const UiParts& parts, TitleStartAnime* anime, TitleKeyboard* keys) {
  Button* back = Header(page, parts, "Player", "プレイヤー", 13);
  auto* info = page->AddComponent<UserInfo>();
  anime->userInfo = info;

  Image* card = Part(page, "Card", parts, "panel_dialog", {0, 420}, {984, 520}, kCream);
  GameObject* c = card->gameObject();
  Part(c, "PictureRing", parts, "cell", {-290, 0}, {330, 330}, kCreamDeep);
  info->ProfileImage = Picture(c, "Picture", "", {-290, 0}, {280, 280});
  info->PlayerName = NameText(Label(c, "Name", "", 52, kInk, {170, 130}, {560, 100}, TextAnchor::MiddleLeft));
  info->Level = Label(c, "Level", "", 44, kInk, {170, 40}, {560, 70}, TextAnchor::MiddleLeft);  // filled by UserInfo
  Button* edit = ActionButton(c, "Edit", parts, "button_green", 14, {30, -120}, {250, 150}, kMint);
  Ja(OnColourLabel(edit->gameObject(), "Label", "Edit", 56, {0, 4}, {250, 150}), "へんしゅう", 44);
  // The history page opens over this one.
  HistoryScreen* history = BuildHistoryPage(page->parent(), page, parts, keys);
  Image* historyImage = Part(c, "HistoryButton", parts, "button_orange", {300, -120}, {250, 150}, kTangerine);
  PulseButton(historyImage->gameObject())->BindClick(history->gameObject(), "HistoryOpen");
  Ja(OnColourLabel(historyImage->gameObject(), "Label", "History", 48, {0, 4}, {250, 150}), "きろく", 44);

  Image* figures = Part(page, "Figures", parts, "panel_dialog", {0, -250}, {984, 700}, kCream);
  GameObject* f = figures->gameObject();
  info->TotalPoint = Figure(f, "Total", "Total points", "合計ポイント", 250).points;
  FigureRow last = Figure(f, "LastMonth", "Last month", "先月", 85);
  FigureRow current = Figure(f, "CurrentMonth", "This month", "今月", -85);
  FigureRow best = Figure(f, "BestMonth", "Best month", "ベスト月", -250);
  info->LastMonthDate = last.date;
  info->LastMonthPoint = last.points;
  info->CurrentMonthDate = current.date;
  info->CurrentMonthPoint = current.points;
  info->BestMonthDate = best.date;
  info->BestMonthPoint = best.points;
  // Practice and the span test: a page of their own over this one.
  PracticeScreen* practice = BuildPracticePage(page->parent(), page, parts, keys);
  Image* practiceImage = Part(page, "PracticeButton", parts, "button_green", {0, -700}, {620, 150}, kMint);
  PulseButton(practiceImage->gameObject())->BindClick(practice->gameObject(), "PracticeOpen");
  Ja(OnColourLabel(practiceImage->gameObject(), "Label", "Practice & span", 56, {0, 4}, {620, 150}),
     "れんしゅう・スパン", 52);

  // The profile editor over the page: preview, name, the pictures of the sheet.
  GameObject* editor = Backdrop(page, "Editor");
  editor->SetActive(false);
  Image* editCard = Part(editor, "Card", parts, "panel_dialog", {0, 0}, {960, 1560}, kCream);
  GameObject* e = editCard->gameObject();
  auto* profile = e->AddComponent<ProfileEdit>();
  anime->profileEdit = profile;
  Ja(Label(e, "Title", "Your profile", 84, kInk, {0, 660}, {860, 120}), "プロフィール");
  Part(e, "PreviewRing", parts, "cell", {0, 450}, {270, 270}, kCreamDeep);
  profile->PlayerImage = Picture(e, "Preview", "", {0, 450}, {230, 230});
  profile->inputField = NameEntry(e, {0, 240}, {800, 130});

  std::vector<std::shared_ptr<Sprite>> pictures;
  GameObject* bundles = GameObject::FindWithTag("AssetBundle");
  auto* manager = bundles ? bundles->GetComponent<AssetBundleManager>() : nullptr;
  if (manager && manager->CacheUI) pictures = manager->CacheUI->LoadAllSprites(profile->ImagePath);
  GameObject* grid = Rect(e, "Pictures", {0, -150}, {860, 640});
  // Behind the choices: the rim round the one chosen now.
  auto* chosen = grid->AddComponent<ChosenPictureMark>();
  chosen->editor = profile;
  chosen->mark = Part(grid, "Chosen", parts, "cell", {0, 0}, {212, 212}, kCoral)->gameObject();
  chosen->mark->GetComponent<Image>()->SetColor(kCoral);
  chosen->mark->GetComponent<Image>()->raycastTarget = false;
  chosen->mark->SetActive(false);
  for (size_t i = 0; i < pictures.size(); ++i) {
    int col = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
    Vector2 at{(static_cast<float>(col) - 1.5f) * 210, 210 - static_cast<float>(row) * 210};
    Image* choice = Part(grid, "Picture" + std::to_string(i), parts, "cell", at, {190, 190}, kCreamDeep);
    Image* face = Picture(choice->gameObject(), "Face", "", {0, 0}, {160, 160});
    face->SetSprite(pictures[i]);
    face->raycastTarget = false;
    PulseButton(choice->gameObject())->BindClick(e, "PictureButtonPressed", static_cast<int>(i));
    chosen->choices.push_back(choice->gameObject());
  }

  Button* cancel = ActionButton(e, "Back", parts, "button_blue", 15, {-220, -630}, {360, 150}, kPeriwinkle);
  BackLabel(cancel, 64);
  Image* doneImage = Part(e, "Done", parts, "button_green", {220, -630}, {360, 150}, kMint);
  GameObject* d = doneImage->gameObject();
  d->AddComponent<buttonPressedTitle>();
  Button* done = d->AddComponent<Button>();
  done->BindClick(e, "SettingUpdate");
  ConfirmsName(profile->inputField, done);
  done->BindClick(d, "ButtonPressed", 15);
  Ja(OnColourLabel(d, "Label", "OK", 64, {0, 4}, {360, 150}), "けってい");
  keys->AddOnTop(editor, cancel);
  keys->backs.push_back({page, back});
}

// One switch of the settings page: icon, name and a button showing its state.
Text* Switch(GameObject* card, const UiParts& parts, GameObject* settings, const char* name, const char* japanese,
             const char* icon, const char* handler, float y) {
  // A clear gap between the longest name ("Language") and its switch.
  Part(card, std::string(name) + "Icon", parts, icon, {-345, y}, {150, 150}, kSky);
  Ja(Label(card, name, name, 60, kInk, {-95, y}, {320, 100}, TextAnchor::MiddleLeft), japanese);
  Image* image = Part(card, std::string(name) + "Switch", parts, "button_orange", {270, y}, {300, 150}, kTangerine);
  PulseButton(image->gameObject())->BindClick(settings, handler);
  return OnColourLabel(image->gameObject(), "Label", "", 56, {0, 4}, {300, 150});
}

void BuildSettings(GameObject* page, const UiParts& parts, TitleKeyboard* keys) {
  Button* back = Header(page, parts, "Settings", "せってい", 5);
  page->SetTag("GameSettingUI");
  auto* settings = page->AddComponent<SettingSystem>();
  settings->JPFont = Font::Load("Fonts/hgp");
  settings->ENFont = Font::Default();
  Image* card = Part(page, "Card", parts, "panel_dialog", {0, 260}, {960, 720}, kCream);
  GameObject* c = card->gameObject();
  settings->Music = Switch(c, parts, page, "Music", "音楽", "icon_music", "MusicPressed", 210);
  settings->SE = Switch(c, parts, page, "Sound", "効果音", "icon_sound", "SEPressed", 10);
  settings->Language = Switch(c, parts, page, "Language", "言語", "icon_language", "LanguagePressed", -190);

  Image* applyImage = Part(page, "Apply", parts, "button_green", {0, -300}, {480, 170}, kMint);
  PulseButton(applyImage->gameObject())->BindClick(page, "SetSetting");
  Ja(OnColourLabel(applyImage->gameObject(), "Label", "Save", 72, {0, 4}, {480, 170}), "けってい");
  Ja(Label(page, "Hint", "Changes take effect when saved.", 32, kInk, {0, -450}, {900, 60}),
     "「けってい」でせっていがかわります。");
  // The backups page opens over this one.
  BackupScreen* backups = BuildBackupPage(page->parent(), page, parts, keys);
  Image* backupImage = Part(page, "BackupsButton", parts, "button_blue", {-245, -620}, {450, 150}, kPeriwinkle);
  PulseButton(backupImage->gameObject())->BindClick(backups->gameObject(), "BackupOpen");
  Ja(OnColourLabel(backupImage->gameObject(), "Label", "Backups", 56, {0, 4}, {450, 150}), "バックアップ", 52);
  // So is the accessibility page.
  AccessScreen* access = BuildAccessPage(page->parent(), page, parts, keys);
  Image* accessImage = Part(page, "AccessButton", parts, "button_blue", {245, -620}, {450, 150}, kPeriwinkle);
  PulseButton(accessImage->gameObject())->BindClick(access->gameObject(), "AccessOpen");
  Ja(OnColourLabel(accessImage->gameObject(), "Label", "Accessibility", 50, {0, 4}, {450, 150}), "みやすさ・そうさ", 44);
  keys->backs.push_back({page, back});
}

GameObject* BuildUnlockDialog(GameObject* canvas, const UiParts& parts, TitleUIManger* ui, TitleKeyboard* keys) {
  GameObject* dialog = Backdrop(canvas, "UnlockBlack");
  Image* card = Part(dialog, "Card", parts, "panel_dialog", {0, 0}, {900, 640}, kCream);
  GameObject* c = card->gameObject();
  Ja(Label(c, "Title", "Open this challenge?", 64, kInk, {0, 210}, {800, 100}), "チャレンジをひらく?");
  Ja(Label(c, "Text", "Watch a short video and it opens at once.", 44, kInk, {0, 70}, {780, 140}),
     "みじかい動画を見ると、すぐにひらきます。");
  Button* watch = ActionButton(c, "Watch", parts, "button_green", 20, {190, -190}, {340, 150}, kMint);
  Ja(OnColourLabel(watch->gameObject(), "Label", "Watch", 64, {0, 4}, {340, 150}), "見る");
  Button* back = ActionButton(c, "Back", parts, "button_blue", 19, {-190, -190}, {340, 150}, kPeriwinkle);
  BackLabel(back, 64);
  // The rewarded advert's controller lives from the scene's start, so its
  // advert has loaded by the time the player asks for it.
  GameObject* reward = GameObject::Create("Reward");
  reward->AddComponent<RewardAdd>();
  auto* anime = dialog->AddComponent<UnlockAnime>();
  anime->Reward = reward;
  Animator* animator = dialog->AddComponent<Animator>();
  animator->SetController(UnlockController());
  anime->_animator = animator;
  dialog->SetActive(false);
  ui->UnlockBlack = dialog;
  ui->UnlockBlackAnime = animator;
  keys->AddOnTop(dialog, back);
  return dialog;
}

// Pieces of the bonus confetti: a short burst from above the panel that
// settles and fades before the claim button can be pressed.
Template ConfettiTemplate() {
  return Template("Confetti", [](GameObject& root) {
    root.SetTag("correctEffect");
    root.transform().StretchToParent();
    const Color colours[] = {kCoral, kTangerine, {0xFE / 255.f, 0xCA / 255.f, 0x57 / 255.f, 1}, kMint, kSky,
                             kPeriwinkle, kLavender, {1.0f, 0x9F / 255.f, 0xF3 / 255.f, 1}};
    const float seconds = 0.75f;
    auto clip = std::make_shared<AnimationClip>("confetti", seconds);
    unsigned seed = 7;
    auto next = [&seed](float from, float to) {
      seed = seed * 1103515245u + 12345u;
      return from + (to - from) * static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    for (int i = 0; i < 36; ++i) {
      std::string name = "Piece" + std::to_string(i);
      Vector2 size = i % 3 == 0 ? Vector2{26, 26} : Vector2{22, 40};
      Image* piece = Picture(&root, name, "", {0, 420}, size, colours[i % 8]);
      piece->raycastTarget = false;
      float angle = next(0.15f, 2.99f), speed = next(380, 620);
      Vector2 to{std::cos(angle) * speed, 420 + std::sin(angle) * speed * 0.6f - next(60, 220)};
      clip->AddTrack(name, TrackProperty::LocalPosition).Key(0, Vector2{0, 420}, Ease::OutQuad).Key(seconds, to);
      clip->AddTrack(name, TrackProperty::Rotation).Key(0, 0.0f).Key(seconds, next(-540, 540));
      clip->AddTrack(name, TrackProperty::Alpha).Key(0, 1.0f).Key(seconds * 0.6f, 1.0f, Ease::InQuad).Key(seconds, 0.0f);
    }
    auto controller = std::make_shared<AnimatorController>("confetti");
    controller->AddState("burst", clip);
    root.AddComponent<Animator>()->SetController(controller);
  });
}

void BuildOverlays(GameObject* canvas, const UiParts& parts, GameObject* titleManager, TitleKeyboard* keys) {
  GameObject* bonus = Backdrop(canvas, "LoginBonus");
  // Room below Claim for the card's rounded bottom.
  Image* card = Part(bonus, "Card", parts, "panel_dialog", {0, 0}, {900, 780}, kCream);
  Part(card->gameObject(), "Gift", parts, "icon_gift", {0, 200}, {200, 200}, kCoral);
  Ja(Label(card->gameObject(), "Title", "Daily bonus", 84, kInk, {0, 20}, {800, 110}), "ログインボーナス", 72);
  Ja(Label(card->gameObject(), "BonusText", "Welcome back! +" + PointFigure(kBonusPoints), 44, kInk, {0, -70},
           {800, 70}),
     "おかえりなさい! +" + PointFigure(kBonusPoints));
  // BonusClaim plays the press sound itself, so the pulse here is the silent one.
  Image* claimImage = Part(card->gameObject(), "Claim", parts, "button_orange", {0, -210}, {360, 150}, kTangerine);
  Button* claim = PulseButton(claimImage->gameObject());
  claim->BindClick(titleManager, "BonusClaim");
  Ja(OnColourLabel(claimImage->gameObject(), "Label", "Claim", 64, {0, 4}, {360, 150}), "うけとる", 56);
  bonus->SetActive(false);
  keys->AddOnTop(bonus, claim);

  // Grants the bonus on the scene's first frame; the confetti is made above the panel.
  GameObject* bonusSystem = Stretch(canvas, "LoginBonusSystem");
  auto* login = bonusSystem->AddComponent<LoginBonus>();
  login->BonusPoints = kBonusPoints;
  static const Template confetti = ConfettiTemplate();
  login->Confetti = &confetti;

  GameObject* intro = Backdrop(canvas, "NewIntro", {0.12f, 0.06f, 0.1f, 0.7f});
  intro->SetTag("NewIntro");
  Image* introCard = Part(intro, "Card", parts, "panel_dialog", {0, 0}, {900, 900}, kCream);
  GameObject* ic = introCard->gameObject();
  auto* newPlayer = ic->AddComponent<NewPlayerIntroduction>();
  Ja(Label(ic, "Title", "Welcome!", 84, kInk, {0, 330}, {800, 120}), "ようこそ!");
  Ja(Label(ic, "Prompt", "What shall we call you?", 44, kInk, {0, 190}, {800, 80}), "なまえをおしえてください");
  newPlayer->inputField = NameEntry(ic, {0, 50}, {760, 130});
  Image* okImage = Part(ic, "OK", parts, "button_green", {0, -200}, {360, 150}, kMint);
  Button* ok = PulseButton(okImage->gameObject());
  ok->BindClick(ic, "InPutOk");
  ConfirmsName(newPlayer->inputField, ok);
  Ja(OnColourLabel(okImage->gameObject(), "Label", "OK", 64, {0, 4}, {360, 150}), "けってい");

  // The greeting covers the entry once the name is confirmed.
  Image* greeting = Part(ic, "Greeting", parts, "panel_dialog", {0, 0}, {900, 900}, kCream);
  GameObject* g = greeting->gameObject();
  Part(g, "Star", parts, "star_on", {0, 270}, {160, 160}, kTangerine);
  Text* message = NameText(Label(g, "Message", "", 64, kInk, {0, 40}, {800, 260}));
  newPlayer->welcomeMessage = message;
  newPlayer->TextSize = 56;
  Image* startImage = Part(g, "Start", parts, "button_orange", {0, -260}, {420, 160}, kTangerine);
  PulseButton(startImage->gameObject())->BindClick(ic, "NewPlayerEnd");
  Ja(OnColourLabel(startImage->gameObject(), "Label", "Let's go!", 64, {0, 4}, {420, 160}), "はじめよう!", 56);
  g->SetActive(false);
  intro->SetActive(false);
  // Keys do nothing below the introduction: the name entry takes them.
  keys->AddOnTop(intro, nullptr);

  // Shown for a while when progress cannot be saved; it never takes taps.
  auto* saveNotice = Stretch(canvas, "SaveNoticeSystem")->AddComponent<SaveNotice>();
  Image* note = Part(canvas, "SaveNotice", parts, "panel_info", {0, 560}, {984, 150}, kCream);
  note->raycastTarget = false;
  Ja(Label(note->gameObject(), "Label", "Progress cannot be saved: storage is full or locked.", 36, kInk, {0, 0},
           {920, 130}),
     "ほぞんできません: ストレージがいっぱいか書きこめません", 34);
  saveNotice->notice = note->gameObject();
  note->gameObject()->SetActive(false);  // not even for the scene's first frame
}

}  // namespace

std::vector<std::string> TitlePicturesAhead(int playerLevel) {
  // The main menu's, as BuildMainMenu places them, and the new player's dialog.
  std::vector<std::string> pictures;
  for (const char* part : {"panel_info", "star_on", "icon_challenges", "logo", "button_play", "icon_stages",
                           "icon_player", "icon_settings", "button_orange", "button_blue", "button_green",
                           "panel_dialog"}) {
    pictures.push_back(std::string("ui/parts/") + part + ".png");
  }
  // The background is known before the title starts only where there is no choice.
  if (BackGround::Choices(playerLevel) <= 1) pictures.emplace_back("bg/0.png");
  return pictures;
}

void BuildTitleScene() {
  CreateSettingObject();
  CreateSoundObjects(0);
  BackGround::RegisterOverlays();
  GameObject::Create("Adverts")->AddComponent<GoogleAds>();  // the bottom banner
  const UiParts parts;

  // Behind every canvas: a background the player has reached.
  GameObject* background = GameObject::Create("BackGround");
  background->AddComponent<SpriteRenderer>();
  background->AddComponent<BackGround>();

  GameObject* canvas = Canvas("Canvas");
  canvas->SetTag("TitleManager");
  auto* ui = canvas->AddComponent<TitleUIManger>();
  auto* anime = canvas->AddComponent<TitleStartAnime>();
  auto* keys = canvas->AddComponent<TitleKeyboard>();

  ui->mainUI = Page(canvas, "MainUI", true);
  ui->stageSelect = Page(canvas, "StageSelect", false);
  ui->challenge = Page(canvas, "Challenge", false);
  ui->userInfo = Page(canvas, "UserInfo", false);
  ui->gameSetting = Page(canvas, "GameSetting", false);
  keys->mainUI = ui->mainUI;

  BuildMainMenu(ui->mainUI, parts, ui, keys);
  BuildStageList(ui->stageSelect, parts, ui, keys);
  BuildChallengeList(ui->challenge, parts, canvas, keys);
  BuildUserInfo(ui->userInfo, parts, anime, keys);
  BuildSettings(ui->gameSetting, parts, keys);
  BuildUnlockDialog(canvas, parts, ui, keys);

  // The title animator: handlers first, so the controller's events find them.
  Animator* animator = canvas->AddComponent<Animator>();
  animator->SetController(TitleController());
  anime->_animator = animator;
  BuildOverlays(canvas, parts, canvas, keys);

  // The black-out before a level loads, above everything; it never takes taps.
  Image* fade = Picture(canvas, "Fade", "", {0, 0}, {1080, 1920}, Color::Clear());
  fade->transform().StretchToParent();
  fade->raycastTarget = false;
}

}  // namespace tv
