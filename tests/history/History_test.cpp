// The play history: lines that read back as written, damaged lines dropped
// one by one, appends after a torn line, the cap that folds old plays into
// monthly summaries, and the line a played level leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "history/History.h"
#include "history/HistoryStats.h"
#include "platform/storage/Storage.h"
#include "support/ResultFixture.h"
#include "support/EngineFixture.h"

namespace tv::test {
namespace {

// Builds a level line whose figures agree with each other: with 10 rounds, 9 corrects give an
// accuracy of 90 and 90 points. Reading checks ranges, so a test that wants a bad line spoils one
// value of this good one. Pass nullopt as fastest for a play without a right answer.
HistoryEntry Play(const std::string& at, int mode, int corrects, double average, const char* rank,
                  std::optional<double> fastest = 1.25) {
  HistoryEntry e;
  e.at = at;
  e.kind = "level";
  e.number = 12;
  e.mode = mode;
  e.items = 4;
  e.grid = mode == 2 ? 4 : 0;
  e.twists = {"turn", "mirror"};
  e.corrects = corrects;
  e.rounds = 10;
  e.accuracy = corrects * 10;
  e.average = average;
  e.fastest = fastest;
  e.rank = rank;
  e.points = corrects * 10;
  return e;
}

// Gives the raw file, past the parser, so a test can compare what is stored byte for byte.
std::string FileText() {
  std::string text;
  Storage::ReadAllText(History::FilePath(), text);
  return text;
}

// A fatal assertion needs a function that returns void, and it leaves this helper alone: the
// calling test runs on after a failed write.
void WriteFile(const std::string& text) { ASSERT_TRUE(Storage::WriteAllText(History::FilePath(), text)); }

class HistoryStore : public EngineFixture {};

TEST_F(HistoryStore, EntriesAndSummariesReadBackAsWritten) {
  HistoryEntry e = Play("2024-06-15T09:30:05", 2, 9, 2.347, "A");
  std::optional<HistoryEntry> back = HistoryEntry::FromJson(e.ToJson());
  ASSERT_TRUE(back);
  // Comparing the written lines covers every field that ToJson writes, without an equality
  // operator on the entry.
  EXPECT_EQ(back->ToJson(), e.ToJson());
  EXPECT_EQ(back->DayKey(), 20240615);
  EXPECT_EQ(back->twists, e.twists);
  // Not one right answer, so there is no fastest time. It has to come back as absent, not as zero.
  HistoryEntry none = Play("2024-06-15T09:30:05", 0, 0, 10, "G", std::nullopt);
  ASSERT_TRUE(HistoryEntry::FromJson(none.ToJson()));
  EXPECT_FALSE(HistoryEntry::FromJson(none.ToJson())->fastest);

  MonthSummary m;
  m.month = 202406;
  m.mode = 2;
  m.Add(e);
  m.Add(none);
  std::optional<MonthSummary> mb = MonthSummary::FromJson(m.ToJson());
  ASSERT_TRUE(mb);
  EXPECT_EQ(mb->ToJson(), m.ToJson());
  EXPECT_EQ(mb->plays, 2);
  EXPECT_EQ(mb->bestRank, "A");
  // Bit n of days stands for day n of the month. Both plays fell on the 15th, so two plays set one
  // bit.
  EXPECT_EQ(mb->days, 1u << 15);
}

TEST_F(HistoryStore, LinesWithValuesOutOfRangeAreNoEntries) {
  const std::string good = Play("2024-06-15T09:30:05", 1, 9, 2.5, "A").ToJson();
  ASSERT_TRUE(HistoryEntry::FromJson(good));
  // Replaces one value in a line known to be good, so a refusal can come from nothing else. The
  // value is itself JSON text, which is why strings in the table below carry their own quotes.
  auto with = [&](const std::string& key, const std::string& value) {
    nlohmann::json doc = nlohmann::json::parse(good);
    doc[key] = nlohmann::json::parse(value);
    return doc.dump();
  };
  // The cases mix wrong types with values of the right type that cannot be: 11 corrects against
  // the 10 rounds of the good line, 30 February, a fractional item count.
  const std::pair<const char*, const char*> bad[] = {
      {"mode", "6"},          {"mode", "-1"},         {"corrects", "11"},  // more right than rounds
      {"accuracy", "100.5"},  {"average", "-1"},      {"rank", "\"Z\""},
      {"kind", "\"cheat\""},  {"at", "\"2024-02-30T10:00:00\""},         {"at", "\"yesterday\""},
      {"twists", "[\"spin\"]"}, {"points", "-5"},     {"fastest", "\"quick\""},
      {"items", "1.5"},       {"number", "null"},
  };
  for (auto [key, value] : bad) {
    SCOPED_TRACE(std::string(key) + " = " + value);
    EXPECT_FALSE(HistoryEntry::FromJson(with(key, value)));
  }
  // Valid JSON that is not an object must be refused as quietly as half a line that does not parse
  // at all.
  EXPECT_FALSE(HistoryEntry::FromJson("[1,2]"));
  EXPECT_FALSE(HistoryEntry::FromJson(good.substr(0, good.size() / 2)));
}

TEST_F(HistoryStore, SpanTestsKeepTheirSpanAndPracticeStaysOutOfTheBests) {
  HistoryEntry span = Play("2024-06-15T09:30:05", 2, 6, 2.5, "");
  span.kind = "span";
  span.span = 4.25;
  std::optional<HistoryEntry> back = HistoryEntry::FromJson(span.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJson(), span.ToJson());
  ASSERT_TRUE(back->span);
  EXPECT_DOUBLE_EQ(*back->span, 4.25);
  // A level's line has no span and keeps its old shape; a span line needs one.
  const std::string level = Play("2024-06-15T09:30:05", 2, 6, 2.5, "B").ToJson();
  EXPECT_EQ(level.find("span"), std::string::npos);
  // Unlike a JSON null, a null pointer as value takes the key out altogether; other values are
  // parsed as JSON and set.
  auto edit = [](const std::string& line, const char* key, const char* value) {
    nlohmann::json doc = nlohmann::json::parse(line);
    if (value) {
      doc[key] = nlohmann::json::parse(value);
    } else {
      doc.erase(key);
    }
    return doc.dump();
  };
  EXPECT_FALSE(HistoryEntry::FromJson(edit(span.ToJson(), "span", nullptr)));
  EXPECT_FALSE(HistoryEntry::FromJson(edit(span.ToJson(), "span", "-1")));
  EXPECT_FALSE(HistoryEntry::FromJson(edit(level, "span", "3")));
  EXPECT_FALSE(HistoryEntry::FromJson(edit(level, "rank", "\"\"")));  // only a span test goes without a rank

  // Folded into a month: the span test stays apart from the plays, and a
  // month of practice alone has no bests.
  HistoryEntry practice = Play("2024-06-14T09:00:00", 2, 10, 0.9, "S");
  practice.kind = "practice";
  MonthSummary m;
  m.month = 202406;
  m.mode = 2;
  // The practice play has rank S and ten right answers, so it would take the bests if it were
  // counted among them. It still adds to plays and marks its day; the span test adds to spans
  // instead.
  m.Add(span);
  m.Add(practice);
  std::optional<MonthSummary> mb = MonthSummary::FromJson(m.ToJson());
  ASSERT_TRUE(mb);
  EXPECT_EQ(mb->ToJson(), m.ToJson());
  EXPECT_EQ(mb->plays, 1);
  EXPECT_EQ(mb->spans, 1);
  EXPECT_DOUBLE_EQ(*mb->bestSpan, 4.25);
  EXPECT_EQ(mb->bestRank, "");
  EXPECT_EQ(mb->days, (1u << 14) | (1u << 15));
  MonthSummary plain;
  plain.month = 202406;
  plain.mode = 1;
  plain.Add(Play("2024-06-14T09:00:00", 1, 9, 2.0, "A"));
  EXPECT_EQ(plain.ToJson().find("span"), std::string::npos);
  // The summary holds one play and no span test, so setting plays to 0 leaves it empty, and an
  // empty summary does not read back.
  EXPECT_FALSE(MonthSummary::FromJson(edit(plain.ToJson(), "plays", "0")));  // a summary of nothing

  // The practice play is now present twice, folded in the summary and as a line. Neither may make
  // a best, and its day, the 14th, counts once: with the 15th of the span test that gives two
  // days.
  HistoryData data;
  data.months.push_back(*mb);
  data.plays.push_back(practice);
  EXPECT_EQ(BestsOf(data, 2).plays, 0);
  EXPECT_EQ(BestsOf(data, 2).rank, "");
  EXPECT_DOUBLE_EQ(*BestSpan(data, 2), 4.25);
  EXPECT_EQ(PlayDays(data).size(), 2u);
}

// A span test left part-way keeps its line, marked, but never makes a best
// or a point on the span chart, in a line or folded into its month.
TEST_F(HistoryStore, APartialSpanTestIsKeptButIsNoBest) {
  HistoryEntry full = Play("2024-06-10T09:00:00", 2, 6, 2.5, "");
  full.kind = "span";
  full.span = 3.5;
  // The partial span of 6.5 is above the finished 3.5 on purpose: if it were counted, BestSpan
  // would return it.
  HistoryEntry left = Play("2024-06-15T09:30:05", 2, 6, 2.5, "");
  left.kind = "span";
  left.span = 6.5;
  left.partial = true;
  const std::string line = left.ToJson();
  EXPECT_NE(line.find("\"partial\":true"), std::string::npos) << line;
  EXPECT_EQ(full.ToJson().find("partial"), std::string::npos) << "finished tests keep their old shape";
  std::optional<HistoryEntry> back = HistoryEntry::FromJson(line);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->partial);
  EXPECT_EQ(back->ToJson(), line);
  auto edit = [](const std::string& text, const char* key, const char* value) {
    nlohmann::json doc = nlohmann::json::parse(text);
    doc[key] = nlohmann::json::parse(value);
    return doc.dump();
  };
  // The mark has one valid form, true on a span line. False, a number, or the mark on a level's
  // line makes the whole line unreadable.
  EXPECT_FALSE(HistoryEntry::FromJson(edit(line, "partial", "false")));
  EXPECT_FALSE(HistoryEntry::FromJson(edit(line, "partial", "1")));
  EXPECT_FALSE(HistoryEntry::FromJson(edit(Play("2024-06-15T09:30:05", 2, 6, 2.5, "B").ToJson(), "partial", "true")));

