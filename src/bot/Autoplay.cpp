/*
 * Plays the game by itself, looking at the scene tree and queueing pointer and key input. Step
 * runs as an engine system: it first watches the screen, then lets Act choose one move for the
 * current scene. The watchers fill sequence_, lit_ and result_; PlanAnswer turns the first two
 * into plan_, which ActOnLevel presses one entry at a time, and ActOnResult reports result_ and
 * moves on through goals_. Nearly every move takes several frames, so the acting methods are
 * called again and again and must find their place from the screen and a few members. They share
 * one timer, readyAt_, which is set back to zero once a tap has gone out, or else the next move
 * would start without its pause.
 */
#include "bot/Autoplay.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "bot/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#include "platform/ui/Sprite.h"

namespace tv::bot {
namespace {

// Reaction times in seconds (mean, spread) and how often a round goes wrong.
struct Style {
  // Each mean and spread pair is meant for Delay, which also sets the limits of what comes out.
  double react, reactSpread;  // before the first tap on something new
  double gap, gapSpread;      // between the taps of one answer
  // Counts only for goals without a rank to aim at; with one, PlanAnswer works out which rounds go
  // wrong.
  double slips;               // share of rounds answered wrongly
  double timeOuts;            // share of the slips where nothing is entered
};

Style StyleOf(Skill skill) {
  switch (skill) {
    case Skill::Perfect: return {0.30, 0.05, 0.10, 0.02, 0.0, 0.0};
    case Skill::Good: return {0.60, 0.15, 0.22, 0.06, 0.07, 0.0};
    case Skill::Poor: return {1.20, 0.40, 0.45, 0.15, 0.55, 0.2};
  }
  return {};
}

// The screen's parts whose coming and going is progress.
constexpr const char* kWatched[] = {
    "Canvas/ErrorSet", "Canvas/AskAnime", "Canvas/NewIntro", "Canvas/NewIntro/Card/Greeting", "Canvas/LoginBonus",
    "Canvas/UnlockBlack", "Canvas/MainUI", "Canvas/StageSelect", "Canvas/StageSelect/LevelPanel", "Canvas/Challenge",
    "Canvas/UserInfo", "Canvas/GameSetting", "Canvas/StartPanel", "Canvas/gameUI/QuestionImage",
    "Canvas/gameUI/AnswerButtons", "Canvas/gameUI/NumRoundButton", "Canvas/resultUI", "Canvas/resultUI/RetryButton",
    "AdsOverlay/FullScreen"};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "Digit3" -> 3 for a name made of `prefix` and a number; -1 otherwise.
int Numbered(std::string_view name, std::string_view prefix) {
  // A bare prefix such as "Digit" has no number and is refused here, before the parse.
  if (!StartsWith(name, prefix) || name.size() == prefix.size()) return -1;
  int n = 0;
  auto [p, ec] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), n);
  // The number must reach the end of the name: "Digit3" gives 3, but "Digit3b" gives -1. A minus
  // sign is parsed too, so callers test for >= 0 and not just for -1.
  return ec == std::errc() && p == name.data() + name.size() ? n : -1;
}

// Makes a JSON string: quotes and backslashes get a backslash before them, and control characters
// are dropped, not escaped. The cast to unsigned keeps the bytes of UTF-8 letters, which would be
// below 0x20 where char is signed.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

// Four significant digits, so 0.123456 becomes 0.1235. Large values come out with an exponent, as
// in 1.235e+04, which JSON still accepts as a number.
std::string Decimal(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

// The rank a result gives for `corrects` of `rounds`, as the game rates it:
// the accuracy floored to a whole percent against fixed limits (all right is
// S when the answers were quick, A when not).
char RankFor(int corrects, int rounds) {
  // Needs rounds above zero. The floor matters at the limits: 2 of 3 is 66.67, taken as 66, which
  // gives D.
  const double accuracy = std::floor(static_cast<double>(corrects) / rounds * 100);
  if (accuracy >= 100) return 'S';
  if (accuracy >= 90) return 'A';
  if (accuracy >= 80) return 'B';
  if (accuracy >= 70) return 'C';
  if (accuracy >= 60) return 'D';
  if (accuracy >= 50) return 'E';
  if (accuracy >= 30) return 'F';
  return 'G';
}

// The most rounds right of `rounds` that still give `rank`; -1 if none does.
int CorrectsFor(char rank, int rounds) {
  // Counting down makes the first match the largest count. With 10 rounds B gives 8 and F gives 4;
  // with 5 rounds nothing lies between 80 and 100 percent, so A gives -1.
  for (int c = rounds; c >= 0; --c) {
    if (RankFor(c, rounds) == rank) return c;
  }
  return -1;
}

// The round counter as shown ("3/10"); false when there is none.
bool RoundShown(int& round, int& rounds) {
  const std::string text = TextOf(Find("Canvas/InformationBar/Round"));
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  round = static_cast<int>(NumberIn(text.substr(0, slash)));
  rounds = static_cast<int>(NumberIn(text.substr(slash + 1)));
  // Both must be positive, so a caller that gets true may divide by rounds.
  return round > 0 && rounds > 0;
}

// The digit that a digit picture ("ComboNumset_7") shows.
int DigitOf(const Sprite* picture) {
  // Without a picture or a name the answer is -1, the same as for a name that does not end in a
  // digit.
  if (!picture || picture->name().empty()) return -1;
  char last = picture->name().back();
  return std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : -1;
}

}  // namespace

std::optional<Skill> ParseSkill(std::string_view text) {
  if (text == "perfect") return Skill::Perfect;
  if (text == "good") return Skill::Good;
  if (text == "poor") return Skill::Poor;
  return std::nullopt;
}

// Takes "4" as 4 to 4 and "2-5" as 2 to 5. "-5" and "5-" are refused because one side of the dash
// is empty.
std::optional<Range> ParseRange(std::string_view text, int max) {
  auto number = [](std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "3x" is refused and not read as 3.
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
  };
  Range r;
  size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!number(text, r.first)) return std::nullopt;
    r.last = r.first;
  } else if (!number(text.substr(0, dash), r.first) || !number(text.substr(dash + 1), r.last)) {
    return std::nullopt;
  }
  // Also catches what parses but makes no sense: "5-2" runs backwards, and in "1--3" the second
  // part reads as -3.
  if (r.first < 1 || r.last > max || r.last < r.first) return std::nullopt;
  return r;
}

