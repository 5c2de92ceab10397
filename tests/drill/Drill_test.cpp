// The span test's staircase, the sizes practice and span trials take from the
// level table, the fitting of a practice setup to its mode, and the setup as
// the stored settings keep it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "drill/Drill.h"
#include "play/GameManager.h"
#include "play/LevelTable.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "support/EngineFixture.h"

namespace tv::test {
namespace {

// 'R' a right answer, 'W' a wrong one.
void Answer(SpanStaircase& s, const std::string& answers) {
  for (char c : answers) s.Record(c == 'R');
}

TEST(SpanStaircase, StepsTurnsAndSpan) {
  struct Case {
    const char* answers;
    int items;                 // items of the next trial
    std::vector<int> reversals;
    bool done;
    double span;
  };
  const Case cases[] = {
      // One item more per right answer; a single wrong answer does not step down.
      {"RR", 5, {}, false, 5},
      {"RWR", 5, {}, false, 5},
      // Two wrong in a row step down; the turn counts where it turned.
      {"RRWW", 4, {5}, false, 5},
      // Wrong, right, wrong is no pair.
      {"WRW", 4, {}, false, 4},
      // Down to the floor and no lower.
      {"WWWWWWWW", 1, {}, false, 1},
      // Six turns end the test: the last four of 4,3,4,3,4,3 average 3.5.
      {"RWWRWWRWWR", 4, {4, 3, 4, 3, 4, 3}, true, 3.5},
      // Right at the top stays at the top until the trials run out.
      {"RRRRRRRRRRRRRRRRRRRRRRRRRRRRRR", 8, {}, true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    SpanStaircase s(1, 8);
    EXPECT_EQ(s.items(), 3);
    Answer(s, c.answers);
    EXPECT_EQ(s.items(), c.items);
    EXPECT_EQ(s.reversals(), c.reversals);
    EXPECT_EQ(s.Done(), c.done);
    EXPECT_DOUBLE_EQ(s.Span(), c.span);
  }
}

TEST(SpanStaircase, CountsTrialsAndStopsOnceDone) {
  SpanStaircase s(1, 8);
  Answer(s, "RWWRWWRWWR");
  EXPECT_EQ(s.trials(), 10);
  EXPECT_EQ(s.rights(), 4);
  EXPECT_EQ(s.longestRight(), 3);  // every right answer came at three items
  Answer(s, "RRR");  // a finished test takes no more trials
  EXPECT_EQ(s.trials(), 10);
  EXPECT_DOUBLE_EQ(s.Span(), 3.5);
  // A narrow range still starts inside it.
  EXPECT_EQ(SpanStaircase(1, 2).items(), 2);
}

TEST(DrillSizes, GridsGrowWithTheItemsAsTheLevelsHaveThem) {
  std::string error;
  std::optional<LevelTable> table = LevelTable::Load(LevelTable::DefaultPath(), error);
  ASSERT_TRUE(table) << error;
  const DrillSizes sizes = DrillSizes::FromTable(*table);
  EXPECT_EQ(sizes.modes[GameMode::Numbers].maxItems, 8);
  EXPECT_EQ(sizes.modes[GameMode::Place].maxItems, 10);
  EXPECT_EQ(sizes.modes[GameMode::Shape].maxItems, 1);
  EXPECT_EQ(sizes.modes[GameMode::Place].grids, (std::vector<int>{9, 16, 25}));
  const struct {
    int mode, items, cells;
  } grids[] = {{GameMode::Place, 1, 9},  {GameMode::Place, 3, 9},          {GameMode::Place, 4, 16},
               {GameMode::Place, 7, 25}, {GameMode::Place, 12, 25},        {GameMode::MovementFlash, 8, 9},
               {GameMode::Numbers, 5, 0}, {GameMode::Flash, 3, 0}};
  for (const auto& g : grids) EXPECT_EQ(sizes.GridFor(g.mode, g.items), g.cells) << g.mode << " " << g.items;
}

TEST(DrillSetup, FitsWhatTheModeAllows) {
  const DrillSizes& sizes = DrillSizes::Shipped();
  struct Case {
    const char* what;
    DrillSetup in;
    int items, grid;
    bool turn, mirror, repeat;
    float showing;
  };
  auto setup = [](int mode, int items, int grid, bool turn, bool mirror, bool repeat, float showing) {
    DrillSetup s;
    s.mode = mode;
    s.items = items;
    s.grid = grid;
    s.turn = turn;
    s.mirror = mirror;
    s.repeat = repeat;
    s.showing = showing;
    return s;
  };
  const Case cases[] = {
      {"items within the levels' range", setup(0, 40, 0, false, false, false, 1), 8, 0, false, false, false, 1},
      {"at least one item", setup(1, -3, 0, false, false, false, 1), 1, 0, false, false, false, 1},
      {"a grid too small gives way", setup(2, 7, 9, true, true, true, 1), 7, 25, true, false, false, 1},
      {"a larger grid is kept", setup(2, 2, 25, false, false, false, 1), 2, 25, false, false, false, 1},
      {"a grid the levels never use", setup(2, 2, 12, false, false, false, 1), 2, 9, false, false, false, 1},
      {"one shape at a time", setup(3, 5, 9, true, true, true, 1), 1, 0, true, false, false, 1},
      {"flashed digits mirror", setup(5, 8, 0, true, true, false, 1), 8, 0, true, true, false, 1},
      {"showing time bounds", setup(0, 3, 0, false, false, false, 9), 3, 0, false, false, false, 3},
      {"showing time floor", setup(0, 3, 0, false, false, false, 0.01f), 3, 0, false, false, false, 0.3f},
      {"a showing time that is no number", setup(0, 3, 0, false, false, false, NAN), 3, 0, false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrillSetup s = c.in;
    s.Fit(sizes);
    EXPECT_EQ(s.items, c.items);
    EXPECT_EQ(s.grid, c.grid);
    EXPECT_EQ(s.turn, c.turn);
    EXPECT_EQ(s.mirror, c.mirror);
    EXPECT_EQ(s.repeat, c.repeat);
    EXPECT_FLOAT_EQ(s.showing, c.showing);
  }
}

TEST(DrillSetup, TwistsBecomeTheLevelsOwnSwitches) {
  DrillSetup s;
  s.mode = GameMode::Numbers;
  s.items = 5;
  s.turn = s.mirror = s.repeat = true;
  s.showing = 0.5f;
  LevelConfig c = s.Level(10);
  EXPECT_EQ(c.MaxNum, 5);
  EXPECT_EQ(c.MaxRound, 10);
  EXPECT_EQ(c.randomNum, 10);
  EXPECT_TRUE(c.RotateOk && c.MirrorOK && c.MirrorMix && c.RepeatOk);
  EXPECT_EQ(c.RotateDegree, (std::vector<std::int32_t>{90, 180, 270}));
  EXPECT_FALSE(c.PlaceRotate);
  EXPECT_FLOAT_EQ(c.showing, 0.5f);
  s.mode = GameMode::MovementFlash;
  s.grid = 9;
  c = s.Level(1);
  EXPECT_TRUE(c.PlaceRotate);
  EXPECT_FALSE(c.RotateOk);
  EXPECT_EQ(c.randomNum, 9);
}

TEST(DrillSetup, PicturesAndShapeSetsAreTheLevelsOwnSwitches) {
  DrillSetup s;
  s.pictures = true;
  s.shapes = 3;
  s.mode = GameMode::Flash;
  LevelConfig c = s.Level(10);
  EXPECT_TRUE(c.FlashGeo);
  EXPECT_EQ(c.gameLevel, 0);
  s.mode = GameMode::Shape;
  c = s.Level(10);
  EXPECT_FALSE(c.FlashGeo);
  EXPECT_EQ(c.gameLevel, 3);
  // Fitting keeps them to their modes and the shape sets there are.
  s.shapes = 7;
  s.Fit(DrillSizes::Shipped());
  EXPECT_EQ(s.shapes, DrillSetup::kShapeSets - 1);
  EXPECT_FALSE(s.pictures);
  s.mode = GameMode::Numbers;
  s.Fit(DrillSizes::Shipped());
  EXPECT_EQ(s.shapes, 0);
}

class StoredSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("tolvane-setup");
    Storage::SetPersistentDataPath(dir_);
    PlayerPrefs::Reload();
  }
  void TearDown() override {
    PlayerPrefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_F(StoredSetup, KeptAcrossStartsBesideTheOlderKeys) {
  PlayerPrefs::SetInt("NewGame", 0);
  PlayerPrefs::SetInt("ColourBlind", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  DrillSetup s;
  s.mode = GameMode::Place;
  s.items = 7;
  s.grid = 25;
  s.turn = true;
  s.repeat = true;
  s.showing = 0.7f;
  s.pictures = true;  // made in the flash mode, kept for it
  s.shapes = 2;
  ASSERT_TRUE(s.Store());
  PlayerPrefs::Reload();
  const DrillSetup back = DrillSetup::Stored(DrillSizes::Shipped());
  EXPECT_EQ(back.mode, s.mode);
  EXPECT_EQ(back.items, 7);
  EXPECT_EQ(back.grid, 25);
  EXPECT_TRUE(back.turn && back.repeat && back.pictures);
  EXPECT_FALSE(back.mirror);
  EXPECT_FLOAT_EQ(back.showing, 0.7f);
  EXPECT_EQ(back.shapes, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("NewGame", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ColourBlind", -1), 1);
}

TEST_F(StoredSetup, DamagedOrOutOfRangeValuesReadAsTheDefault) {
  const DrillSetup defaults;
  struct Case {
    const char* key;
    int value;
  };
  // Each damages one value; every field must come back as the default.
  const Case cases[] = {{"PracticeMode", 6},     {"PracticeMode", -1},      {"PracticeItems", 0},
                        {"PracticeItems", 11},   {"PracticeGrid", 12},      {"PracticeGrid", -9},
                        {"PracticeTurn", 2},     {"PracticeMirror", -1},    {"PracticeRepeat", 7},
                        {"PracticeShowing", 2},  {"PracticeShowing", 31},   {"PracticeShowing", INT32_MIN},
                        {"PracticePictures", 5}, {"PracticeShapes", 4},     {"PracticeShapes", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
    PlayerPrefs::SetInt(c.key, c.value);
    const DrillSetup s = DrillSetup::Stored(DrillSizes::Shipped());
    EXPECT_EQ(s.mode, defaults.mode);
    EXPECT_EQ(s.items, defaults.items);
    EXPECT_EQ(s.grid, defaults.grid);
    EXPECT_EQ(s.turn, defaults.turn);
    EXPECT_EQ(s.mirror, defaults.mirror);
    EXPECT_EQ(s.repeat, defaults.repeat);
    EXPECT_FLOAT_EQ(s.showing, defaults.showing);
    EXPECT_EQ(s.pictures, defaults.pictures);
    EXPECT_EQ(s.shapes, defaults.shapes);
    PlayerPrefs::DeleteKey(c.key);
  }
  // A settings file that is no settings file reads as the defaults too.
  ASSERT_TRUE(Storage::WriteAllText(PlayerPrefs::FilePath(), "{\"PracticeMode\": 2, \"PracticeItems\": "));
  PlayerPrefs::Reload();
  const DrillSetup s = DrillSetup::Stored(DrillSizes::Shipped());
  EXPECT_EQ(s.mode, defaults.mode);
  EXPECT_EQ(s.items, defaults.items);
}

}  // namespace
}  // namespace tv::test
