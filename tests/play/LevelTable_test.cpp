// The level table: the shipped one keeps every rule; a broken row is named.
#include "play/LevelTable.h"

#include <gtest/gtest.h>

#include "base/GameConfig.h"

namespace tv {
namespace {

// Tests the level table in its two stages. Load and Parse turn JSON into a table, or return
// nothing and fill in the error text when the structure or a field's type is wrong. Check then
// goes through a parsed table and returns one text for each broken rule, measured against the
// expected number of levels and challenges and against the content limits passed in. A row that
// breaks a rule therefore still parses, and each test has to look at the stage it means.
TEST(LevelTableTest, TheShippedTableKeepsEveryRule) {
  std::string error;
  auto table = LevelTable::Load(LevelTable::DefaultPath(), error);
  ASSERT_TRUE(table) << error;
  ContentLimits limits;
  limits.geometryPictures = 10;
  for (int& f : limits.shapeFamilies) f = 10;
  auto problems = table->Check(GameConfig::kMaxLevel, GameConfig::kMaxChallenge, limits);
  for (const auto& p : problems) ADD_FAILURE() << p;
  // Every mode is met in the first two stages.
  bool seen[6] = {};
  for (int level = 1; level <= 10; ++level) seen[table->Level(level)->gameMode] = true;
  for (int mode = 0; mode < 6; ++mode) EXPECT_TRUE(seen[mode]) << mode;
  ASSERT_NE(table->Challenge(15), nullptr);
  EXPECT_TRUE(table->Challenge(15)->challenge);
}

TEST(LevelTableTest, EachBrokenRuleIsReportedWithItsRow) {
  // Fields that are valid in themselves, shared by the rows whose fault lies elsewhere.
  const std::string ok = R"("MaxRound":10,"MaxNum":3,"randomNum":10)";
  struct Case {
    std::string row;
    std::string expected;
  } cases[] = {
      {R"({"level":1,"gameMode":0,"MaxRound":0,"MaxNum":3,"randomNum":10})", "MaxRound must be at least 1"},
      {R"({"level":1,"gameMode":0,"MaxRound":10,"MaxNum":9,"randomNum":10,"RotateOk":true,"RotateDegree":[180]})",
       "without RepeatOk the 8 allowed values cannot fill 9 items"},
      {R"({"level":1,"gameMode":0,)" + ok + R"(,"RotateOk":true})", "RotateOk needs at least one angle"},
      {R"({"level":1,"gameMode":4,"MaxRound":10,"MaxNum":3,"randomNum":9,"RepeatOk":true})",
       "MovementFlash never repeats a cell"},
      {R"({"level":1,"gameMode":4,"MaxRound":10,"MaxNum":3,"randomNum":9,"RotateOk":true,"RotateDegree":[90,180]})",
       "MovementFlash turns by one angle at most"},
      {R"({"level":1,"gameMode":4,"MaxRound":10,"MaxNum":3,"randomNum":16})", "randomNum at most 10"},
      {R"({"level":1,"gameMode":2,"MaxRound":10,"MaxNum":3,"randomNum":12})", "square grid"},
      {R"({"level":1,"gameMode":1,"MaxRound":10,"MaxNum":3,"randomNum":9})", "exceeds the 8 pictures"},
      {R"({"level":1,"gameMode":3,"MaxRound":12,"MaxNum":1,"randomNum":4,"gameLevel":2})",
       "exceeds the 10 families of shape bundle 2"},
      {R"({"level":1,"gameMode":7,)" + ok + "}", "gameMode must be 0 to 5"},
      {R"({"level":101,"gameMode":0,)" + ok + "}", "level number must be 1 to 1"},
  };
  ContentLimits limits;
  // Eight pictures make the geometry row with nine values one too many, and ten families per
  // bundle do the same for the shape row with twelve rounds.
  limits.geometryPictures = 8;
  for (int& f : limits.shapeFamilies) f = 10;
  for (const Case& c : cases) {
    std::string error;
    auto table = LevelTable::Parse(R"({"rows":[)" + c.row + "]}", error);
    ASSERT_TRUE(table) << error;
    // Only one level is expected, which is why the row numbered 101 is told that the range is "1
    // to 1".
    auto problems = table->Check(1, 0, limits);
    bool found = false;
    // A row may break several rules, so one matching problem is enough. Both parts must hold for
    // the same text: it contains the expected words, and finding "row 1 (" at position 0 means
    // that it begins with the row's name.
    for (const auto& p : problems) found = found || (p.find(c.expected) != std::string::npos && p.rfind("row 1 (", 0) == 0);
    EXPECT_TRUE(found) << c.row << " gave " << (problems.empty() ? "nothing" : problems[0]);
  }
}

// The shape mode plays one item of its four variants whatever MaxNum and
// randomNum say, so no rule about them applies to its rows.
TEST(LevelTableTest, AShapeRowsItemsAndValuesAreTheModes) {
  ContentLimits limits;
  for (int& f : limits.shapeFamilies) f = 10;
  // One pair lies below what other modes need and the other far above the four variants, so a size
  // rule applied by mistake would show at either end.
  for (const char* sizes : {R"("MaxNum":0,"randomNum":0)", R"("MaxNum":7,"randomNum":30)"}) {
    std::string error;
    auto table = LevelTable::Parse(
        std::string(R"({"rows":[{"level":1,"gameMode":3,"MaxRound":10,"gameLevel":1,)") + sizes + "}]}", error);
    ASSERT_TRUE(table) << error;
    for (const auto& p : table->Check(1, 0, limits)) ADD_FAILURE() << sizes << ": " << p;
  }
}

TEST(LevelTableTest, DuplicatesGapsAndBadFieldsAreRefused) {
  std::string error;
  auto table = LevelTable::Parse(
      R"({"rows":[{"level":1,"gameMode":0,"MaxRound":10,"MaxNum":3,"randomNum":10},
                  {"level":1,"gameMode":0,"MaxRound":10,"MaxNum":3,"randomNum":10}]})",
      error);
  ASSERT_TRUE(table);
  // Two levels are expected but both rows claim level 1, so the table has a duplicate and a gap.
  // Exactly two problems must come back, the row's own first and the missing level after it.
  auto problems = table->Check(2, 0, {});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "row 2 (level 1): level number appears twice");
  EXPECT_EQ(problems[1], "level 2 has no row");

  // These fail in parsing, before any rule is checked: a list at the top, text for a number, a row
  // without randomNum, and the number 1 where true or false is needed.
  for (std::string bad : {std::string("[]"), std::string("{\"rows\":[{\"level\":\"one\"}]}"),
                          std::string("{\"rows\":[{\"level\":1,\"gameMode\":0,\"MaxRound\":1,\"MaxNum\":1}]}"),
                          std::string("{\"rows\":[{\"level\":1,\"gameMode\":0,\"MaxRound\":1,\"MaxNum\":1,"
                                      "\"randomNum\":2,\"RepeatOk\":1}]}")}) {
    EXPECT_FALSE(LevelTable::Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tv