// An empty string is not valid here, while the constructor takes empty ranks to mean that no rank
// is aimed at. A letter may appear more than once.
bool ValidRanks(std::string_view letters) {
  return !letters.empty() &&
         std::all_of(letters.begin(), letters.end(), [](char c) { return std::string_view("SABCDEFG").find(c) != std::string_view::npos; });
}

bool Autoplay::Token::operator==(const Token& o) const {
  // Text decides only when neither token has a picture; as soon as one has, the pictures are
  // compared and the text is ignored.
  if (picture || o.picture) return SamePicture(picture.get(), o.picture.get());
  return text == o.text;
}

// The seed is read from the member options_, as the parameter has been moved from by then. For
// this to work options_ must be declared before random_ in the class.
Autoplay::Autoplay(AutoplayOptions options, Output out, Shot shot)
    : options_(std::move(options)), out_(std::move(out)), shot_(std::move(shot)), random_(options_.seed) {
  // A repeat of zero or less still gives one pass. Each pass has all levels before all challenges:
  // levels 2-3 and challenge 1, repeated twice, give 2, 3, C1, 2, 3, C1.
  for (int pass = 0; pass < std::max(1, options_.repeat); ++pass) {
    for (int n = options_.levels.first; n <= options_.levels.last; ++n) goals_.push_back({false, n});
    for (int n = options_.challenges.first; n <= options_.challenges.last; ++n) goals_.push_back({true, n});
  }
  if (!options_.ranks.empty()) {
    // The letters are dealt out in turn over the whole list and do not start over with each pass:
    // "SA" over three goals gives S, A, S.
    for (size_t i = 0; i < goals_.size(); ++i) goals_[i].rank = options_.ranks[i % options_.ranks.size()];
  }
  // With nothing to play the run is over before its first step.
  if (goals_.empty() && !options_.drills && !options_.access) status_ = Status::Done;
}

// The callbacks given out in Attach hold this object's pointer, so they must be taken back before
// it goes.
Autoplay::~Autoplay() { Detach(); }

void Autoplay::Attach(Engine& engine) {
  // A second Attach would otherwise lose the handles of the first and leave its callbacks
  // registered.
  Detach();
  engine_ = &engine;
  system_ = engine.AddSystem(FramePhase::Render, [this] { Step(); });
  // A retry loads the same scene again: every load starts the screen afresh.
  sceneHandle_ = SceneManager::OnSceneLoaded([this](Scene& scene) { NewScene(scene.name()); });
  // An error from anywhere in the game ends the run, not only one caused by the bot's own move.
  logHandle_ = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) {
      Fail("the debug log reported an error: " + message);
    }
  });
  // The stall clock starts now; otherwise time passed before attaching would count as a stall.
  changedAt_ = Now();
}

void Autoplay::Detach() {
  // engine_ doubles as the mark of being attached, so a second call, such as the one from the
  // destructor, does nothing.
  if (!engine_) return;
  engine_->RemoveSystem(system_);
  SceneManager::RemoveSceneLoaded(sceneHandle_);
  Log::Unsubscribe(logHandle_);
  engine_ = nullptr;
}

double Autoplay::Now() const { return Time::timeAsDouble; }

// Draws from a normal distribution and cuts off the tails, so no delay is negative or very long:
// 0.60 with spread 0.15 stays between 0.24 and 1.05. Callers often write Wait(Delay(...)) and so
// draw a number in every frame, though only the first sets the wait. The number of frames
// therefore affects later draws, and the same seed alone does not promise the same slips.
double Autoplay::Delay(double mean, double spread) {
  std::normal_distribution<double> d(mean, spread);
  return std::clamp(d(random_), mean * 0.4, mean + 3 * spread);
}

void Autoplay::Fail(const std::string& why) {
  // The first failure is the one kept; a later one, often just its consequence, does not replace
  // the reason.
  if (status_ != Status::Playing) return;
  status_ = Status::Failed;
  failure_ = why;
}

void Autoplay::Finish() {
  // A run that has failed stays failed, even if the goals run out afterwards.
  if (status_ == Status::Playing) status_ = Status::Done;
}

// Builds one line of JSON by hand. The counts are of results reported, so a level tried three
// times adds three.
std::string Autoplay::Summary(double seconds) const {
  std::string ranks;
  for (const auto& [rank, count] : ranks_) {
    ranks += (ranks.empty() ? "" : ", ") + Quoted(rank) + ": " + std::to_string(count);
  }
  return "{\"summary\": true, \"levels\": " + std::to_string(levelsPlayed_) +
         ", \"challenges\": " + std::to_string(challengesPlayed_) + ", \"ranks\": {" + ranks +
         "}, \"loginBonuses\": " + std::to_string(loginBonuses_) + ", \"seconds\": " + Decimal(seconds) + "}";
}

void Autoplay::Step() {
  if (status_ != Status::Playing) return;
  // The watchers come before any move, so that Act works on what this very frame shows. One of
  // them may call Fail, hence the second look at status_ below.
  WatchProgress();
  WatchQuestion();
  WatchResult();
  if (status_ != Status::Playing) return;
  // A press and its release fall in different steps, and the step of the release makes no other
  // move. The release goes to the spot that was pressed, even if the control has moved since.
  if (holding_) {
    Input::QueuePointerUp(heldAt_);
    holding_ = false;
    return;
  }
  // Counts only the steps that get as far as acting. Settled compares these numbers, so a step
  // spent on a release does not look like a wait given up.
  ++looks_;
  Act();
}

// Has to be called frame after frame with the same control, and returns true only in the call that
// queues the press. Callers do what follows a tap only on true.
bool Autoplay::Tap(GameObject* o) {
  // A person waits for a button to stand still before pressing it: its centre
  // must stay put for a few frames (a turning grid moves slowly at first).
  constexpr int kSteadyFrames = 6;
  if (!o || !Pressable(o)) {
    aimed_ = nullptr;
    return false;
  }
  Vector2 c = Centre(*o);
  // Another control, or a move of more than half a unit on either axis, starts the count again.
  if (aimed_ != o || std::abs(c.x - aimedAt_.x) > 0.5f || std::abs(c.y - aimedAt_.y) > 0.5f) {
    aimed_ = o;
    aimedAt_ = c;
    steadyFrames_ = 0;
    return false;
  }
  // The first call only takes aim, and the sixth one after it presses: seven calls in a row for a
  // control at rest.
  if (++steadyFrames_ < kSteadyFrames) return false;
  Input::QueuePointerDown(c);
  holding_ = true;
  heldAt_ = c;
  // Forgetting the aim makes a further tap on the same control wait for steadiness again.
  aimed_ = nullptr;
  return true;
}

