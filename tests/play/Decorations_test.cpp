// The small picture components of a level: combo digits on both layers, the
// press effect of a grid cell, the
// random look from a built-in folder, a fixed letter and a fixed word picture.
// No scene uses the last three today; they are kept working for scenes that will.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "play/ComboEffect.h"
#include "play/LetterSet.h"
#include "support/PlayFixture.h"
#include "play/RandomButtonSet2.h"
#include "play/WordImageSet.h"
#include "support/ScreenCheck.h"

namespace tv::test {
namespace {

class Decorations : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Load(Row(GameMode::Numbers, 3, 10));
  }
  // An image at the scene's root carrying component T, started.
  template <class T>
  T* Picture(const std::function<void(T&)>& set = {}) {
    GameObject* o = GameObject::Create("Picture");
    o->AddComponent<Image>();
    T* c = o->AddComponent<T>();
    if (set) set(*c);
    Frames(1);
    return c;
  }
  static std::shared_ptr<Sprite> SpriteOf(Component* c) { return c->gameObject()->GetComponent<Image>()->sprite(); }
};

TEST_F(Decorations, ComboDigitsOnBothLayers) {
  struct Case {
    int combo;
    int ones, tens;  // -1: that place is off
  };
  // 100 or more shows 99, glow included: a glow without a sprite is a plain box.
  const Case cases[] = {{2, 2, -1}, {9, 9, -1}, {10, 0, 1}, {57, 7, 5}, {99, 9, 9}, {100, 9, 9}, {120, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE("combo " + std::to_string(c.combo));
    auto* combo = GameObject::Instantiate(*gm->Combo, gm->gameUI)->GetComponent<ComboEffect>();
    combo->ComboSet(c.combo);
    EXPECT_EQ(combo->Num[0]->sprite(), gm->Numbers[static_cast<size_t>(c.ones)]);
    EXPECT_EQ(combo->NumAdd[0]->sprite(), gm->NumbersAdd[static_cast<size_t>(c.ones)]);
    for (Image* tens : {combo->Num[1], combo->NumAdd[1]}) EXPECT_EQ(tens->enabled(), c.tens >= 0);
    if (c.tens >= 0) {
      EXPECT_EQ(combo->Num[1]->sprite(), gm->Numbers[static_cast<size_t>(c.tens)]);
      EXPECT_EQ(combo->NumAdd[1]->sprite(), gm->NumbersAdd[static_cast<size_t>(c.tens)]);
    }
    for (Image* layer : {combo->Num[0], combo->NumAdd[0], combo->Num[1], combo->NumAdd[1]}) {
      if (layer->enabled()) EXPECT_NE(layer->sprite(), nullptr);
    }
    EXPECT_TRUE(Logged(std::to_string(c.combo)));
    GameObject::Destroy(combo->gameObject());
  }
}

// A grid cell has no entry picture to copy: its effect pops the cell in the
// candy colour it keeps. A shown picture without a sprite is a plain box.
TEST_F(Decorations, APressedGridCellPopsInTheCandyItKeeps) {
  for (int mode : {GameMode::Place, GameMode::MovementFlash}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Load(Row(mode, 3, 9, 3));
    StartPlay();
    ToAnswer();
    Enter(4);
    GameObject* cell = gm->AnserButtons[4];
    GameObject* effect = cell->FindChild("AnswerImageEff");
    ASSERT_NE(effect, nullptr);
    std::function<void(GameObject&)> noPlainBoxes = [&](GameObject& o) {
      const Image* image = o.GetComponent<Image>();
      if (image && image->enabled() && image->alpha() > 0.02f) EXPECT_NE(image->sprite(), nullptr) << o.name();
      for (const auto& child : o.children()) {
        if (child->activeSelf()) noPlainBoxes(*child);
      }
    };
    for (int frame = 0; frame < 24; ++frame) {  // the burst and past its end
      noPlainBoxes(*effect);
      Frames(1);
    }
    GameObject* pop = effect->FindChild("Pop");
    ASSERT_NE(pop, nullptr);
    const auto& candy = pop->GetComponent<Image>()->sprite();
    EXPECT_NE(candy, gm->defaultAnswerButton);
    EXPECT_EQ(candy, cell->GetComponent<Image>()->sprite());
    const ScreenRect a = RectOf(*pop), b = RectOf(*cell);
    EXPECT_FLOAT_EQ(a.left, b.left);
    EXPECT_FLOAT_EQ(a.top, b.top);
    EXPECT_FLOAT_EQ(a.right, b.right);
    EXPECT_FLOAT_EQ(a.bottom, b.bottom);
  }
}

TEST_F(Decorations, RandomLookNeverDrawsTheFolderFirstPicture) {
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    auto* look = Picture<RandomButtonSet2>([](RandomButtonSet2& r) { r.StartSet = true; });
    ASSERT_EQ(look->sprites.size(), 10u);
    ASSERT_NE(SpriteOf(look), nullptr);
    seen.insert(SpriteOf(look)->name());
    GameObject::Destroy(look->gameObject());
  }
  EXPECT_EQ(seen.count(Resources::LoadAllSprites("texture/buttons2").front()->name()), 0u);
  EXPECT_GT(seen.size(), 5u);

  // Without StartSet the template's look stays until ButtonSet is asked for.
  auto* idle = Picture<RandomButtonSet2>();
  EXPECT_EQ(SpriteOf(idle), nullptr);
  idle->gameObject()->SendMessage("ButtonSet");
  EXPECT_NE(SpriteOf(idle), nullptr);
}

