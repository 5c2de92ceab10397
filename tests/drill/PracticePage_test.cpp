// The practice page as a player reaches it from the player page: choosing
// mode, items, grid (or flashed pictures, or the shape set), showing time and
// twists by taps and keys, the span test's best per mode, the start of a
// practice round and a span test, and the choice kept for the next start, in
// both languages.
#include <gtest/gtest.h>

#include <filesystem>

#include "drill/Drill.h"
#include "history/History.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "support/ScreenCheck.h"
#include "support/TitleFixture.h"

namespace tv::test {
namespace {

class PracticePage : public TitleFixture, public ::testing::WithParamInterface<bool> {
 protected:
  std::string TextAt(const std::string& path) const {
    GameObject* o = At(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  bool Usable(const std::string& path) const {
    GameObject* o = At(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->IsInteractable();
  }
  void Look(const std::string& name) {
    std::filesystem::create_directories(std::string(TOLVANE_BINARY_DIR) + "/shots/practice");
    Shot("practice/" + name + (GetParam() ? "_ja" : "_en"));
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << name << ": " << fault;
  }
  void Open() {
    OpenTitle([this](SaveData& s) { s.language = GetParam() ? 1 : 0; });
    Frames(10);
    Tap("MainUI/PlayerButton");
    Look("player");
    Tap("UserInfo/PracticeButton");
    ASSERT_TRUE(Shown("Practice"));
  }
};

TEST_P(PracticePage, ChoosesARoundAndStartsIt) {
  const bool ja = GetParam();
  HistoryEntry span;
  span.kind = "span";
  span.at = "2024-06-14T10:00:00";
  span.mode = GameMode::Place;
  span.rank = "";
  span.span = 5.25;
  ASSERT_TRUE(History::Append(span));
  Open();
  EXPECT_FALSE(Shown("UserInfo"));
  EXPECT_EQ(TextAt("Practice/ModeName"), ja ? "すうじ" : "Digits");
  EXPECT_EQ(TextAt("Practice/Choices/ItemsValue"), "3");
  EXPECT_EQ(TextAt("Practice/Choices/VariantCaption"), ja ? "マス目" : "Grid");
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "-");
  EXPECT_FALSE(Usable("Practice/Choices/VariantUp"));
  EXPECT_EQ(TextAt("Practice/Choices/ShowingValue"), ja ? "1.0秒" : "1.0 s");
  EXPECT_EQ(TextAt("Practice/Span/Best"), ja ? "スパンテストはまだありません" : "No span test yet");
  Look("digits");

  // Cells: seven items need the five-by-five grid; the mirror is not theirs.
  Tap("Practice/PracticeModeNext", 2);
  Input::QueueKeyDown(SDLK_RIGHT);
  Frames(2);
  EXPECT_EQ(TextAt("Practice/ModeName"), ja ? "マス" : "Cells");
  EXPECT_EQ(TextAt("Practice/Span/Best"), ja ? "ベストスパン 5.25" : "Best span 5.25");
  for (int i = 0; i < 3; ++i) Tap("Practice/Choices/ItemsUp", 2);
  Input::QueueKeyDown(SDLK_UP);
  Frames(2);
  EXPECT_EQ(TextAt("Practice/Choices/ItemsValue"), "7");
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "5×5");
  Tap("Practice/Choices/VariantDown", 2);  // too small for seven: stays
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "5×5");
  Input::QueueKeyDown(SDLK_DOWN);
  Frames(2);
  Input::QueueKeyDown(SDLK_DOWN);
  Frames(2);
  Tap("Practice/Choices/VariantDown", 2);
  EXPECT_EQ(TextAt("Practice/Choices/ItemsValue"), "5");
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "4×4");
  EXPECT_FALSE(Usable("Practice/Choices/TwistMirror"));
  Tap("Practice/Choices/TwistTurn", 2);
  EXPECT_TRUE(Shown("Practice/Choices/TwistTurn/On"));
  EXPECT_FALSE(Shown("Practice/Choices/TwistRepeat/On"));
  for (int i = 0; i < 10; ++i) Tap("Practice/Choices/ShowingDown", 2);
  EXPECT_EQ(TextAt("Practice/Choices/ShowingValue"), ja ? "0.3秒" : "0.3 s");
  Look("cells");