// A reaction: true once `seconds` have passed since the bot first meant to do
// the thing it is about to do (any other intention restarts the wait).
bool Autoplay::Wait(double seconds) {
  // Zero means that no wait is running. The first call sets the deadline and the seconds of later
  // calls are ignored. Once it has passed, the answer stays true until the caller clears readyAt_,
  // so a Tap that still needs some frames to aim is not held up again.
  if (readyAt_ <= 0) readyAt_ = Now() + seconds;
  if (Now() < readyAt_) return false;
  return true;
}

// ---- Looking ----

void Autoplay::NewScene(const std::string& name) {
  // Forgets what belongs to the old scene. plan_ and aimed_ hold plain pointers to its objects and
  // must not outlive it. The goal and the count of tries are left alone, so that a retry goes on
  // where it was.
  scene_ = name;
  questionShown_ = false;
  plan_.clear();
  planned_ = false;
  aimed_ = nullptr;
  holding_ = false;
  readyAt_ = 0;
  result_ = {};
  resultReported_ = false;
}

// Joins the scene, the round counter, the advert's countdown and a 0 or 1 for each watched part
// into one string. A change in it counts as progress, so a long advert is no stall while its
// countdown runs.
void Autoplay::WatchProgress() {
  std::string signature = scene_ + "|" + TextOf(Find("Canvas/InformationBar/Round")) + "|" +
                          TextOf(Find("AdsOverlay/FullScreen/Panel/Countdown")) + "|";
  for (const char* path : kWatched) signature += Find(path) ? '1' : '0';
  if (signature != lastSignature_) {
    lastSignature_ = signature;
    changedAt_ = Now();
    return;
  }
  // This is what ends a run in which a move has no effect, for the acting methods simply try again
  // without a limit of their own.
  if (Now() - changedAt_ > options_.stallSeconds) {
    Fail("nothing changed on the screen for " + Decimal(options_.stallSeconds) + " s of game time (scene " +
         scene_ + ")");
  }
}

void Autoplay::WatchQuestion() {
  GameObject* panel = Find("Canvas/gameUI/QuestionImage");
  // The records of the last round are cleared when a new question appears, not when the old one
  // goes, because PlanAnswer needs them after the question has left the screen.
  if (panel && !questionShown_) {
    sequence_.clear();
    lastToken_ = {};
    lit_.clear();
    restLook_.reset();
    plan_.clear();
    planned_ = false;
    shownFrames_ = 0;
  }
  questionShown_ = panel != nullptr;
  if (!panel) return;

  std::vector<GameObject*> cells;
  for (const auto& c : panel->children()) {
    if (Numbered(c->name(), "Cell") >= 0 && Shown(c.get())) cells.push_back(c.get());
  }
  if (!cells.empty()) {
    // Cells are marked or lit by a look other than the one they all share at rest.
    auto first = PictureOf(cells.front());
    // When all cells look the same, that look is remembered as the one at rest, and nothing counts
    // as lit in this frame.
    bool alike = std::all_of(cells.begin(), cells.end(),
                             [&](GameObject* c) { return SamePicture(PictureOf(c).get(), first.get()); });
    if (alike) {
      restLook_ = first;
      return;
    }
    // Without a frame at rest seen first there is no telling which look is the marked one.
    if (!restLook_) return;
    for (GameObject* c : cells) {
      if (SamePicture(PictureOf(c).get(), restLook_.get())) continue;
      // Cells are listed in the order they first light up, and a cell is listed once however long
      // it stays lit. Names are kept, not pointers, since PlanAnswer looks for the cells of the
      // same names in the answer grid.
      if (std::find(lit_.begin(), lit_.end(), c->name()) == lit_.end()) lit_.push_back(c->name());
    }
    QuestionShot();
    return;
  }

  // Item places: digits and pictures side by side, or one place that flashes.
  std::vector<Token> shown;
  // Walks the whole tree below the panel, leaving out hidden objects with everything under them.
  // The lambda gets itself as a parameter because it cannot call itself by name.
  auto look = [&](auto& self, GameObject* o) -> void {
    for (const auto& c : o->children()) {
      if (!Shown(c.get())) continue;
      int i = Numbered(c->name(), "Digit");
      bool picture = i < 0;
      if (picture) i = Numbered(c->name(), "Picture");
      if (i < 0 && c->name() == "ShapePicture") i = 0;
      if (i >= 0) {
        // The number in the name is the place in the row, whatever the order in the tree. If only
        // "Digit2" is there, the list has three entries and the first two are empty.
        if (shown.size() <= static_cast<size_t>(i)) shown.resize(static_cast<size_t>(i) + 1);
        Token& t = shown[static_cast<size_t>(i)];
        // In a place that has both, the picture wins in either order: it replaces a text found
        // earlier, and a text found later is not taken.
        if (picture) {
          if (auto p = PictureOf(c.get())) t = {{}, p};
        } else if (!t.picture) {
          t.text = TextOf(c.get());
        }
      }
      self(self, c.get());
    }
  };
  look(look, panel);
  // An item is added only when it differs from what the place showed in the last look. Thus 4,
  // blank, 4 gives two fours, while a 4 that stays for thirty frames gives one.
  if (shown.size() == 1) {
    // One place: the items come one after another, with a blank between two.
    if (!shown[0].empty() && !(shown[0] == lastToken_)) sequence_.push_back(shown[0]);
    lastToken_ = shown[0];
  } else {
    std::vector<Token> items;
    for (const Token& t : shown) {
      if (!t.empty()) items.push_back(t);
    }
    // The fullest look so far is kept, so items that vanish one by one do not shorten the
    // sequence.
    if (items.size() > sequence_.size()) sequence_ = items;
  }
  QuestionShot();
}

