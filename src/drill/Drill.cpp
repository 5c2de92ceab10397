#include "drill/Drill.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "play/GameManager.h"
#include "play/LevelTable.h"

namespace tv {
namespace {

// Values a question draws from outside the grid modes: ten digits or
// pictures, four shape variants.
int ValuesOf(int mode) { return GameMode::Values(mode, 10); }

}  // namespace

DrillSizes DrillSizes::FromTable(const LevelTable& table) {
  DrillSizes sizes;
  for (const LevelConfig& row : table.rows()) {
    if (!GameMode::Valid(row.gameMode)) continue;
    ModeSizes& m = sizes.modes[row.gameMode];
    m.maxItems = std::max(m.maxItems, GameMode::Items(row));
    if (!GameMode::Grid(row.gameMode)) continue;
    auto it = std::lower_bound(m.grids.begin(), m.grids.end(), row.randomNum);
    const size_t at = static_cast<size_t>(it - m.grids.begin());
    if (it == m.grids.end() || *it != row.randomNum) {
      m.grids.insert(it, row.randomNum);
      m.gridItems.insert(m.gridItems.begin() + static_cast<std::ptrdiff_t>(at), 0);
    }
    m.gridItems[at] = std::max(m.gridItems[at], row.MaxNum);
  }
  return sizes;
}

const DrillSizes& DrillSizes::Shipped() {
  static const DrillSizes shipped = [] {
    std::string error;
    if (std::optional<LevelTable> table = LevelTable::Load(LevelTable::DefaultPath(), error)) return FromTable(*table);
    Log::Error("Practice: no level table (" + error + "); sizes of the first levels used");
    DrillSizes fallback;
    for (int mode = 0; mode < static_cast<int>(std::size(fallback.modes)); ++mode) {
      fallback.modes[mode].maxItems = GameMode::Items(mode, 3);
    }
    for (int mode : {GameMode::Place, GameMode::MovementFlash}) {
      fallback.modes[mode].grids = {9};
      fallback.modes[mode].gridItems = {3};
    }
    return fallback;
  }();
  return shipped;
}

int DrillSizes::GridFor(int mode, int items) const {
  if (!GameMode::Grid(mode)) return 0;
  const std::vector<int>& grids = modes[mode].grids;
  if (grids.empty()) return 9;
  for (size_t i = 0; i < grids.size(); ++i) {
    if (modes[mode].gridItems[i] >= items) return grids[i];
  }
  return grids.back();
}

bool DrillSetup::TurnFits(int mode) { return mode >= 0 && mode <= 5; }
bool DrillSetup::MirrorFits(int mode) { return mode == GameMode::Numbers || mode == GameMode::Flash; }
bool DrillSetup::RepeatFits(int mode) {
  return mode == GameMode::Numbers || mode == GameMode::Geometry || mode == GameMode::Flash;
}

void DrillSetup::Fit(const DrillSizes& sizes) {
  mode = std::clamp(mode, 0, 5);
  const ModeSizes& m = sizes.modes[mode];
  items = GameMode::Items(mode, std::clamp(items, 1, std::max(1, m.maxItems)));
  if (GameMode::Grid(mode)) {
    // A picked grid too small for the items gives way to the one that holds them.
    const int least = sizes.GridFor(mode, items);
    if (std::find(m.grids.begin(), m.grids.end(), grid) == m.grids.end() || grid < least) grid = least;
  } else {
    grid = 0;
  }
  turn = turn && TurnFits(mode);
  mirror = mirror && MirrorFits(mode);
  repeat = repeat && RepeatFits(mode);
  if (!std::isfinite(showing)) showing = 1;
  showing = std::clamp(std::round(showing * 10) / 10, kMinShowing, kMaxShowing);
}

LevelConfig DrillSetup::Level(int rounds) const {
  LevelConfig c;
  c.level = 0;
  c.gameMode = mode;
  c.MaxRound = rounds;
  c.MaxNum = items;
  c.randomNum = GameMode::Grid(mode) ? grid : ValuesOf(mode);
  c.RepeatOk = repeat;
  if (turn) {
    if (GameMode::Grid(mode)) {
      c.PlaceRotate = true;
    } else {
      c.RotateOk = true;
      c.RotateDegree = {90, 180, 270};
    }
  }
  c.MirrorOK = mirror;
  // Digits turn up mirrored or not at random, as in the levels that mirror them.
  c.MirrorMix = mirror && mode == GameMode::Numbers;
  c.showing = showing;
  return c;
}

SpanStaircase::SpanStaircase(int lowest, int highest)
    : lowest_(std::max(1, lowest)),
      highest_(std::max(lowest_, highest)),
      items_(std::clamp(kStartItems, lowest_, highest_)) {}

bool SpanStaircase::Done() const {
  return static_cast<int>(reversals_.size()) >= kReversals || trials_ >= kMaxTrials;
}

double SpanStaircase::Span() const {
  if (reversals_.empty()) return items_;
  const size_t n = std::min<size_t>(reversals_.size(), kAveraged);
  const double sum = std::accumulate(reversals_.end() - static_cast<std::ptrdiff_t>(n), reversals_.end(), 0.0);
  return sum / static_cast<double>(n);
}

void SpanStaircase::Record(bool right) {
  if (Done()) return;
  trials_ += 1;
  int step = 0;
  if (right) {
    rights_ += 1;
    longestRight_ = std::max(longestRight_, items_);
    wrongInRow_ = 0;
    step = 1;
  } else if (++wrongInRow_ == 2) {
    wrongInRow_ = 0;
    step = -1;
  }
  if (step == 0) return;
  // A turn of direction is a reversal, counted at the items where it turned.
  if (direction_ != 0 && step != direction_) reversals_.push_back(items_);
  direction_ = step;
  items_ = std::clamp(items_ + step, lowest_, highest_);
}

Drill& Drill::Current() {
  static Drill current;
  return current;
}

DrillSetup& Drill::LastSetup() {
  static DrillSetup last;
  return last;
}

void Drill::StartPractice(DrillSetup setup) {
  Drill& d = Current();
  d = Drill{};
  d.kind = Kind::Practice;
  d.setup = setup;
  d.setup.Fit(DrillSizes::Shipped());
  SceneManager::LoadScene(kPracticeScene);
}

void Drill::StartSpan(int mode) {
  if (!GameMode::HasSpan(mode)) return;
  Drill& d = Current();
  d = Drill{};
  d.kind = Kind::Span;
  d.setup.mode = mode;
  d.staircase = SpanStaircase(1, DrillSizes::Shipped().modes[mode].maxItems);
  SceneManager::LoadScene(kSpanScene);
}

LevelConfig Drill::Level() const {
  if (kind == Kind::Practice) return setup.Level(DrillSetup::kPracticeRounds);
  // A span trial is one plain question of the staircase's items, on the
  // grid the levels use for that many.
  DrillSetup trial;
  trial.mode = setup.mode;
  trial.items = staircase.items();
  trial.grid = DrillSizes::Shipped().GridFor(setup.mode, trial.items);
  return trial.Level(1);
}

bool Drill::SpanTrial(bool right, double reaction) {
  reactionTotal += reaction;
  if (right && (!fastest || reaction < *fastest)) fastest = reaction;
  staircase.Record(right);
  return staircase.Done();
}

}  // namespace tv
