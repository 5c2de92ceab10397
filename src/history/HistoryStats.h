// Figures the history page shows, worked out from the history: the last
// plays of a mode, personal bests per mode, and the days played with the
// current and the longest streak.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/History.h"

namespace tv {

struct ModeBests {
  int plays = 0;
  std::string rank;                  // best rank letter; empty before a play
  double accuracy = 0;               // highest accuracy
  std::optional<double> average;     // lowest average reaction
  std::optional<double> fastest;     // fastest right answer
};

struct Streaks {
  int current = 0;  // days in a row up to today (or yesterday, not yet played today)
  int longest = 0;
};

// The last `count` plays of `mode` (span tests aside), oldest first.
std::vector<HistoryEntry> LastPlays(const HistoryData& data, int mode, int count);
// Bests of the levels and challenges of `mode`; practice and span tests aside.
ModeBests BestsOf(const HistoryData& data, int mode);
// The last `count` finished span tests of `mode`, oldest first.
std::vector<HistoryEntry> LastSpans(const HistoryData& data, int mode, int count);
// The highest span of `mode` ever measured (tests left part-way aside),
// summaries included.
std::optional<double> BestSpan(const HistoryData& data, int mode);
// Day keys (year * 10000 + month * 100 + day) of every day with a play.
std::set<std::int32_t> PlayDays(const HistoryData& data);
Streaks StreaksOf(const std::set<std::int32_t>& days, std::int32_t today);

}  // namespace tv