// A picture of the question, a moment after its items showed.
void Autoplay::QuestionShot() {
  if ((sequence_.empty() && lit_.empty()) || !shot_) return;
  // Exactly the twelfth frame with items recorded, so a question is pictured at most once; the
  // count starts again when the next one appears.
  if (++shownFrames_ != 12) return;
  if (std::string name = RoundShotName("question"); !name.empty()) shot_(name);
}

// Reads the panel again in each frame until ActOnResult has reported it, since the figures need
// not all be there at once. A figure that cannot be read leaves the earlier value in place.
void Autoplay::WatchResult() {
  GameObject* panel = Find("Canvas/resultUI");
  if (!panel || resultReported_) return;
  ResultSeen& r = result_;
  auto number = [&](const char* path, long long& into) {
    long long n = NumberIn(TextOf(Child(panel, path)));
    if (n >= 0) into = n;
  };
  number("LevelText", r.level);
  number("PlayerLevel", r.playerLevel);
  std::string corrects = TextOf(Child(panel, "CorrectValue"));
  if (size_t slash = corrects.find('/'); slash != std::string::npos) {
    r.corrects = NumberIn(corrects.substr(0, slash));
    r.rounds = NumberIn(corrects.substr(slash + 1));
  }
  if (double a = DecimalIn(TextOf(Child(panel, "AccuracyValue"))); a >= 0) r.accuracy = a;
  if (double s = DecimalIn(TextOf(Child(panel, "ReactionValue"))); s >= 0) r.reaction = s;
  if (auto rank = PictureOf(Child(panel, "RankImage")); rank && !rank->name().empty()) {
    r.rank = rank->name();
    // The picture's name must be the rank letter alone, as ActOnResult compares it with "S" or
    // "A"; only its case may differ.
    for (char& c : r.rank) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  long long stars = 0;
  for (int i = 0; i < 3; ++i) stars += Child(panel, "Star" + std::to_string(i) + "/On") ? 1 : 0;
  // Stars, points and bonus keep the highest value seen, so a look at which they are partly shown
  // or gone again does not lower them.
  r.stars = std::max(r.stars, stars);
  for (const auto& c : panel->children()) {
    if (!Shown(c.get())) continue;
    if (c->name() == "PointEffect") {
      long long value = 0, scale = 1;
      // Digit0 holds the ones: the digits 5, 2, 1 in places 0, 1, 2 make 5 + 20 + 100 = 125. A
      // missing picture gives -1 and adds nothing.
      for (int i = 0; i < 3; ++i, scale *= 10) {
        int d = DigitOf(PictureOf(Child(c.get(), "Digits/Digit" + std::to_string(i))).get());
        if (d > 0) value += d * scale;
      }
      r.points = std::max(r.points, value);
    } else if (StartsWith(c->name(), "ClassBonus")) {
      r.bonus = std::max(r.bonus, NumberIn(TextOf(Child(c.get(), "Value"))));
    }
  }
}

// ---- Acting ----

void Autoplay::Act() {
  // An advert lies over every scene, so it is dealt with first. Before the first scene has loaded
  // scene_ is empty, and the bot does nothing else.
  if (ActOnAdvert()) return;
  if (scene_ == "Opening") {
    ActOnOpening();
  } else if (scene_ == "Title") {
    ActOnTitle();
  } else if (!scene_.empty()) {
    ActOnLevel();
  }
}

// A full-screen advert: watched to its end, then closed by its close control.
bool Autoplay::ActOnAdvert() {
  GameObject* advert = Find("AdsOverlay/FullScreen");
  if (!advert) return false;
  // The wait begins only when the countdown text is gone, because the conditions are checked from
  // left to right.
  if (TextOf(Child(advert, "Panel/Countdown")).empty() && Wait(Delay(0.5, 0.1)) && Tap(Child(advert, "Close"))) {
    readyAt_ = 0;
  }
  // True even when nothing was tapped, so that no move is made on the screen beneath.
  return true;
}

void Autoplay::ActOnOpening() {
  if (GameObject* error = Find("Canvas/ErrorSet")) {
    Fail("the download failed: " + TextOf(Child(error, "ErrorText")));
    return;
  }
  if (GameObject* ask = Find("Canvas/AskAnime")) {
    if (Wait(Delay(0.5, 0.1)) && Tap(Child(ask, "Download"))) readyAt_ = 0;
  }
  // The bar part-way: the download in progress, as a player waits through it.
  if (options_.tour && shot_ && !downloadShot_) {
    const float filled = FillOf(Find("Canvas/ProgressTrack/ProgressBar"));
    // The look that falls in this window may come at any frame, so the flag sees to it that only
    // the first one is pictured.
    if (filled > 0.2f && filled < 0.8f) {
      downloadShot_ = true;
      shot_("opening_download");
    }
  }
}

void Autoplay::ActOnTitle() {
  // The order of the checks below is the order of the visit: introduction and login bonus cover
  // the menu and go first, then come the tour, the accessibility page, and the goals before the
  // drills.
  const bool drillsLeft = options_.drills && !drills_.Over(options_.tour);
  const bool accessLeft = options_.access && !access_.done;
  if (goal_ >= goals_.size() && !drillsLeft && !accessLeft) {
    Finish();
    return;
  }
  if (GameObject* intro = Find("Canvas/NewIntro")) {
    ActOnIntroduction(intro);
    return;
  }
  if (GameObject* bonus = Find("Canvas/LoginBonus")) {
    if (!bonusSeen_) {
      // Pictured once it has come to rest, not while it flies in.
      if (shot_ && !Settled()) return;
      // The dialog stays for many frames, and the flag lets it be counted and pictured just once.
      bonusSeen_ = true;
      ++loginBonuses_;
      if (shot_) shot_("title_login_bonus");
    }
    if (Wait(Delay(0.6, 0.1)) && Tap(Child(bonus, "Card/Claim"))) readyAt_ = 0;
    return;
  }
  if (options_.tour && !downloadShot_) {
    downloadShot_ = true;  // said once
    std::fprintf(stderr, "autoplay: the download ended before its bar was seen part-way\n");
  }
  // Returns true as long as a stop is left, which holds back the goals until the tour is over.
  if (options_.tour && ActOnTour()) return;
  if (accessLeft) {
    ActOnAccess();
    return;
  }
  if (goal_ >= goals_.size()) {
    ActOnDrills();
    return;
  }
  const Goal& g = goals_[goal_];
  if (g.challenge) {
    ActTowardsChallenge(g.number);
  } else {
    ActTowardsLevel(g.number);
  }
}

// Opens `page` from the main menu by `button` and, once it has settled, asks
// for its picture; true once that is done.
bool Autoplay::Visit(const char* button, const char* page, const char* shot) {
  // Called in every frame until it returns true. From another page it first goes back to the main
  // menu, then taps the button, then waits for the page to rest, so a caller need not know where
  // it starts.
  if (OnScreen(page)) {
    if (!Settled()) return false;
    if (shot_) shot_(shot);
    return true;
  }
  if (OnScreen("Canvas/MainUI")) {
    if (Wait(Delay(0.4, 0.1)) && Tap(Find(std::string("Canvas/MainUI/") + button))) readyAt_ = 0;
  } else {
    BackToMain();
  }
  return false;
}

// True once what is shown has had a moment to come to rest (its animations
// played out): asked at every look for 0.8 s of game time. A wait given up
// (a look that did not ask) starts over at the next ask, so the timer of an
// earlier screen never lets a new one through on its first frame.
bool Autoplay::Settled() {
  // Asked at look 41 and again at 42, the wait goes on; asked next at 43, it starts over, since
  // one look did not ask.
  if (settleUntil_ < 0 || settleAskedAt_ + 1 < looks_) settleUntil_ = Now() + 0.8;
  settleAskedAt_ = looks_;
  if (Now() < settleUntil_) return false;
  // Cleared so that the next thing to settle gets its own full wait.
  settleUntil_ = -1;
  return true;
}

// The tour's stops, one after another: each page and dialog of the title.
bool Autoplay::ActOnTour() {
  auto settled = [this] { return Settled(); };
  // Each stop moves on only after its picture, and leaves its page open. Closing that page is the
  // work of the next stop, mostly through Visit.
  switch (tourStop_) {
    case 0:
      if (OnScreen("Canvas/MainUI") && settled()) {
        if (shot_) shot_("title_main_menu");
        ++tourStop_;
      }
      return true;
    case 1:
      if (Visit("StagesButton", "Canvas/StageSelect", "title_stages")) ++tourStop_;
      return true;
    case 2:
      if (Find("Canvas/StageSelect/LevelPanel")) {
        if (settled()) {
          if (shot_) shot_("title_level_list");
          ++tourStop_;
        }
      } else if (OnScreen("Canvas/StageSelect") && Wait(Delay(0.4, 0.1)) &&
                 Tap(Find("Canvas/StageSelect/Grid/Stage1"))) {
        readyAt_ = 0;
      }
      return true;
    case 3:
      // The level list must be closed by its own button first: BackToMain knows the stage page but
      // not the list on top of it.
      if (GameObject* panel = Find("Canvas/StageSelect/LevelPanel")) {
        if (Wait(Delay(0.3, 0.05)) && Tap(Child(panel, "Card/Back"))) readyAt_ = 0;
        return true;
      }
      if (Visit("ChallengesButton", "Canvas/Challenge", "title_challenges")) ++tourStop_;
      return true;
    case 4:
      if (Find("Canvas/UnlockBlack")) {
        if (settled()) {
          if (shot_) shot_("title_unlock_dialog");
          ++tourStop_;
        }
        return true;
      }
      if (GameObject* lock = Find("Canvas/Challenge/Grid/Challenge15/lock")) {
        if (Wait(Delay(0.4, 0.1)) && Tap(lock)) readyAt_ = 0;
      } else {
        ++tourStop_;  // already open: no dialog to show
      }
      return true;
    case 5:
      if (GameObject* dialog = Find("Canvas/UnlockBlack")) {
        // Back, not Watch: the tour only shows the dialog and leaves the challenge locked.
        if (Wait(Delay(0.3, 0.05)) && Tap(Child(dialog, "Card/Back"))) readyAt_ = 0;
        return true;
      }
      if (Visit("PlayerButton", "Canvas/UserInfo", "title_player")) ++tourStop_;
      return true;
    case 6:
      // Relies on the player page that the stop before has left open, as the editor is opened from
      // there.
      if (ActOnProfileEditor()) ++tourStop_;
      return true;
    case 7:
      if (Visit("SettingsButton", "Canvas/GameSetting", "title_settings")) ++tourStop_;
      return true;
    default:
      return false;
  }
}

// On the player page: the profile editor opened, a new name typed and another
// picture chosen, and the page again after OK; true once all is pictured.
bool Autoplay::ActOnProfileEditor() {
  constexpr const char* kEditedName = "Aiko";
  GameObject* editor = Find("Canvas/UserInfo/Editor/Card");
  // One step per change, kept in profileStep_ because each needs many frames. Steps 1 to 3 wait
  // while the editor is not there.
  switch (profileStep_) {
    case 0:  // open it
      if (editor) {
        if (Settled()) {
          if (shot_) shot_("title_profile_editor");
          ++profileStep_;
        }
      } else if (Wait(Delay(0.4, 0.1)) && Tap(Find("Canvas/UserInfo/Card/Edit"))) {
        readyAt_ = 0;
      }
      return false;
    case 1:  // a new name
      if (editor && TypeInto(Child(editor, "NameInput"), kEditedName)) ++profileStep_;
      return false;
    case 2:  // another picture
      if (editor && Wait(Delay(0.4, 0.1)) && Tap(Child(editor, "Pictures/Picture2"))) {
        readyAt_ = 0;
        ++profileStep_;
      }
      return false;
    case 3:
      if (editor && Settled()) {
        if (shot_) shot_("title_profile_editor_changed");
        ++profileStep_;
      }
      return false;
    case 4:  // OK, and the page shows what was chosen
      if (editor) {
        if (Wait(Delay(0.4, 0.1)) && Tap(Child(editor, "Done"))) readyAt_ = 0;
        return false;
      }
      if (!OnScreen("Canvas/UserInfo")) return false;
      // Checked as soon as the editor is gone and the page is on screen, before the wait for the
      // picture, so the name must be there by then.
      if (TextOf(Find("Canvas/UserInfo/Card/Name")) != kEditedName) {
        Fail("the player page does not show the name typed in the profile editor");
        return false;
      }
      if (!Settled()) return false;
      if (shot_) shot_("title_player_edited");
      return true;
    default:
      return true;
  }
}

void Autoplay::ActOnIntroduction(GameObject* intro) {
  if (GameObject* greeting = Child(intro, "Card/Greeting")) {
    if (options_.tour && shot_ && !greeted_) {
      if (!Settled()) return;  // the name card is still on its way out
      greeted_ = true;
      shot_("title_introduction_greeting");
    }
    if (Wait(Delay(0.8, 0.1)) && Tap(Child(greeting, "Start"))) readyAt_ = 0;
    return;
  }
  GameObject* field = Child(intro, "Card/NameInput");
  // OK is out of reach until the entry shows the whole name, which takes TypeInto several frames.
  if (!field || !TypeInto(field, options_.playerName)) return;
  if (options_.tour && shot_ && !named_) {
    named_ = true;
    shot_("title_introduction_name");
  }
  if (Wait(Delay(0.4, 0.1)) && Tap(Child(intro, "Card/OK"))) readyAt_ = 0;
}

// Tap the entry, clear what it holds and type `name`, as on a keyboard;
// true once the entry shows the name.
bool Autoplay::TypeInto(GameObject* field, const std::string& name) {
  if (!field) return false;
  // Reads the entry afresh in each call and takes its text as the proof of success. If the name
  // did not arrive, the next calls tap and type again.
  std::string shown = TextOf(Child(field, "Text"));
  shown.erase(std::remove(shown.begin(), shown.end(), '|'), shown.end());  // the caret
  if (shown == name) return true;
  // Set by the tap in an earlier call. The keys are queued in a later step, after the release of
  // the pointer.
  if (typing_) {
    typing_ = false;
    Input::QueueKeyDown(SDLK_END);
    Input::QueueKeyUp(SDLK_END);
    // Counts letters, not bytes, by skipping UTF-8 continuation bytes: "Zoé" has four bytes but
    // needs three presses of Backspace. End comes first so that they all delete to the left.
    const auto letters = std::count_if(shown.begin(), shown.end(), [](char c) { return (c & 0xC0) != 0x80; });
    for (long i = 0; i < letters; ++i) {
      Input::QueueKeyDown(SDLK_BACKSPACE);
      Input::QueueKeyUp(SDLK_BACKSPACE);
    }
    Input::QueueText(name);
    return false;
  }
  if (Wait(Delay(0.6, 0.1)) && Tap(field)) {
    readyAt_ = 0;
    // From here the next call types instead of tapping.
    typing_ = true;
  }
  return false;
}

bool Autoplay::BackToMain() {
  // The pages that open over others first.
  static const std::pair<const char*, const char*> kPages[] = {
      {"Canvas/History", "HistoryBack"},  {"Canvas/Practice", "PracticeBack"}, {"Canvas/Backups", "BackupBack"},
      {"Canvas/Accessibility", "AccessBack"}, {"Canvas/StageSelect", "Back"},  {"Canvas/Challenge", "Back"},
      {"Canvas/UserInfo", "Back"},        {"Canvas/GameSetting", "Back"}};
  // Leaves one page at a time, the first in the list that is on screen. A page that opens over
  // another must stand before it in the list. False means that none of them is open.
  for (const auto& [page, back] : kPages) {
    if (OnScreen(page)) {
      if (Wait(Delay(0.3, 0.05)) && Tap(Find(std::string(page) + "/" + back))) readyAt_ = 0;
      return true;
    }
  }
  return false;
}

void Autoplay::Locked(const std::string& what) {
  // A lock is expected once a goal was left without a pass, and the run then ends as done.
  // Otherwise it is a failure.
  if (gaveUp_) {
    // Levels left unpassed keep the next one shut: the run ends here.
    std::fprintf(stderr, "autoplay: %s stays locked; stopping\n", what.c_str());
    Finish();
  } else {
    Fail(what + " is locked although everything before it was passed");
  }
}

// Works out the next step from what is open now, looking at what lies on top first: dialog, level
// list, stage page, main menu. It can therefore start from any of these.
void Autoplay::ActTowardsLevel(int level) {
  const std::string name = "Level " + std::to_string(level);
  if (GameObject* dialog = Find("Canvas/UnlockBlack")) {
    if (Wait(Delay(0.3, 0.05)) && Tap(Child(dialog, "Card/Back"))) readyAt_ = 0;
    return;
  }
  if (GameObject* panel = Find("Canvas/StageSelect/LevelPanel")) {
    GameObject* entry = Find("Canvas/StageSelect/LevelContents/Level" + std::to_string(level));
    // The open list belongs to another stage, so it is closed to choose the right one.
    if (!entry) {
      if (Wait(Delay(0.3, 0.05)) && Tap(Child(panel, "Card/Back"))) readyAt_ = 0;
    } else if (Child(entry, "lock")) {
      Locked(name);
    } else if (Wait(Delay(0.4, 0.1)) && Tap(entry)) {
      readyAt_ = 0;
    }
    return;
  }
  if (OnScreen("Canvas/StageSelect")) {
    // Five levels to a stage: level 5 gives (5 - 1) / 5 + 1 = 1, and level 6 gives 2.
    GameObject* card = Find("Canvas/StageSelect/Grid/Stage" + std::to_string((level - 1) / 5 + 1));
    if (!card) {
      Fail("the stage list shows no stage for " + name);
    } else if (Child(card, "lock")) {
      Locked(name);
    } else if (Wait(Delay(0.4, 0.1)) && Tap(card)) {
      readyAt_ = 0;
    }
    return;
  }
  if (OnScreen("Canvas/MainUI")) {
    if (Wait(Delay(0.4, 0.1)) && Tap(Find("Canvas/MainUI/StagesButton"))) {
      readyAt_ = 0;
      if (!titleShot_ && shot_) shot_("title_main_menu");
      titleShot_ = true;
    }
    return;
  }
  BackToMain();
}

void Autoplay::ActTowardsChallenge(int number) {
  const std::string name = "Challenge" + std::to_string(number);
  if (GameObject* dialog = Find("Canvas/UnlockBlack")) {
    // Here the dialog is wanted: Watch leads to the advert, which ActOnAdvert sees through before
    // this method gets its turn again.
    if (Wait(Delay(0.5, 0.1)) && Tap(Child(dialog, "Card/Watch"))) readyAt_ = 0;
    return;
  }
  if (OnScreen("Canvas/Challenge")) {
    GameObject* entry = Find("Canvas/Challenge/Grid/" + name);
    if (!entry) {
      Fail("the challenge list shows no challenge " + std::to_string(number));
      return;
    }
    // A closed one opens through its cover: the unlock dialog and an advert.
    GameObject* target = Child(entry, "lock") ? Child(entry, "lock") : entry;
    if (Wait(Delay(0.4, 0.1)) && Tap(target)) readyAt_ = 0;
    return;
  }
  if (GameObject* panel = Find("Canvas/StageSelect/LevelPanel")) {
    if (Wait(Delay(0.3, 0.05)) && Tap(Child(panel, "Card/Back"))) readyAt_ = 0;
    return;
  }
  if (OnScreen("Canvas/MainUI")) {
    if (Wait(Delay(0.4, 0.1)) && Tap(Find("Canvas/MainUI/ChallengesButton"))) readyAt_ = 0;
    return;
  }
  BackToMain();
}

void Autoplay::ActOnLevel() {
  // The results are checked before the answer keys, and the drill's own end before the general
  // panel it sits in.
  if (GameObject* end = Find("Canvas/resultUI/DrillEnd")) {
    ActOnDrillEnd(end);
    return;
  }
  if (GameObject* panel = Find("Canvas/resultUI")) {
    ActOnResult(panel);
    return;
  }
  const Style style = StyleOf(options_.skill);
  GameObject* answers = Find("Canvas/gameUI/AnswerButtons");
  GameObject* ok = answers ? Child(answers, "Keys/KeyOK") : nullptr;
  if (answers && !ok) ok = Child(answers, "GridKeys/KeyOK");
  // A confirm key that can be pressed is the sign that an answer may be entered.
  if (ok && Pressable(ok)) {
    // Planned once for each question; WatchQuestion clears the flag when the next one appears.
    // Without it an answer already entered, or left out on purpose, would be planned again.
    if (!planned_) {
      PlanAnswer(answers);
      planned_ = true;
      readyAt_ = Now() + Delay(style.react, style.reactSpread);
      if (shot_) answerShot_ = RoundShotName("answer");
      judgementShot_ = true;
    }
    // An empty plan means that all is pressed or that the time is to run out, and the bot just
    // waits.
    if (plan_.empty() || Now() < readyAt_) return;
    if (Press(plan_.front())) {
      // Removed only after the press has gone out, since Press may need several frames for one
      // entry.
      plan_.erase(plan_.begin());
      readyAt_ = Now() + Delay(style.gap, style.gapSpread);
      // One entry left is the confirm key, so all items are entered and the answer can be pictured
      // before it goes.
      if (!answerShot_.empty() && plan_.size() == 1) {
        shot_(answerShot_);
        answerShot_.clear();
      }
    }
    return;
  }
  if (GameObject* next = Find("Canvas/gameUI/NumRoundButton")) {
    if (judgementShot_ && shot_ && Pressable(next)) {
      judgementShot_ = false;
      if (std::string name = RoundShotName("judgement"); !name.empty()) shot_(name);
    }
    if (Wait(Delay(style.react * 0.7, style.reactSpread)) && Press(next)) readyAt_ = 0;
    return;
  }
  if (GameObject* start = Find("Canvas/StartPanel/StartButton")) {
    if (Wait(Delay(style.react, style.reactSpread)) && Press(start)) readyAt_ = 0;
  }
}

void Autoplay::PlanAnswer(GameObject* answers) {
  plan_.clear();
  const Style style = StyleOf(options_.skill);
  std::vector<GameObject*> choices;  // every key or cell that stands for an item
  GameObject* grid = Child(answers, "PlaceRotate/Grid");
  // The grid may sit in either of two holders. Which layout is found also decides where the
  // confirm key is looked for.
  if (!grid) grid = Child(answers, "GridHolder/Grid");
  GameObject* keys = Child(answers, grid ? "GridKeys" : "Keys");
  if (grid) {
    for (const auto& c : grid->children()) {
      if (Numbered(c->name(), "Cell") >= 0 && Shown(c.get())) choices.push_back(c.get());
    }
    for (const std::string& name : lit_) {
      GameObject* cell = Child(grid, name);
      if (!cell) {
        Fail("the answer grid shows no cell " + name);
        return;
      }
      plan_.push_back(cell);
    }
  } else if (keys) {
    for (const auto& c : keys->children()) {
      // Keys without a number in their name, such as KeyOK and KeyDelete, are no choices and
      // cannot be picked as a slip.
      if (Numbered(c->name(), "Key") >= 0 && Shown(c.get())) choices.push_back(c.get());
    }
    for (const Token& item : sequence_) {
      auto same = [&](GameObject* key) {
        // A picture item is matched by the key's picture, any other by the text on its label, so
        // the keys may stand in any order.
        if (item.picture) return SamePicture(PictureOf(Child(key, "Picture")).get(), item.picture.get());
        return TextOf(Child(key, "Label")) == item.text;
      };
      auto key = std::find_if(choices.begin(), choices.end(), same);
      if (key == choices.end()) {
        Fail("no answer key shows the item '" + (item.picture ? item.picture->name() : item.text) + "'");
        return;
      }
      plan_.push_back(*key);
    }
  }
  // Must come before the slips below, where an empty plan is a choice and not an error.
  if (plan_.empty()) {
    Fail("the question showed nothing to remember");
    return;
  }
  std::uniform_real_distribution<double> chance(0, 1);
  bool slip = chance(random_) < style.slips;
  const char aim = goal_ < goals_.size() ? goals_[goal_].rank : 0;
  if (aim) {
    // Just enough rounds right for the rank aimed at: the last ones go wrong.
    int round = 0, rounds = 0;
    if (!RoundShown(round, rounds)) {
      Fail("the round counter is not shown");
      return;
    }
    // Aiming for B in 10 rounds gives 8, so rounds 1 to 8 are answered right and 9 and 10 go
    // wrong.
    const int rightOnes = CorrectsFor(aim, rounds);
    if (rightOnes < 0) {
      Fail(std::string("no count of right answers gives rank ") + aim + " in " + std::to_string(rounds) + " rounds");
      return;
    }
    slip = round > rightOnes;
  }
  // With a single choice there is no other item to take, and the loop below would not end.
  if (slip && choices.size() > 1) {
    // With a rank aimed at, a wrong round is still answered. Otherwise the return leaves the plan
    // without even a confirm key.
    if (!aim && chance(random_) < style.timeOuts) {
      plan_.clear();  // lost track: lets the time run out
      return;
    }
    // One item mistaken for another.
    size_t at = std::uniform_int_distribution<size_t>(0, plan_.size() - 1)(random_);
    // Starts out as the right item so that the loop draws at least once, and draws again until the
    // item is another one.
    GameObject* wrong = plan_[at];
    while (wrong == plan_[at]) wrong = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random_)];
    plan_[at] = wrong;
  }
  // Has to run before the confirm key is added, as the wrong key and its Delete belong among the
  // items.
  SlipAndMend(choices, keys);
  GameObject* ok = keys ? Child(keys, "KeyOK") : nullptr;
  if (!ok) {
    Fail("the answer has no confirm key");
    return;
  }
  plan_.push_back(ok);
  ForgetPastSpan();
}

