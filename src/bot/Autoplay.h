// The player bot: plays the game through the screen as a person would. Each
// frame it looks at what is shown (texts, pictures, lit cells, buttons and
// where they are) and acts only by taps and typing queued on the same input
// path as the mouse and keyboard. It never reads the game's components.
#pragma once

#include <SDL_keycode.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tv {
class Engine;
class GameObject;
class Sprite;
}  // namespace tv

namespace tv::bot {

// How well the bot plays: reaction times and how often it slips.
enum class Skill { Perfect, Good, Poor };
std::optional<Skill> ParseSkill(std::string_view text);

// A closed range of level or challenge numbers; empty when last < first.
struct Range {
  int first = 1, last = 0;
  bool empty() const { return last < first; }
  int size() const { return empty() ? 0 : last - first + 1; }
};
// "A-B" or "A", within 1..max; nullopt on anything else.
std::optional<Range> ParseRange(std::string_view text, int max);

struct AutoplayOptions {
  Skill skill = Skill::Perfect;
  Range levels;      // played first, in order
  Range challenges;  // then these, in order
  unsigned long long seed = 1;
  std::string playerName = "Bot";
  // Game seconds with nothing changing on the screen before the bot gives up.
  double stallSeconds = 120;
  // Plays of one level whose result offers Retry alone, before going Home.
  int maxTries = 3;
  // Before playing, visit the title's pages and dialogs and ask for a
  // screenshot of each (a tour of the screens).
  bool tour = false;
  // The levels and challenges are played this many times over (a soak).
  int repeat = 1;
  // Rank letters to aim for, one per level or challenge played, over and
  // over ("ABC": A in the first, B in the second, C in the third, A...);
  // the bot then answers just enough rounds right, takes no retry, and fails
  // when the result panel shows another rank. Empty: play by skill.
  std::string ranks;
  // After the levels and challenges, a practice round and a span test of
  // every mode from the practice page, then the history page (Drills.cpp).
  bool drills = false;
  // Before the levels, the accessibility page: every switch on and off, a
  // key chosen for each key action, then every switch on; the levels are
  // then played with the keyboard and those keys (Access.cpp).
  bool access = false;
  // Items the bot holds in mind in a span test: it answers longer ones
  // wrongly, as a person past their span does.
  int spanItems = 5;
};

// Rank letters (S, A, B, C, D, E, F, G), at least one; false on anything else.
bool ValidRanks(std::string_view letters);

class Autoplay {
 public:
  enum class Status { Playing, Done, Failed };
  using Output = std::function<void(const std::string& line)>;
  // Asked for a screenshot of what is shown now, by a name that says what it shows.
  using Shot = std::function<void(const std::string& name)>;

  Autoplay(AutoplayOptions options, Output out, Shot shot = {});
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Looks and acts once per frame, after the frame's updates (as a player
  // reacts to the picture), until Detach or the end of the run.
  void Attach(Engine& engine);
  void Detach();

  Status status() const { return status_; }
  // Why the run failed, one line.
  const std::string& failure() const { return failure_; }
  // {"summary": true, ...} with the wall time the caller measured.
  std::string Summary(double seconds) const;

  // One look and at most one action; public for tests that step by hand.
  void Step();

 private:
  struct Goal {
    bool challenge = false;
    int number = 0;
    char rank = 0;  // aimed for; 0 when playing by skill
  };
  // One item of a question as shown: a text or a picture.
  struct Token {
    std::string text;
    std::shared_ptr<Sprite> picture;
    bool empty() const { return text.empty() && !picture; }
    bool operator==(const Token& o) const;
  };
  // What the result panel has shown so far.
  struct ResultSeen {
    long long level = -1, corrects = -1, rounds = -1, points = 0, bonus = 0, stars = 0, playerLevel = -1;
    double accuracy = -1, reaction = -1;
    std::string rank;
  };

  void Fail(const std::string& why);
  void Finish();
  bool Tap(GameObject* o);
  bool Wait(double seconds);
  double Now() const;
  double Delay(double mean, double spread);

  void NewScene(const std::string& name);
  void WatchProgress();
  void WatchQuestion();
  void WatchResult();
  void QuestionShot();

