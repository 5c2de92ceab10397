// The history page as a player reaches it from the player page: its charts,
// bests and calendar from a known history, the mode picker by tap and by
// arrow keys, Escape back to the player page, in both languages.
#include <gtest/gtest.h>

#include <filesystem>

#include "history/History.h"
#include "history/HistoryScreen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "support/ScreenCheck.h"
#include "support/TitleFixture.h"

namespace tv::test {
namespace {

HistoryEntry Play(const char* at, int mode, int corrects, double average) {
  HistoryEntry e;
  e.at = at;
  e.mode = mode;
  e.number = 3;
  e.items = 3;
  e.grid = 3;
  e.corrects = corrects;
  e.rounds = 10;
  e.accuracy = corrects * 10;
  e.average = average;
  e.fastest = average / 2;
  e.rank = corrects == 10 ? "S" : "B";
  e.points = corrects * 10;
  return e;
}

class HistoryPage : public TitleFixture, public ::testing::WithParamInterface<bool> {
 protected:
  std::string TextAt(const std::string& path) const {
    GameObject* o = At(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  int Count(const std::string& path, const std::string& name) const {
    GameObject* o = At(path);
    int n = 0;
    if (!o) return -1;
    for (const auto& child : o->children()) n += child->name() == name && !child->destroyed();
    return n;
  }
  void Look(const std::string& name) {
    std::filesystem::create_directories(std::string(TOLVANE_BINARY_DIR) + "/shots/history");
    Shot("history/" + name + (GetParam() ? "_ja" : "_en"));
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << name << ": " << fault;
  }
};

TEST_P(HistoryPage, ShowsTheChartsBestsAndDaysOfEachMode) {
  const bool ja = GetParam();
  // The fixture's day is 15 June 2024: played the 12th to the 15th, and
  // earlier a run of five days in May.
  HistoryData data;
  for (const char* at : {"2024-05-01T10:00:00", "2024-05-02T10:00:00", "2024-05-03T10:00:00",
                         "2024-05-04T10:00:00", "2024-05-05T10:00:00"}) {
    data.plays.push_back(Play(at, 0, 6, 3.5));
  }
  const char* june[] = {"2024-06-12T09:00:00", "2024-06-13T09:00:00", "2024-06-14T09:00:00",
                        "2024-06-15T09:00:00"};
  for (int i = 0; i < 4; ++i) data.plays.push_back(Play(june[i], 2, 6 + i, 2.6 + i * 0.1));
  data.plays.push_back(Play("2024-06-15T09:30:00", 2, 10, 1.75));
  ASSERT_TRUE(History::Write(data));

  OpenTitle([ja](SaveData& s) { s.language = ja ? 1 : 0; });
  Frames(10);
  Tap("MainUI/PlayerButton");
  Tap("UserInfo/Card/HistoryButton");
  ASSERT_TRUE(Shown("History"));
  EXPECT_FALSE(Shown("UserInfo"));
  // The mode played last comes first.
  EXPECT_EQ(TextAt("History/ModeName"), ja ? "マス" : "Cells");
  EXPECT_EQ(Count("History/Charts/AccuracyPlot", "Point"), 5);
  EXPECT_EQ(Count("History/Charts/ReactionPlot", "Segment"), 4);
  EXPECT_EQ(TextAt("History/Bests/BestRank"), "S");
  EXPECT_EQ(TextAt("History/Bests/BestAccuracy"), "100%");
  EXPECT_EQ(TextAt("History/Bests/BestFastest"), ja ? "0.88秒" : "0.88 s");
  EXPECT_EQ(TextAt("History/Calendar/Streaks"), ja ? "れんぞく 4日   さいちょう 5日" : "Streak 4 days   Longest 5");
  // June 2024 begins on a Saturday: the 15th is the last cell of the third row.
  EXPECT_EQ(TextAt("History/Calendar/Day20/Number"), "15");
  EXPECT_TRUE(Shown("History/Calendar/Day20/Played"));
  EXPECT_TRUE(Shown("History/Calendar/Day20/Today"));
  EXPECT_FALSE(Shown("History/Calendar/Day16/Played"));
  Look("cells");

  // On past the last mode to the first, then to a mode never played.
  Tap("History/HistoryNext", 2);
  Tap("History/HistoryNext", 2);
  Tap("History/HistoryNext", 2);
  Tap("History/HistoryNext", 2);
  EXPECT_EQ(TextAt("History/ModeName"), ja ? "すうじ" : "Digits");
  EXPECT_EQ(Count("History/Charts/AccuracyPlot", "Point"), 5);
  EXPECT_EQ(TextAt("History/Bests/BestRank"), "B");
  EXPECT_FALSE(Shown("History/Charts/Empty"));
  Input::QueueKeyDown(SDLK_RIGHT);
  Frames(2);
  EXPECT_EQ(TextAt("History/ModeName"), ja ? "え" : "Pictures");
  EXPECT_EQ(Count("History/Charts/AccuracyPlot", "Point"), 0);
  EXPECT_TRUE(Shown("History/Charts/Empty"));
  EXPECT_EQ(TextAt("History/Bests/BestRank"), "-");
  Look("empty");
  Input::QueueKeyDown(SDLK_LEFT);
  Frames(2);
  EXPECT_EQ(TextAt("History/ModeName"), ja ? "すうじ" : "Digits");

  Input::QueueKeyDown(SDLK_ESCAPE);
  Frames(40);
  EXPECT_FALSE(Shown("History"));
  EXPECT_TRUE(Shown("UserInfo"));
  EXPECT_NEAR(At("UserInfo")->transform().localPosition().x, 0, 0.01);
}

TEST_P(HistoryPage, ShowsTheSpanOverTimeAndEarlierMonths) {
  const bool ja = GetParam();
  HistoryData data;
  // A play in March, span tests of the cells in April and June; today is 15 June 2024.
  data.plays.push_back(Play("2024-03-30T10:00:00", 2, 8, 2.5));
  for (auto [at, span] : {std::pair{"2024-04-02T10:00:00", 3.5}, std::pair{"2024-06-10T10:00:00", 4.75},
                          std::pair{"2024-06-15T08:00:00", 4.25}}) {
    HistoryEntry e = Play(at, 2, 5, 3.0);
    e.kind = "span";
    e.rank = "";
    e.span = span;
    data.plays.push_back(e);
  }
  // Span tests rolled into a summary still count for the best.
  MonthSummary old;
  old.month = 202402;
  old.mode = 2;
  HistoryEntry rolled = Play("2024-02-03T10:00:00", 2, 5, 3.0);
  rolled.kind = "span";
  rolled.rank = "";
  rolled.span = 5.5;
  old.Add(rolled);
  data.months.push_back(old);
  ASSERT_TRUE(History::Write(data));

  OpenTitle([ja](SaveData& s) { s.language = ja ? 1 : 0; });
  Frames(10);
  Tap("MainUI/PlayerButton");
  Tap("UserInfo/Card/HistoryButton");
  ASSERT_TRUE(Shown("History"));
  EXPECT_EQ(TextAt("History/ModeName"), ja ? "マス" : "Cells");
  EXPECT_EQ(Count("History/Charts/SpanPlot", "Point"), 3);
  EXPECT_EQ(Count("History/Charts/SpanPlot", "Segment"), 2);
  EXPECT_FALSE(Shown("History/Charts/SpanEmpty"));
  // The span tests are no plays of the accuracy and reaction charts.
  EXPECT_EQ(Count("History/Charts/AccuracyPlot", "Point"), 1);
  EXPECT_EQ(TextAt("History/Bests/BestSpan"), "5.5");
  EXPECT_EQ(TextAt("History/Calendar/Month"), ja ? "2024年6月" : "June 2024");
  EXPECT_FALSE(At("History/Calendar/CalendarNext")->GetComponent<Button>()->IsInteractable());
  Look("spans");

  // Back to April: 1 April 2024 is a Monday, so the 2nd is the third cell.
  Tap("History/Calendar/CalendarPrev", 2);
  Input::QueueKeyDown(SDLK_PAGEUP);
  Frames(2);
  EXPECT_EQ(TextAt("History/Calendar/Month"), ja ? "2024年4月" : "April 2024");
  EXPECT_EQ(TextAt("History/Calendar/Day2/Number"), "2");
  EXPECT_TRUE(Shown("History/Calendar/Day2/Played"));
  EXPECT_FALSE(Shown("History/Calendar/Day16/Today"));
  Look("april");
  // February, the first month with a play, is as far back as it goes.
  for (int i = 0; i < 4; ++i) Tap("History/Calendar/CalendarPrev", 2);
  EXPECT_EQ(TextAt("History/Calendar/Month"), ja ? "2024年2月" : "February 2024");
  EXPECT_TRUE(Shown("History/Calendar/Day6/Played"));  // 1 February 2024 is a Thursday
  EXPECT_FALSE(At("History/Calendar/CalendarPrev")->GetComponent<Button>()->IsInteractable());
  Input::QueueKeyDown(SDLK_PAGEDOWN);
  Frames(2);
  EXPECT_EQ(TextAt("History/Calendar/Month"), ja ? "2024年3月" : "March 2024");

  // Shapes have no span test.
  Tap("History/HistoryNext", 2);
  EXPECT_TRUE(Shown("History/Charts/SpanEmpty"));
  EXPECT_EQ(TextAt("History/Charts/SpanEmpty"),
            ja ? "かたちはひとつずつ：スパンなし" : "Shapes have no span: one figure at a time");
  EXPECT_EQ(TextAt("History/Bests/BestSpan"), "-");
}

INSTANTIATE_TEST_SUITE_P(Languages, HistoryPage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
