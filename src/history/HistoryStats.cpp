/*
 * Works out the history page's figures from two sources in HistoryData: the month summaries and
 * the single plays. Bests, the best span and the play days fold both sources into one result,
 * while the lists of last plays and last spans read the single plays alone. PlayDays yields an
 * ordered set, and StreaksOf relies on that order to find the runs in one pass.
 */
#include "history/HistoryStats.h"

#include <chrono>

namespace tv {
namespace {

using namespace std::chrono;

// Days since 1970 of a day key; the key's digits are a valid date by then.
int SerialOf(std::int32_t dayKey) {
  // The key splits by digits: 20240229 gives year 2024, month 2 and day 29.
  year_month_day d{year(dayKey / 10000), month(static_cast<unsigned>(dayKey / 100 % 100)),
                   day(static_cast<unsigned>(dayKey % 100))};
  // Counting real days makes month ends neighbours: 20240229 and 20240301 are 72 apart as keys but
  // 1 apart here.
  return static_cast<int>(sys_days(d).time_since_epoch().count());
}

// Folds one play or one month's bests into b, field by field, so the results may come from
// different plays. A missing average or fastest time leaves the held one alone, and a lower
// RankOrder is the better rank.
void Better(ModeBests& b, double accuracy, std::optional<double> average, std::optional<double> fastest,
            const std::string& rank) {
  b.accuracy = std::max(b.accuracy, accuracy);
  if (average && (!b.average || *average < *b.average)) b.average = average;
  if (fastest && (!b.fastest || *fastest < *b.fastest)) b.fastest = fastest;
  if (b.rank.empty() || RankOrder(rank) < RankOrder(b.rank)) b.rank = rank;
}

// Span tests left part-way are in neither list: not plays, and no measure.
std::vector<HistoryEntry> LastOf(const HistoryData& data, int mode, int count, bool spans) {
  std::vector<HistoryEntry> out;
  // Walks back from the newest play and inserts at the front, so the result ends up oldest first.
  // A count of zero or less gives an empty list.
  for (auto it = data.plays.rbegin(); it != data.plays.rend() && static_cast<int>(out.size()) < count; ++it) {
    if (it->mode == mode && it->IsSpan() == spans && !it->partial) out.insert(out.begin(), *it);
  }
  return out;
}

}  // namespace

std::vector<HistoryEntry> LastPlays(const HistoryData& data, int mode, int count) {
  return LastOf(data, mode, count, false);
}

std::vector<HistoryEntry> LastSpans(const HistoryData& data, int mode, int count) {
  return LastOf(data, mode, count, true);
}

std::optional<double> BestSpan(const HistoryData& data, int mode) {
  std::optional<double> best;
  auto better = [&](std::optional<double> v) {
    if (v && (!best || *v > *best)) best = v;
  };
  for (const MonthSummary& m : data.months) {
    if (m.mode == mode) better(m.bestSpan);
  }
  for (const HistoryEntry& e : data.plays) {
    if (e.mode == mode && e.IsMeasuredSpan()) better(e.span);
  }
  return best;
}

ModeBests BestsOf(const HistoryData& data, int mode) {
  ModeBests b;
  for (const MonthSummary& m : data.months) {
    // A month without a best rank is skipped whole, its play count included.
    if (m.mode != mode || m.bestRank.empty()) continue;
    b.plays += m.plays;
    Better(b, m.bestAccuracy, m.bestAverage, m.fastest, m.bestRank);
  }
  for (const HistoryEntry& e : data.plays) {
    if (e.mode != mode || !e.CountsForBests()) continue;
    b.plays += 1;
    Better(b, e.accuracy, e.average, e.fastest, e.rank);
  }
  return b;
}

std::set<std::int32_t> PlayDays(const HistoryData& data) {
  std::set<std::int32_t> days;
  for (const MonthSummary& m : data.months) {
    for (int d = 1; d <= 31; ++d) {
      if (!(m.days & (1u << d))) continue;
      std::int32_t key = m.month * 100 + d;
      // A set bit may name a day the month lacks: bit 30 of 202402 gives 20240230, which ok()
      // rejects.
      if (year_month_day{year(key / 10000), month(static_cast<unsigned>(key / 100 % 100)),
                         day(static_cast<unsigned>(d))}.ok()) {
        days.insert(key);
      }
    }
  }
  for (const HistoryEntry& e : data.plays) {
    if (e.DayKey() != 0) days.insert(e.DayKey());
  }
  return days;
}

Streaks StreaksOf(const std::set<std::int32_t>& days, std::int32_t today) {
  Streaks s;
  int run = 0, previous = 0;
  const int now = SerialOf(today);
  for (std::int32_t key : days) {
    const int serial = SerialOf(key);
    if (serial > now) break;  // a clock set back: days ahead count for nothing
    // A gap starts a new run at 1: 20240228, 20240229 and 20240301 count 1, 2, 3, and 20240305 is
    // 1 again.
    run = run > 0 && serial == previous + 1 ? run + 1 : 1;
    previous = serial;
    s.longest = std::max(s.longest, run);
  }
  // Here previous is the last day played up to today. A run of 3 ending yesterday still counts as
  // 3; one that ended two days ago leaves current at 0.
  if (run > 0 && (previous == now || previous == now - 1)) s.current = run;
  return s;
}

}  // namespace tv
