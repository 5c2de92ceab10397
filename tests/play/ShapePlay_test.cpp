// The shape mode played headless: the family order, the question and answer
// pictures from the level's shape bundle, the pressed picture, the reveal of
// a wrong answer, keyboard play and a missing bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "support/PlayFixture.h"
#include "play/shape.h"

namespace tv::test {
namespace {

// Plays whole levels of shape mode through the fixture's input helpers and compares pictures,
// counters and answers along the way. Apart from the missing-bundle test, each test stores a
// generated bundle in `bundles`, loads a level with LoadShape, then goes through StartPlay,
// ToAnswer, an entry and a confirmation. Shown() tells which variant the round asks for, and
// Variant() fetches the expected sprite from the same bundle. SameSprite compares texture, rect
// and name instead of pointers, and an empty picture never matches, not even another empty one.
bool SameSprite(const std::shared_ptr<Sprite>& a, const std::shared_ptr<Sprite>& b) {
  return a && b && a->texture() == b->texture() && a->rect() == b->rect() && a->name() == b->name();
}

class ShapePlay : public PlayFixture {
 protected:
  // The bundle number goes into gameLevel, so 2 makes the level read CacheShape2. The 1 and 4 come
  // back as MaxNum and randomNum: one digit to answer, out of four variants.
  LevelConfig ShapeRow(int rounds, int bundle) {
    LevelConfig row = Row(GameMode::Shape, 1, 4, rounds);
    row.gameLevel = bundle;
    return row;
  }
  void LoadShape(const LevelConfig& row) {
    Load(row);
    sp = gm->gameObject()->GetComponent<shape>();
    ASSERT_NE(sp, nullptr);
  }
  // Variant `v` of `family` straight from a bundle.
  static std::shared_ptr<Sprite> Variant(AssetBundle& bundle, int family, int v) {
    // A family's number is its name in the bundle and a variant's number is the sprite's name. An
    // absent variant gives null, which SameSprite then rejects.
    for (auto& s : bundle.LoadAllSprites(std::to_string(family))) {
      if (s->name() == std::to_string(v)) return s;
    }
    return nullptr;
  }
  void WaitForQuestion() { StepUntil([this] { return gm->QusstionCountDownOK; }, 200); }
  // With one digit per round, Num[0] is both the variant pictured and the right answer, from 0 to
  // 3.
  int Shown() const { return gm->Num[0]; }

