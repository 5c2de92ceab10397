// One finished play as the history keeps it (a line of "history.jsonl"), and
// the monthly summary that old lines roll into when the history is capped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class GameManager;

struct HistoryEntry {
  // What was played: "level", "challenge"; practice and span rounds add
  // their own kinds ("practice", "span").
  std::string kind = "level";
  std::string at;             // local date and time, "2024-06-15T09:30:05"
  std::int32_t number = 0;    // level or challenge number; 0 where none
  std::int32_t mode = 0;      // GameMode, 0..5
  std::int32_t items = 0;     // items per question
  std::int32_t grid = 0;      // cells a side in the grid modes, else 0
  std::vector<std::string> twists;  // "turn", "mirror", "repeat"
  double showing = 1;         // seconds the question is shown
  std::int32_t corrects = 0;
  std::int32_t rounds = 0;
  double accuracy = 0;        // percent, as scored
  double average = 0;         // average reaction, seconds, as scored
  std::optional<double> fastest;  // fastest right answer, seconds; none without one
  std::string rank;           // "S" .. "G"; empty for a span test, which has none
  std::int64_t points = 0;    // points the play earned, bonus included
  std::optional<double> span;  // a span test's result, in items; span tests only
  // A span test left before its end: its span so far, which is never a best.
  bool partial = false;

  bool IsSpan() const { return kind == "span"; }
  // A finished span test: what best spans and the span chart are made of.
  bool IsMeasuredSpan() const { return IsSpan() && !partial; }
  // Levels and challenges: what personal bests are made of.
  bool CountsForBests() const { return kind == "level" || kind == "challenge"; }

  // Day key (year * 10000 + month * 100 + day) and month key of `at`.
  std::int32_t DayKey() const;
  std::int32_t MonthKey() const { return DayKey() / 100; }

  // The entry of a level or challenge just scored.
  static HistoryEntry FromLevel(const GameManager& gm, double accuracy, double average, const std::string& rank,
                                std::int64_t points);

  std::string ToJson() const;
  // Nothing when the line is not an entry or a value is out of its range.
  static std::optional<HistoryEntry> FromJson(const std::string& line);
};

// Plays of one mode in one month, folded together; what personal bests,
// play days and totals need once the plays themselves are gone.
struct MonthSummary {
  std::int32_t month = 0;  // month key, year * 100 + month
  std::int32_t mode = 0;
  std::int32_t plays = 0;
  std::int64_t rounds = 0;
  std::int64_t corrects = 0;
  std::int64_t points = 0;
  std::uint32_t days = 0;  // bit d set: played on day d of the month
  double bestAccuracy = 0;
  std::optional<double> bestAverage;  // lowest average reaction
  std::optional<double> fastest;
  std::string bestRank;  // empty when only practice was played
  // Span tests of the month, kept apart from the plays above.
  std::int32_t spans = 0;
  std::optional<double> bestSpan;

  void Add(const HistoryEntry& e);
  std::string ToJson() const;
  static std::optional<MonthSummary> FromJson(const std::string& line);
};

// Rank letters from best to worst; the index of `rank`, or a large one.
int RankOrder(const std::string& rank);

}  // namespace tv