void Autoplay::ActOnResult(GameObject* panel) {
  GameObject* retry = Child(panel, "RetryButton");
  // The retry button is taken as the sign that the panel is complete, so the figures are judged
  // only from here on.
  if (!retry || !Pressable(retry)) return;
  const bool challenge = goal_ < goals_.size() && goals_[goal_].challenge;
  if (!resultReported_) {
    const ResultSeen& r = result_;
    if (r.level < 0 || r.rank.empty() || r.corrects < 0 || r.rounds <= 0 || r.accuracy < 0 || r.reaction < 0) {
      Fail("the result panel does not show its figures");
      return;
    }
    resultReported_ = true;
    // The aim counts only when the result is for the goal's own level number.
    const char aim = goal_ < goals_.size() && goals_[goal_].number == r.level ? goals_[goal_].rank : 0;
    if (aim && r.rank != std::string(1, aim)) {
      Fail(std::string("aimed for rank ") + aim + " in level " + std::to_string(r.level) + "; the result shows " +
           r.rank);
      return;
    }
    out_("{\"level\": " + std::to_string(r.level) + ", \"challenge\": " + (challenge ? "true" : "false") +
         ", \"rank\": " + Quoted(r.rank) + ", \"corrects\": " + std::to_string(r.corrects) +
         ", \"rounds\": " + std::to_string(r.rounds) + ", \"accuracy\": " + Decimal(r.accuracy) +
         ", \"averageReaction\": " + Decimal(r.reaction) + ", \"points\": " + std::to_string(r.points) +
         ", \"bonus\": " + std::to_string(r.bonus) + ", \"stars\": " + std::to_string(r.stars) +
         ", \"playerLevel\": " + std::to_string(r.playerLevel) + "}");
    // Comes before goal_ moves on, because the name of the picture is made from the current goal.
    if (shot_) shot_(ShotPrefix() + "_result_" + r.rank);
    ++ranks_[r.rank];
    ++(challenge ? challengesPlayed_ : levelsPlayed_);
    retrying_ = false;
    if (goal_ < goals_.size() && goals_[goal_].number == r.level) {
      const bool passed = r.rank == "S" || r.rank == "A" || r.rank == "B" || r.rank == "C";
      // tries_ goes up only for a result that neither passed nor had an aim. With maxTries at 3,
      // the first two failures are retried and the third moves on. With an aim, reaching it is
      // enough.
      if (passed || aim || ++tries_ >= options_.maxTries) {
        // Stays set once a goal is left without a pass, and tells Locked that a closed level is to
        // be expected. A low rank reached on purpose sets it too.
        gaveUp_ = gaveUp_ || !passed;
        ++goal_;
        tries_ = 0;
      } else {
        retrying_ = true;
      }
    }
    // Practice and span tests come after the levels: home to them.
    if (goal_ >= goals_.size() && !options_.drills) {
      Finish();
      return;
    }
  }
  // Home is the way out unless something better is found. This part runs in each frame after the
  // report until the tap has gone out.
  GameObject* target = Child(panel, "HomeButton");
  if (retrying_) {
    target = retry;
  } else if (goal_ < goals_.size()) {
    const Goal& g = goals_[goal_];
    // goal_ already points to the next goal here. The shortcut is taken only from one level to the
    // one right after it; from level 4 to 6, or to a challenge, the way leads through the title.
    if (!g.challenge && !challenge && g.number == result_.level + 1 && Child(panel, "NextButton")) {
      target = Child(panel, "NextButton");
    }
  }
  if (Wait(Delay(0.5, 0.1)) && Tap(target)) readyAt_ = 0;
}