  shape* sp = nullptr;
};

TEST_F(ShapePlay, ALevelUsesEachFamilyOnceWithTheShownVariantOnTheRightKey) {
  bundles->CacheShape0 = GeneratedBundle("shape0");
  LoadShape(ShapeRow(10, 0));
  EXPECT_EQ(gm->randomNum, 4);
  EXPECT_EQ(gm->MaxNum, 1);
  EXPECT_EQ(bm->MaxNum, 1);
  // Sorts a copy, because the rounds below still need the level's own order. Equality with 0 to 9
  // rules out both a repeated and a left-out family.
  std::vector<int> sorted = sp->orderNum;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(10);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted, all);
  AssetBundle& bundle = *bundles->CacheShape0;
  StartPlay();
  for (int r = 0; r < 10; ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    const int family = sp->orderNum[static_cast<size_t>(r)];
    EXPECT_TRUE(sp->q_image->enabled());
    EXPECT_TRUE(SameSprite(sp->q_image->sprite(), Variant(bundle, family, Shown())));
    ToAnswer();
    EXPECT_FALSE(sp->q_image->enabled());
    EXPECT_EQ(sp->currentNum, r + 1);
    // One line per round shows that the answer pictures are set once, not again on later frames.
    EXPECT_EQ(CountLogged("answer IMage set!!"), r + 1);
    for (int v = 0; v < 4; ++v) {
      EXPECT_TRUE(sp->a_image[static_cast<size_t>(v)]->enabled()) << v;
      EXPECT_TRUE(SameSprite(sp->a_image[static_cast<size_t>(v)]->sprite(), Variant(bundle, family, v))) << v;
    }
    Enter(Shown());
    EXPECT_TRUE(SameSprite(gm->ShapeModeImage->sprite(), Variant(bundle, family, Shown())));
    Confirm();
    EXPECT_EQ(gm->corrects, r + 1);
    WaitForNextRoundButton();
    // Checks both ways: the label must read FINISH in the tenth round (r == 9) and must not in the
    // nine before it.
    EXPECT_EQ(TextOf("NumRoundButton/Label") == "FINISH", r == 9);
    NextRound();
    // The last NextRound opens the result panel, so there is no further question to wait for.
    if (r < 9) WaitForQuestion();
  }
  EXPECT_TRUE(gm->resultUI->activeSelf());
}

TEST_F(ShapePlay, AWrongPickLeavesOnlyTheShownVariantUntilTheNextRound) {
  bundles->CacheShape0 = GeneratedBundle("shape0");
  LoadShape(ShapeRow(2, 0));
  StartPlay();
  ToAnswer();
  // Adding one modulo 4 stays on the four keys and always misses: 3 wraps round to 0.
  const int wrong = (Shown() + 1) % 4;
  Enter(wrong);
  EXPECT_EQ(gm->AnswerText, std::to_string(wrong));
  EXPECT_TRUE(SameSprite(gm->ShapeModeImage->sprite(), sp->a_image[static_cast<size_t>(wrong)]->sprite()));
  Confirm();
  EXPECT_EQ(gm->corrects, 0);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(sp->a_image[static_cast<size_t>(v)]->enabled(), v == Shown()) << v;
  NextRound();
  for (int v = 0; v < 4; ++v) EXPECT_TRUE(sp->a_image[static_cast<size_t>(v)]->enabled()) << v;
  EXPECT_FALSE(gm->ShapeModeImage->enabled());
}

TEST_F(ShapePlay, OneTurnedRoundFromBundleTwoPlayedByKeys) {
  bundles->CacheShape2 = GeneratedBundle("shape2");  // the only shape bundle loaded
  LevelConfig row = ShapeRow(1, 2);
  row.RotateOk = true;
  row.RotateDegree = {90};
  LoadShape(row);
  EXPECT_EQ(sp->orderNum, std::vector<int>{0});
  StartPlay();
  EXPECT_EQ(sp->q_image->transform().rotation(), 90.0f);
  EXPECT_TRUE(SameSprite(sp->q_image->sprite(), Variant(*bundles->CacheShape2, 0, Shown())));
  ToAnswer();
  for (int v = 0; v < 4; ++v) {
    Image* picture = sp->a_image[static_cast<size_t>(v)];
    EXPECT_TRUE(SameSprite(picture->sprite(), Variant(*bundles->CacheShape2, 0, v))) << v;
    EXPECT_EQ(picture->transform().rotation(), 0.0f) << v;
    // A turned parent would turn the picture although its own rotation is 0, so both are checked.
    EXPECT_EQ(picture->gameObject()->parent()->transform().rotation(), 0.0f) << v;
  }
  // Keys count from 1 and variants from 0: for variant 2 this presses the 3 key, and AnswerText
  // becomes "2".
  Key(static_cast<SDL_Keycode>(SDLK_1 + Shown()));
  EXPECT_EQ(gm->AnswerText, std::to_string(Shown()));
  Key(SDLK_RETURN);
  EXPECT_EQ(gm->corrects, 1);
  WaitForNextRoundButton();
  EXPECT_EQ(TextOf("NumRoundButton/Label"), "FINISH");
}

TEST_F(ShapePlay, AMissingShapeBundleLeavesThePicturesEmptyAndPlayGoesOn) {
  LoadShape(ShapeRow(1, 1));  // bundle "shape1" is not loaded
  StartPlay();
  EXPECT_EQ(sp->q_image->sprite(), nullptr);
  EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                          [](const Entry& e) { return e.message.find("no shape bundle 1") != std::string::npos; }));
  ToAnswer();
  // The answer is a number drawn apart from the pictures, so the round can still be won without
  // them.
  Enter(Shown());
  Confirm();
  EXPECT_EQ(gm->corrects, 1);
}

}  // namespace
}  // namespace tv::test