TEST_F(Decorations, RandomLookOverTwoPicturesAlwaysDrawsTheSecond) {
  // A folder of two: a copy of the first two cell looks.
  const std::string root = dataDir + "/resources";
  const std::string from = std::string(TOLVANE_BINARY_DIR) + "/content/resources/texture/buttons2/";
  std::filesystem::create_directories(root + "/texture/pair");
  for (const char* name : {"0.png", "1.png"}) std::filesystem::copy_file(from + name, root + "/texture/pair/" + name);
  Resources::SetRoot(root);
  for (int i = 0; i < 20; ++i) {
    auto* look = Picture<RandomButtonSet2>([](RandomButtonSet2& r) {
      r.fileName = "texture/pair";
      r.StartSet = true;
    });
    ASSERT_NE(SpriteOf(look), nullptr);
    EXPECT_EQ(SpriteOf(look), look->sprites[1]);
    GameObject::Destroy(look->gameObject());
  }
  Resources::SetRoot(std::string(TOLVANE_BINARY_DIR) + "/content/resources");
}

TEST_F(Decorations, LetterAndWordPicturesByNumberAndName) {
  auto* letter = Picture<LetterSet>([](LetterSet& l) { l.LetterNum = 3; });
  EXPECT_EQ(SpriteOf(letter), gm->letter[3]);
  auto* missingLetter = Picture<LetterSet>([](LetterSet& l) { l.LetterNum = 99; });
  EXPECT_EQ(SpriteOf(missingLetter), nullptr);
  EXPECT_TRUE(Logged("LetterSet: no letter 99"));

  auto* word = Picture<WordImageSet>([](WordImageSet& w) {
    w.FileName = "letter";
    w.SpriteNum = "letter_7";
  });
  ASSERT_NE(SpriteOf(word), nullptr);
  EXPECT_EQ(SpriteOf(word)->name(), "letter_7");
  EXPECT_TRUE(Logged("sprites : " + std::to_string(gm->letter.size())));
  auto* missingWord = Picture<WordImageSet>([](WordImageSet& w) {
    w.FileName = "letter";
    w.SpriteNum = "no such picture";
  });
  EXPECT_EQ(SpriteOf(missingWord), nullptr);
}

}  // namespace
}  // namespace tv::test