  void Act();
  bool ActOnAdvert();
  void ActOnOpening();
  void ActOnTitle();
  void ActOnIntroduction(GameObject* intro);
  void ActTowardsLevel(int level);
  void ActTowardsChallenge(int number);
  void ActOnLevel();
  void PlanAnswer(GameObject* answers);
  void ActOnResult(GameObject* panel);
  bool BackToMain();
  bool ActOnTour();
  bool ActOnProfileEditor();
  bool TypeInto(GameObject* field, const std::string& name);
  bool Settled();
  bool Visit(const char* button, const char* page, const char* shot);
  void Locked(const std::string& what);
  // "level007": the start of a screenshot's name for the level being played.
  std::string ShotPrefix() const;
  // The name for a picture of `what` in the round on screen ("level007_question",
  // in a tour also "level007_round10_question" for the last round); empty
  // when this round is not pictured.
  std::string RoundShotName(const char* what) const;

  // Practice and span tests (Drills.cpp).
  void ActOnDrills();
  bool ActOnPracticePage(GameObject* page);
  void ActOnDrillEnd(GameObject* end);
  // In a tour, after the history: the backups and accessibility pages
  // pictured; true once both are.
  bool ActOnSettingsPages();
  // The answer planned for a span trial: past the bot's span, nothing but OK.
  void ForgetPastSpan();
  struct DrillsSeen {
    std::vector<std::string> practiced, spanned, done;  // by mode name
    std::string playing;                                 // "practice" or "span"
    bool reported = false;
    bool historyShown = false;
    bool historyPictured = false;  // the mode on the page now
    int historyModes = 0;
    bool practicePictured = false;  // the practice page, on the first visit
    bool pagePictured = false;      // in a tour, the settings page shown now
    int settingsPages = 0;          // in a tour: the settings' pages pictured after the history
    int pageStep = 0;               // the step on the settings page shown now
    static constexpr int kSettingsPages = 2;
    bool Over(bool tour) const { return historyShown && (!tour || settingsPages >= kSettingsPages); }
    // Practice rounds or span tests begun, of the kind being played.
    int Played() const { return static_cast<int>(playing == "span" ? spanned.size() : practiced.size()); }
  };
  DrillsSeen drills_;

  // The accessibility page and keyboard play (Access.cpp).
  void ActOnAccess();
  void ReportAccess();
  // The chosen key that does what a tap on `o` does; SDLK_UNKNOWN when the
  // bot taps it (no keyboard play, or no key for it).
  SDL_Keycode KeyFor(const GameObject* o) const;
  // A tap, or in keyboard play the key for it.
  bool Press(GameObject* o);
  // In keyboard play, a wrong key and Delete before the answer.
  void SlipAndMend(const std::vector<GameObject*>& choices, GameObject* keys);
  struct AccessSeen {
    size_t move = 0;    // the step of the page's script under way
    double since = -1;  // when its tap or key was made; -1 before
    bool done = false;
  };
  AccessSeen access_;

  AutoplayOptions options_;
  Output out_;
  Shot shot_;
  std::mt19937_64 random_;
  Engine* engine_ = nullptr;
  int system_ = 0;
  int logHandle_ = 0;
  int sceneHandle_ = 0;

  Status status_ = Status::Playing;
  std::string failure_;
  std::vector<Goal> goals_;
  size_t goal_ = 0;
  int tries_ = 0;
  bool gaveUp_ = false;

  // Pressing: a tap is a press now and a release a frame later, at a point
  // that has stayed put for a few frames.
  GameObject* aimed_ = nullptr;
  Vector2 aimedAt_{};
  int steadyFrames_ = 0;
  bool holding_ = false;
  Vector2 heldAt_{};
  double readyAt_ = 0;

  // Progress: the last time anything that matters changed on the screen.
  std::string lastSignature_;
  double changedAt_ = 0;

  // The round on screen.
  bool questionShown_ = false;
  std::vector<Token> sequence_;  // items one after another (or all at once)
  Token lastToken_;
  std::vector<std::string> lit_;  // grid cells, in the order they lit up
  std::shared_ptr<Sprite> restLook_;
  int shownFrames_ = 0;  // frames since the question's items first showed
  std::vector<GameObject*> plan_;  // taps still to make this answer
  bool planned_ = false;

  ResultSeen result_;
  bool resultReported_ = false;
  bool retrying_ = false;

  bool typing_ = false;      // the name entry was tapped: type next
  int tourStop_ = 0, profileStep_ = 0;
  bool greeted_ = false, named_ = false;
  double settleUntil_ = -1;
  long long looks_ = 0, settleAskedAt_ = -1;  // looks that acted; the one that last asked Settled()
  bool bonusSeen_ = false;
  bool titleShot_ = false, judgementShot_ = false, downloadShot_ = false;
  std::string answerShot_;  // the name of the answer's picture, taken before its last tap

  std::string scene_;
  int levelsPlayed_ = 0, challengesPlayed_ = 0, loginBonuses_ = 0;
  std::map<std::string, int> ranks_;
};

}  // namespace tv::bot
