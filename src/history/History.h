// The play history, "history.jsonl" in the data folder: one line per finished
// play, appended; monthly summaries first. Apart from the player record, whose
// bytes it never touches.
#pragma once

#include <string>
#include <vector>

#include "history/HistoryEntry.h"

namespace tv {

struct HistoryData {
  std::vector<MonthSummary> months;  // oldest first
  std::vector<HistoryEntry> plays;   // oldest first
  int dropped = 0;                   // lines that were no entry (a torn last line)

  // The whole file's text: summaries, then plays, one per line.
  std::string ToText() const;
  // Reads every line it can; a line that is not an entry or a summary is
  // dropped, never the rest.
  static HistoryData FromText(const std::string& text);
};

class History {
 public:
  // Plays kept as lines; past kMaxPlays the oldest roll into their months'
  // summaries until kKeepPlays remain, so the file is rewritten rarely.
  static constexpr int kMaxPlays = 2000;
  static constexpr int kKeepPlays = 1500;

  static std::string FilePath();
  // Appends one line, whole, in a single write, flushed to disk; a torn line
  // left by a crash is first closed off so it cannot spoil this one. False
  // (and logged) when the write fails.
  static bool Append(const HistoryEntry& entry);
  static HistoryData Read();
  // Replaces the whole file at once (atomic write).
  static bool Write(const HistoryData& data);
  // Folds the oldest plays into monthly summaries until `keep` remain.
  static void Roll(HistoryData& data, int keep);
};

}  // namespace tv