  // Shapes have no span test: one figure at a time.
  Tap("Practice/PracticeModeNext", 2);
  EXPECT_FALSE(Usable("Practice/Span/SpanStart"));
  EXPECT_FALSE(Usable("Practice/Choices/ItemsUp"));
  EXPECT_EQ(TextAt("Practice/Choices/ItemsValue"), "1");
  EXPECT_EQ(TextAt("Practice/Choices/VariantCaption"), ja ? "かたちのセット" : "Shape set");
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "1");
  Look("shapes");
  Tap("Practice/PracticeModePrev", 2);

  Tap("Practice/PracticeStart", 30);
  EXPECT_EQ(SceneName(), "Practice");
  const DrillSetup& s = Drill::Current().setup;
  EXPECT_EQ(Drill::Current().kind, Drill::Kind::Practice);
  EXPECT_EQ(s.mode, GameMode::Place);
  EXPECT_EQ(s.items, 5);
  EXPECT_EQ(s.grid, 16);
  EXPECT_TRUE(s.turn);
  EXPECT_FLOAT_EQ(s.showing, 0.3f);
}

TEST_P(PracticePage, StartsASpanTestAndGoesBack) {
  Open();
  Tap("Practice/PracticeModeNext", 2);
  Tap("Practice/Span/SpanStart", 30);
  EXPECT_EQ(SceneName(), "Span");
  EXPECT_EQ(Drill::Current().kind, Drill::Kind::Span);
  EXPECT_EQ(Drill::Current().setup.mode, GameMode::Geometry);
  EXPECT_EQ(Drill::Current().staircase.items(), 3);

  // The choice is kept for the next start of the game; Escape goes back.
  PlayerPrefs::Reload();
  OpenTitle();
  Frames(10);
  Tap("MainUI/PlayerButton");
  Tap("UserInfo/PracticeButton");
  EXPECT_EQ(TextAt("Practice/ModeName"), GetParam() ? "え" : "Pictures");
  Input::QueueKeyDown(SDLK_ESCAPE);
  Frames(40);
  EXPECT_FALSE(Shown("Practice"));
  EXPECT_TRUE(Shown("UserInfo"));
}

// The flash mode flashes digits or pictures and the shape mode takes one of
// the four shape sets, as levels do; the ends of each choice stay put, and
// a choice made in one mode does not leak into another.
TEST_P(PracticePage, FlashedPicturesAndShapeSets) {
  const bool ja = GetParam();
  Open();
  Tap("Practice/PracticeModePrev", 2);
  EXPECT_EQ(TextAt("Practice/ModeName"), ja ? "フラッシュ" : "Flash");
  EXPECT_EQ(TextAt("Practice/Choices/VariantCaption"), ja ? "フラッシュ" : "Flashes");
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), ja ? "すうじ" : "Digits");
  Tap("Practice/Choices/VariantDown", 2);
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), ja ? "すうじ" : "Digits");
  Tap("Practice/Choices/VariantUp", 2);
  Tap("Practice/Choices/VariantUp", 2);
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), ja ? "え" : "Pictures");
  Look("flash_pictures");

  Tap("Practice/PracticeModePrev", 2);  // lit cells
  Tap("Practice/PracticeModePrev", 2);  // shapes
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "1");
  for (int i = 0; i < 5; ++i) Tap("Practice/Choices/VariantUp", 2);
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "4");
  Tap("Practice/Choices/VariantDown", 2);
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "3");
  Tap("Practice/PracticeStart", 30);
  EXPECT_EQ(SceneName(), "Practice");
  LevelConfig shapes = Drill::Current().Level();
  EXPECT_EQ(shapes.gameMode, GameMode::Shape);
  EXPECT_EQ(shapes.gameLevel, 2);
  EXPECT_FALSE(shapes.FlashGeo);

  // Back on the page after a start: the flash mode still flashes pictures.
  OpenTitle();
  Frames(10);
  Tap("MainUI/PlayerButton");
  Tap("UserInfo/PracticeButton");
  EXPECT_EQ(TextAt("Practice/Choices/VariantValue"), "3");
  Tap("Practice/PracticeModeNext", 2);
  Tap("Practice/PracticeModeNext", 2);
  Tap("Practice/PracticeStart", 30);
  LevelConfig flash = Drill::Current().Level();
  EXPECT_EQ(flash.gameMode, GameMode::Flash);
  EXPECT_TRUE(flash.FlashGeo);
  EXPECT_EQ(flash.gameLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, PracticePage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