// An empty name means no picture, and callers check for it. The first round is pictured in each
// game, the last one only on a tour, and there not for drills.
std::string Autoplay::RoundShotName(const char* what) const {
  const bool drill = goal_ >= goals_.size() && !drills_.playing.empty();
  // A tour pictures the first practice round and span test only.
  if (drill && options_.tour && drills_.Played() > 1) return {};
  int round = 0, rounds = 0;
  if (!RoundShown(round, rounds)) {
    // A span trial counts "#n" and has no last round: its first is pictured.
    if (scene_ == "Span" && TextOf(Find("Canvas/InformationBar/Round")) == "#1") return ShotPrefix() + "_" + what;
    return {};
  }
  if (round == 1) return ShotPrefix() + "_" + what;
  // For round 10 of 10 in level 3 this gives "level003_round10_" and what is shown.
  if (options_.tour && !drill && round == rounds) return ShotPrefix() + "_round" + std::to_string(round) + "_" + what;
  return {};
}

// Reads goal_ and drills_ as they are now. Level 7 gives "level007", padded to three digits so
// that the names sort by number; a drill gives its name and how many have been played.
std::string Autoplay::ShotPrefix() const {
  if (goal_ >= goals_.size() && !drills_.playing.empty()) return drills_.playing + "_" + std::to_string(drills_.Played());
  const bool challenge = goal_ < goals_.size() && goals_[goal_].challenge;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%03d", challenge ? "challenge" : "level",
                goal_ < goals_.size() ? goals_[goal_].number : 0);
  return buffer;
}

}  // namespace tv::bot
