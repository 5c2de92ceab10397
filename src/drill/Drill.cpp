/*
 * Turns the player's practice choices, or the state of a span test, into the LevelConfig that a
 * scene plays. DrillSizes gathers from the level table what each mode can hold, and
 * DrillSetup::Fit uses it to bring a setup into range before a level is made from it. The static
 * session returned by Drill::Current carries everything from one scene to the next, so it has to
 * be set before the scene is loaded. In a span test each judged trial goes through SpanTrial into
 * the staircase, whose item count shapes the next Level. SpanLine turns that state into a history
 * line, for a finished test and for one left halfway.
 */
#include "drill/Drill.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "history/History.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "play/GameManager.h"
#include "play/LevelTable.h"
#include "results/Scoring.h"

namespace tv {
namespace {

// Values a question draws from outside the grid modes: ten digits or
// pictures, four shape variants.
int ValuesOf(int mode) { return GameMode::Values(mode, 10); }

// The practice setup in the stored settings; the showing time in tenths of a
// second, since the settings hold whole numbers only.
constexpr const char* kModeKey = "PracticeMode";
constexpr const char* kItemsKey = "PracticeItems";
constexpr const char* kGridKey = "PracticeGrid";
constexpr const char* kTurnKey = "PracticeTurn";
constexpr const char* kMirrorKey = "PracticeMirror";
constexpr const char* kRepeatKey = "PracticeRepeat";
constexpr const char* kShowingKey = "PracticeShowing";
constexpr const char* kPicturesKey = "PracticePictures";
constexpr const char* kShapesKey = "PracticeShapes";

// A value out of range gives the fallback, not the nearest limit: a stored mode of 7 reads as the
// default mode, not as 5.
int StoredWhole(const char* key, int lowest, int highest, int fallback) {
  const int v = PlayerPrefs::GetInt(key, fallback);
  return v >= lowest && v <= highest ? v : fallback;
}

// As the other switches: only 1 is on.
bool StoredFlag(const char* key) { return PlayerPrefs::GetInt(key, 0) == 1; }

}  // namespace

DrillSizes DrillSizes::FromTable(const LevelTable& table) {
  DrillSizes sizes;
  for (const LevelConfig& row : table.rows()) {
    if (!GameMode::Valid(row.gameMode)) continue;
    ModeSizes& m = sizes.modes[row.gameMode];
    m.maxItems = std::max(m.maxItems, GameMode::Items(row));
    if (!GameMode::Grid(row.gameMode)) continue;
    // grids stays sorted and free of duplicates, and gridItems runs parallel to it. Rows of 16
    // cells with 4 items, 9 with 3 and 16 with 5 give grids {9, 16} and gridItems {3, 5}.
    auto it = std::lower_bound(m.grids.begin(), m.grids.end(), row.randomNum);
    // The position is taken as an index because the insert below invalidates the iterator, and
    // gridItems needs the same place.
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
  // The initialiser runs on the first call alone, so a failed load is logged once and its fallback
  // sizes stay for the rest of the run.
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
  // The grids are in ascending order, so the first one with room is the smallest. With grids {9,
  // 16} holding {3, 5} items, 4 items give 16, and so do 7, through the last return.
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

DrillSetup DrillSetup::Stored(const DrillSizes& sizes) {
  DrillSetup s;
  // Items and grid as any mode has them: the page keeps a choice for the mode
  // it was made in, and fits it to the mode shown.
  int mostItems = 1;
  for (const ModeSizes& m : sizes.modes) mostItems = std::max(mostItems, m.maxItems);
  s.mode = StoredWhole(kModeKey, 0, 5, s.mode);
  s.items = StoredWhole(kItemsKey, 1, mostItems, s.items);
  // A stored grid is accepted if either grid mode has it; otherwise the default of 9 stays. Fit
  // later checks it against the mode in use.
  const int grid = PlayerPrefs::GetInt(kGridKey, s.grid);
  for (int mode : {GameMode::Place, GameMode::MovementFlash}) {
    const std::vector<int>& grids = sizes.modes[mode].grids;
    if (std::find(grids.begin(), grids.end(), grid) != grids.end()) s.grid = grid;
  }
  s.turn = StoredFlag(kTurnKey);
  s.mirror = StoredFlag(kMirrorKey);
  s.repeat = StoredFlag(kRepeatKey);
  // The default goes through the same tenths as the stored value: 1 s is 10, the accepted range is
  // 3 to 30, and a stored 15 reads as 1.5 s.
  const int tenths = static_cast<int>(std::lround(s.showing * 10));
  s.showing = static_cast<float>(StoredWhole(kShowingKey, static_cast<int>(std::lround(kMinShowing * 10)),
                                             static_cast<int>(std::lround(kMaxShowing * 10)), tenths)) / 10;
  s.pictures = StoredFlag(kPicturesKey);
  s.shapes = StoredWhole(kShapesKey, 0, kShapeSets - 1, s.shapes);
  return s;
}

bool DrillSetup::Store() const {
  PlayerPrefs::SetInt(kModeKey, mode);
  PlayerPrefs::SetInt(kItemsKey, items);
  PlayerPrefs::SetInt(kGridKey, grid);
  PlayerPrefs::SetInt(kTurnKey, turn ? 1 : 0);
  PlayerPrefs::SetInt(kMirrorKey, mirror ? 1 : 0);
  PlayerPrefs::SetInt(kRepeatKey, repeat ? 1 : 0);
  // Rounded rather than cut, since a float product can land just under the whole number and would
  // lose a tenth.
  PlayerPrefs::SetInt(kShowingKey, static_cast<int>(std::lround(showing * 10)));
  PlayerPrefs::SetInt(kPicturesKey, pictures ? 1 : 0);
  PlayerPrefs::SetInt(kShapesKey, shapes);
  return PlayerPrefs::Save();
}

// The order matters: the mode picks the sizes, the items are limited by the mode, and the grid is
// then chosen to hold those items.
void DrillSetup::Fit(const DrillSizes& sizes) {
  mode = std::clamp(mode, 0, 5);
  const ModeSizes& m = sizes.modes[mode];
  // The inner max keeps the upper limit from falling below the lower one, for which std::clamp is
  // undefined.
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
  pictures = pictures && mode == GameMode::Flash;
  shapes = mode == GameMode::Shape ? std::clamp(shapes, 0, kShapeSets - 1) : 0;
  // Must come before the clamp: NaN compares false with both limits and would pass through it.
  if (!std::isfinite(showing)) showing = 1;
  // Snaps to whole tenths, the precision Store keeps: 1.24 becomes 1.2.
  showing = std::clamp(std::round(showing * 10) / 10, kMinShowing, kMaxShowing);
}

LevelConfig DrillSetup::Level(int rounds) const {
  LevelConfig c;
  c.level = 0;
  c.gameMode = mode;
  c.MaxRound = rounds;
  c.MaxNum = items;
  // randomNum has two meanings: the number of cells in a grid mode, the number of different values
  // to draw from in the others.
  c.randomNum = GameMode::Grid(mode) ? grid : ValuesOf(mode);
  c.RepeatOk = repeat;
  if (turn) {
    // Grid modes turn through a flag of their own; the others also need the list of angles, which
    // leaves out 0 so that a turn shows.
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
  c.FlashGeo = pictures && mode == GameMode::Flash;
  c.gameLevel = mode == GameMode::Shape ? shapes : 0;
  return c;
}

// The members are initialised in the order they are declared, so each limit is ready when the next
// line uses it. A highest of 2 starts the test at 2 items instead of 3.
SpanStaircase::SpanStaircase(int lowest, int highest)
    : lowest_(std::max(1, lowest)),
      highest_(std::max(lowest_, highest)),
      items_(std::clamp(kStartItems, lowest_, highest_)) {}

bool SpanStaircase::Done() const {
  return static_cast<int>(reversals_.size()) >= kReversals || trials_ >= kMaxTrials;
}

double SpanStaircase::Span() const {
  if (reversals_.empty()) return items_;
  // With fewer than kAveraged reversals, all of them count. Reversals 5, 3, 5, 4, 6, 4 average the
  // last four: 19 / 4 = 4.75.
  const size_t n = std::min<size_t>(reversals_.size(), kAveraged);
  const double sum = std::accumulate(reversals_.end() - static_cast<std::ptrdiff_t>(n), reversals_.end(), 0.0);
  return sum / static_cast<double>(n);
}

// From 3 items, two right answers lead to 5. Two wrong ones there record a reversal at 5 and step
// down to 4; a right answer then records one at 4 and steps back to 5. A single wrong answer
// changes nothing but wrongInRow_, and the next right one clears it.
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
  // The direction is kept even where the clamp below holds the items still, so repeated right
  // answers at the top add no reversals and the test ends there by its trial limit.
  direction_ = step;
  items_ = std::clamp(items_ + step, lowest_, highest_);
}

Drill& Drill::Current() {
  static Drill current;
  return current;
}

// The setup is taken by value because DrillResult::Again passes the current session's own setup,
// which the reset below overwrites.
void Drill::StartPractice(DrillSetup setup) {
  Drill& d = Current();
  d = Drill{};
  d.kind = Kind::Practice;
  d.setup = setup;
  d.setup.Fit(DrillSizes::Shipped());
  SceneManager::LoadScene(kPracticeScene);
}

Drill Drill::FreshSpan(int mode) {
  Drill d;
  d.kind = Kind::Span;
  d.setup.mode = mode;
  // The staircase can climb no higher than the most items the level table gives this mode.
  d.staircase = SpanStaircase(1, DrillSizes::Shipped().modes[mode].maxItems);
  return d;
}

void Drill::StartSpan(int mode) {
  if (!GameMode::HasSpan(mode)) return;
  Current() = FreshSpan(mode);
  SceneManager::LoadScene(kSpanScene);
}

LevelConfig Drill::Level() const {
  if (kind == Kind::Practice) return setup.Level(DrillSetup::kPracticeRounds);
  // A span trial is one plain question of the staircase's items, on the
  // grid the levels use for that many.
  DrillSetup trial;
  // Only mode, items and grid are set; the twists stay off and the showing time stays at its
  // default of 1 s.
  trial.mode = setup.mode;
  trial.items = staircase.items();
  trial.grid = DrillSizes::Shipped().GridFor(setup.mode, trial.items);
  return trial.Level(1);
}

bool Drill::SpanTrial(bool right, double reaction) {
  // The total takes in wrong trials too, matching the division by all trials in SpanLine; the
  // fastest time counts right answers alone.
  reactionTotal += reaction;
  if (right && (!fastest || reaction < *fastest)) fastest = reaction;
  staircase.Record(right);
  return staircase.Done();
}

HistoryEntry Drill::SpanLine(const GameManager& gm) const {
  const SpanStaircase& s = staircase;
  // The controller knows just the single trial of its scene, so accuracy and average come from the
  // whole test, and the fields below replace those that describe one round.
  HistoryEntry e = HistoryEntry::FromLevel(gm, AccuracyOf(s.rights(), s.trials()), AverageOf(reactionTotal, s.trials()),
                                           "", 0);
  e.kind = "span";
  e.mode = setup.mode;
  e.items = s.longestRight();
  e.grid = 0;
  // longestRight is 0 before the first right answer, hence the floor of 1. The history holds the
  // side of the grid, so 16 cells are stored as 4; outside the grid modes it stays 0.
  if (const int cells = DrillSizes::Shipped().GridFor(setup.mode, std::max(1, e.items)); cells > 0) {
    e.grid = static_cast<std::int32_t>(std::lround(std::sqrt(cells)));
  }
  e.twists.clear();
  e.corrects = s.rights();
  e.rounds = s.trials();
  e.fastest = fastest ? std::optional<double>(std::round(*fastest * 1000) / 1000) : std::nullopt;
  e.span = std::round(s.Span() * 100) / 100;
  return e;
}

bool Drill::KeepsPartialSpan() const {
  return kind == Kind::Span && !staircase.Done() && !staircase.reversals().empty();
}

void Drill::LeaveSpan(const GameManager& gm) {
  // A finished test is left untouched here; DrillResult writes its line.
  if (kind != Kind::Span || staircase.Done()) return;
  if (KeepsPartialSpan()) {
    // The line has to be built before the session is replaced below, since it reads the staircase
    // and the reaction times.
    HistoryEntry e = SpanLine(gm);
    e.partial = true;
    History::Append(e);
  }
  *this = FreshSpan(setup.mode);
}

}  // namespace tv