  HistoryData data;
  data.plays = {full, left};
  EXPECT_DOUBLE_EQ(*BestSpan(data, 2), 3.5);
  // Both entries are span tests, so LastPlays finds none, while LastSpans leaves out the partial
  // one.
  ASSERT_EQ(LastSpans(data, 2, 30).size(), 1u);
  EXPECT_TRUE(LastPlays(data, 2, 30).empty());
  EXPECT_EQ(PlayDays(data).size(), 2u);  // a day played all the same

  MonthSummary m;
  m.month = 202406;
  m.mode = 2;
  m.Add(left);
  std::optional<MonthSummary> mb = MonthSummary::FromJson(m.ToJson());
  // One span test and no best span is a valid summary, and it must read back or the day played
  // would be lost with it.
  ASSERT_TRUE(mb) << m.ToJson();
  EXPECT_EQ(mb->spans, 1);
  EXPECT_FALSE(mb->bestSpan);
  // With the lines gone, the answers below can come from the summary alone.
  data.plays.clear();
  data.months = {*mb};
  EXPECT_FALSE(BestSpan(data, 2));
  EXPECT_EQ(PlayDays(data).size(), 1u);
}

TEST_F(HistoryStore, ATornLineIsDroppedAndTheNextAppendStaysWhole) {
  const std::string first = Play("2024-06-14T20:00:00", 0, 10, 1.5, "S").ToJson();
  const std::string torn = Play("2024-06-15T08:00:00", 0, 8, 2.0, "B").ToJson();
  // The second line stops after 40 characters and has no line end, as after a write cut short.
  WriteFile(first + "\n" + torn.substr(0, 40));
  HistoryData read = History::Read();
  ASSERT_EQ(read.plays.size(), 1u);
  EXPECT_EQ(read.dropped, 1);

  // Were the new line joined to the torn tail, both would be dropped and one play would remain.
  // Two plays and still one dropped line show that it began on a line of its own.
  ASSERT_TRUE(History::Append(Play("2024-06-15T09:00:00", 3, 7, 3.0, "C")));
  read = History::Read();
  ASSERT_EQ(read.plays.size(), 2u);
  EXPECT_EQ(read.plays[1].mode, 3);
  EXPECT_EQ(read.dropped, 1);
  // The first line is untouched, byte for byte.
  EXPECT_EQ(FileText().substr(0, first.size() + 1), first + "\n");
}

TEST_F(HistoryStore, PastTheCapTheOldestPlaysFoldIntoTheirMonths) {
  HistoryData data;
  // Two months of plays in two modes, then a recent run.
  for (int i = 0; i < History::kMaxPlays; ++i) {
    // The first 600 plays fall in March, the rest in April. Each pair of plays shares a day, one
    // in each mode: i = 0 and 1 give day 1, 54 and 55 day 28, 56 and 57 day 1 again. Play 7, in
    // mode 1, is the one outstanding play and among the first to fold.
    const bool early = i < 600;
    char at[32];
    std::snprintf(at, sizeof at, "2024-%02d-%02dT10:00:00", early ? 3 : 4, 1 + (i / 2) % 28);
    data.plays.push_back(Play(at, i % 2, i == 7 ? 10 : 6, i == 7 ? 1.1 : 3.0, i == 7 ? "S" : "D",
                              i == 7 ? std::optional<double>(0.8) : std::nullopt));
  }
  ASSERT_TRUE(History::Write(data));
  // Below the cap nothing folds.
  HistoryData before = History::Read();
  // Exactly kMaxPlays plays still fit; it takes one more to start the folding.
  ASSERT_EQ(before.plays.size(), static_cast<size_t>(History::kMaxPlays));
  EXPECT_TRUE(before.months.empty());

  // Going one over the cap folds down to kKeepPlays, not just back to the cap, so the next appends
  // have room. Mode 5 occurs nowhere else here and marks the newest play.
  ASSERT_TRUE(History::Append(Play("2024-06-15T09:00:00", 5, 9, 2.0, "A")));
  HistoryData after = History::Read();
  EXPECT_EQ(after.dropped, 0);
  ASSERT_EQ(after.plays.size(), static_cast<size_t>(History::kKeepPlays));
  EXPECT_EQ(after.plays.back().mode, 5);
  // Folded and kept plays together must make up everything ever written, so none is lost or
  // counted twice.
  int folded = 0;
  for (const MonthSummary& m : after.months) folded += m.plays;
  EXPECT_EQ(folded + History::kKeepPlays, History::kMaxPlays + 1);
  // March in mode 1 kept the best play, its rank and its fastest answer.
  auto march = std::find_if(after.months.begin(), after.months.end(),
                            [](const MonthSummary& m) { return m.month == 202403 && m.mode == 1; });
  ASSERT_NE(march, after.months.end());
  EXPECT_EQ(march->plays, 250);  // the odd plays among the 501 folded
  EXPECT_EQ(march->bestRank, "S");
  EXPECT_DOUBLE_EQ(march->bestAccuracy, 100);
  // The other plays folded here have no fastest time, and those absent values must not displace
  // the 0.8 of play 7.
  ASSERT_TRUE(march->fastest);
  EXPECT_DOUBLE_EQ(*march->fastest, 0.8);
  EXPECT_EQ(march->days, 0x1FFFFFFEu);  // days 1 to 28
  // Summaries come first, oldest first.
  EXPECT_TRUE(std::is_sorted(after.months.begin(), after.months.end(),
                             [](const MonthSummary& a, const MonthSummary& b) { return a.month < b.month; }));
  // rfind from position 0 tests that the file begins with this text.
  EXPECT_EQ(FileText().rfind("{\"kind\":\"month\"", 0), 0u);
}

TEST_F(HistoryStore, AFileTooLargeToBeAHistoryIsKeptAside) {
  {
    // The inner block closes the stream, so all 17 MiB are on disk before History reads them.
    std::ofstream out(History::FilePath(), std::ios::binary);
    std::string block(1 << 20, 'x');
    for (int i = 0; i < 17; ++i) out << block;
  }
  EXPECT_TRUE(History::Read().plays.empty());
  EXPECT_TRUE(Storage::Exists(History::FilePath() + ".oversize"));
  // The oversized file now lies under its other name, so this append starts a new history with a
  // single play.
  EXPECT_TRUE(History::Append(Play("2024-06-15T09:00:00", 0, 9, 2.0, "A")));
  EXPECT_EQ(History::Read().plays.size(), 1u);
}

class HistoryOfPlay : public ResultFixture {};

TEST_F(HistoryOfPlay, AFinishedLevelLeavesOneLineWithItsFigures) {
  LevelConfig row = Row(GameMode::Place, 4, 16, 2);
  row.level = 13;
  row.RotateOk = true;
  row.RotateDegree = {90};
  Load(row);
  StartPlay();
  // Round 1 right after more than half a second, round 2 wrong at once.
  ToAnswer();
  Frames(30);
  EnterQuestion();
  Confirm();
  Frames(1);
  // Taken before round 2 begins, so it is the time of the one right answer.
  const float firstAnswer = gm->amountReaction;
  ASSERT_EQ(gm->corrects, 1);
  NextRound();
  ToAnswer();
  // Confirms with nothing entered, so the round is wrong and very quick. The fastest time expected
  // below is still that of round 1, since a wrong answer must not set it.
  Confirm();
  NextRound();
  StepUntil([] { return GameObject::FindWithTag("Result") != nullptr; }, 600);
  Frames(2);
  result = GameObject::FindWithTag("Result")->GetComponent<Result>();

  HistoryData data = History::Read();
  ASSERT_EQ(data.plays.size(), 1u);
  const HistoryEntry& e = data.plays[0];
  EXPECT_EQ(e.kind, "level");
  EXPECT_EQ(e.number, 13);
  EXPECT_EQ(e.mode, GameMode::Place);
  EXPECT_EQ(e.items, 4);
  EXPECT_EQ(e.grid, 4);
  EXPECT_EQ(e.twists, std::vector<std::string>{"turn"});
  EXPECT_EQ(e.corrects, 1);
  EXPECT_EQ(e.rounds, 2);
  EXPECT_DOUBLE_EQ(e.accuracy, 50);
  // The line has to agree with the average that the result screen shows.
  EXPECT_DOUBLE_EQ(e.average, result->averageTime);
  ASSERT_TRUE(e.fastest);
  EXPECT_GT(firstAnswer, 0.5f);
  EXPECT_NEAR(*e.fastest, firstAnswer, 0.001);
  EXPECT_EQ(e.rank, "E");
  EXPECT_EQ(e.points, 10);
  EXPECT_EQ(e.DayKey(), 20240615);
  // The record knows nothing of it.
  std::string record;
  ASSERT_TRUE(Storage::ReadAllText(dataDir + "/.savedata.json", record));
  EXPECT_EQ(record.find("history"), std::string::npos);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

TEST(HistoryStreaks, CountDaysInARowUpToTodayOrYesterday) {
  struct Case {
    // Days are keys of the form year, month, day, so neighbours in the calendar can lie far apart
    // as numbers: 20240229 and 20240301 differ by 72. A streak has to be counted by date, not by
    // key.
    std::set<std::int32_t> days;
    std::int32_t today;
    // The current streak may end today or yesterday; the longest may lie anywhere up to today.
    int current, longest;
  };
  const Case cases[] = {
      {{}, 20240615, 0, 0},
      {{20240613, 20240614}, 20240615, 2, 2},                        // not played yet today: still on
      {{20240612, 20240613}, 20240615, 0, 2},                        // a day missed
      {{20240228, 20240229, 20240301, 20240302}, 20240302, 4, 4},   // across a leap day
      {{20231231, 20240101, 20240105}, 20240105, 1, 2},              // across a year
      {{20240614, 20240615, 20240620}, 20240615, 2, 2},              // a clock set back: later days count for nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    Streaks s = StreaksOf(c.days, c.today);
    EXPECT_EQ(s.current, c.current);
    EXPECT_EQ(s.longest, c.longest);
  }
}

TEST(HistoryStreaks, SummariesKeepTheirDaysAndBests) {
  // The summary is filled by hand rather than through Add, which allows a day bit that no real
  // play could set.
  HistoryData data;
  MonthSummary m;
  m.month = 202402;
  m.mode = 4;
  m.plays = 3;
  m.days = (1u << 29) | (1u << 30);  // the 29th and a 30th that February has not
  m.bestAccuracy = 90;
  m.bestAverage = 2.5;
  m.bestRank = "A";
  data.months.push_back(m);
  EXPECT_EQ(PlayDays(data), (std::set<std::int32_t>{20240229}));
  ModeBests b = BestsOf(data, 4);
  EXPECT_EQ(b.plays, 3);
  EXPECT_EQ(b.rank, "A");
  // The summary never had a fastest time, so the bests report none instead of a zero that would
  // look unbeatable.
  EXPECT_FALSE(b.fastest);
  // Bests are kept apart by mode: the plays of mode 4 do not show up under mode 3.
  EXPECT_EQ(BestsOf(data, 3).plays, 0);
}

}  // namespace
}  // namespace tv::test
