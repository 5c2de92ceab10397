// Free practice and the span test: what the player picked, the sizes the
// level table allows each mode, the adaptive staircase of a span test, and
// the one session in progress that the "Practice" and "Span" scenes play.
// Neither touches the player record: they only add lines to the history.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "history/HistoryEntry.h"
#include "play/LevelConfig.h"

namespace tv {

class GameManager;
class LevelTable;

// What the levels of one mode use: the most items a question has, and the
// grids (cells in all) of the grid modes, smallest first, with the most
// items the levels put on each.
struct ModeSizes {
  int maxItems = 1;
  std::vector<int> grids;
  std::vector<int> gridItems;
};

struct DrillSizes {
  ModeSizes modes[6];

  static DrillSizes FromTable(const LevelTable& table);
  // Of the shipped level table, read once.
  static const DrillSizes& Shipped();

  // The smallest grid of `mode` whose levels show `items` items, or the
  // largest where none does; 0 outside the grid modes.
  int GridFor(int mode, int items) const;
};

struct DrillSetup {
  std::int32_t mode = 0;
  std::int32_t items = 3;
  std::int32_t grid = 9;  // cells in all, grid modes only
  bool turn = false;
  bool mirror = false;
  bool repeat = false;
  float showing = 1;      // seconds, kMinShowing .. kMaxShowing
  bool pictures = false;  // the flash mode flashes pictures instead of digits
  std::int32_t shapes = 0;  // the shape mode's set of figures, 0 .. kShapeSets - 1

  static constexpr float kMinShowing = 0.3f;
  static constexpr float kMaxShowing = 3.0f;
  static constexpr int kPracticeRounds = 10;
  static constexpr int kShapeSets = 4;

  // Which twists the levels of `mode` know.
  static bool TurnFits(int mode);
  static bool MirrorFits(int mode);
  static bool RepeatFits(int mode);

  // The setup last chosen on the practice page, from the stored settings; a
  // missing, damaged or out-of-range value reads as its default.
  static DrillSetup Stored(const DrillSizes& sizes);
  // Keeps it there for the next start (and flushes); false when the write failed.
  bool Store() const;

  // Brings every field within what `sizes` allows the mode (items, a grid
  // that holds them, twists the mode knows, the showing time).
  void Fit(const DrillSizes& sizes);
  // The level the scene is built from: `rounds` rounds of this setup.
  LevelConfig Level(int rounds) const;
};

// The span test's staircase: from kStartItems, one item more after a right
// answer and one fewer after two wrong answers in a row, until
// kReversals turns of direction (or kMaxTrials trials, for a player who
// never turns at the top). The span is the mean of the last kAveraged turns.
class SpanStaircase {
 public:
  static constexpr int kStartItems = 3;
  static constexpr int kReversals = 6;
  static constexpr int kAveraged = 4;
  static constexpr int kMaxTrials = 30;

  SpanStaircase(int lowest = 1, int highest = 8);

  int items() const { return items_; }
  int trials() const { return trials_; }
  int rights() const { return rights_; }
  // The most items answered right; 0 before one.
  int longestRight() const { return longestRight_; }
  const std::vector<int>& reversals() const { return reversals_; }
  bool Done() const;
  // The mean of the last reversals; the items reached when there was none.
  double Span() const;

  void Record(bool right);

 private:
  int lowest_, highest_;
  int items_;
  int direction_ = 0;  // the last step: +1 up, -1 down, 0 none yet
  int wrongInRow_ = 0;
  int trials_ = 0;
  int rights_ = 0;
  int longestRight_ = 0;
  std::vector<int> reversals_;
};

// The practice round or span test being played; kept across its scenes.
class Drill {
 public:
  enum class Kind { Practice, Span };

  Kind kind = Kind::Practice;
  DrillSetup setup;
  SpanStaircase staircase;
  // Over the span test's trials, for its history line.
  double reactionTotal = 0;
  std::optional<double> fastest;

  static Drill& Current();

  // Start a practice round of `setup` / a span test of `mode`: the session
  // is set and its scene loaded.
  static void StartPractice(DrillSetup setup);
  static void StartSpan(int mode);

  // The level that the session's scene plays now.
  LevelConfig Level() const;
  // After a span trial: records it; true when the test is over.
  bool SpanTrial(bool right, double reaction);
  // The span test's history line as it stands, from the scene's round
  // controller `gm` (the date, the mode).
  HistoryEntry SpanLine(const GameManager& gm) const;
  // Whether leaving now keeps anything: a span test keeps its line, marked
  // partial, once its items have turned at least once.
  bool KeepsPartialSpan() const;
  // The span test was left before its end (Home, Retry, a closed game): its
  // partial line goes into the history where it keeps one, and the session
  // starts the test afresh, so Retry means from the first trial.
  void LeaveSpan(const GameManager& gm);

  static constexpr const char* kPracticeScene = "Practice";
  static constexpr const char* kSpanScene = "Span";

 private:
  static Drill FreshSpan(int mode);
};

}  // namespace tv
