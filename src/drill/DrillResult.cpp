/*
 * Closes a practice round or a span trial as soon as its object is enabled, then waits for the
 * player to go again or leave. Practice computes accuracy and rank from the round controller,
 * appends a history line and shows the card. Span first passes the trial to the session: while the
 * test goes on it reloads the span scene without showing anything, and after the last trial it
 * compares the result with the earlier best and shows the card. Again restarts from the session's
 * stored setup, so the session must still be in place when the card is up.
 */
#include "drill/DrillResult.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "drill/Drill.h"
#include "history/History.h"
#include "history/HistoryStats.h"
#include "history/ModeNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberText.h"
#include "platform/core/Scene.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "results/Scoring.h"

namespace tv {
namespace {

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Seconds(double v) { return Fixed(v, 2) + Wording(" s", "秒"); }

GameManager* RoundController() {
  GameObject* o = GameObject::FindWithTag("GameController");
  return o ? o->GetComponent<GameManager>() : nullptr;
}

void Sound(int number) {
  GameObject* o = GameObject::FindWithTag("SEAudio");
  if (auto* se = o ? o->GetComponent<SESystem>() : nullptr) se->SEPlay(number);
}

}  // namespace

DrillResult::DrillResult() {
  RegisterHandler("Again", &DrillResult::Again);
  RegisterHandler("Done", &DrillResult::Done);
}

void DrillResult::OnEnable() {
  // Enabling the object a second time would append another history line or record the same trial
  // twice.
  if (finished_) return;
  finished_ = true;
  if (Drill::Current().kind == Drill::Kind::Practice) {
    Practice();
  } else {
    Span();
  }
}

void DrillResult::Practice() {
  GameManager* gm = RoundController();
  if (!gm) return;
  const double accuracy = AccuracyOf(gm->corrects, gm->MaxRound);
  const double average = AverageOf(gm->amountReaction, gm->MaxRound);
  // The speed condition for the rank is met when the average reaction is at most KPoint.
  const Rank rank = RankFor(accuracy, average <= static_cast<double>(gm->KPoint));
  HistoryEntry e = HistoryEntry::FromLevel(*gm, accuracy, average, rank.sprite, 0);
  e.kind = "practice";
  History::Append(e);

  const ModeWords& mode = ModeName(gm->gameMode);
  SetWording(title, std::string("Practice: ") + mode.english, std::string("れんしゅう：") + mode.japanese);
  if (figure) figure->SetText(ShortestText(accuracy) + "%");
  const std::string corrects = std::to_string(gm->corrects) + "/" + std::to_string(gm->MaxRound);
  // A round without a fastest time shows a dash.
  std::string fastest = e.fastest ? Seconds(*e.fastest) : "-";
  SetWording(detail,
             "Right " + corrects + "   Rank " + e.rank + "\nAverage " + Seconds(average) + "   Fastest " + fastest,
             "正解 " + corrects + "   ランク " + e.rank + "\n平均 " + Seconds(average) + "   さいそく " + fastest);
  SetWording(note, "Practice leaves points, stars and levels as they are.",
             "れんしゅうではポイントもスターもレベルもかわりません。");
  if (panel) panel->SetActive(true);
}

void DrillResult::Span() {
  GameManager* gm = RoundController();
  Drill& drill = Drill::Current();
  if (!gm) return;
  // DrillPlay sets corrects to the test's rights at the start of the scene and the controller adds
  // this trial, so a higher number means a right answer. It must be compared before SpanTrial,
  // which raises rights itself.
  const bool right = gm->corrects > drill.staircase.rights();
  if (!drill.SpanTrial(right, gm->amountReaction)) {
    SceneManager::LoadScene(Drill::kSpanScene);
    return;
  }
  const SpanStaircase& s = drill.staircase;
  const int mode = drill.setup.mode;
  // Read before the new line is appended, or the test would be compared with itself and could not
  // beat the best.
  const std::optional<double> before = BestSpan(History::Read(), mode);
  const HistoryEntry e = drill.SpanLine(*gm);
  const double span = e.span.value_or(0);
  History::Append(e);

  const ModeWords& name = ModeName(mode);
  SetWording(title, std::string("Span: ") + name.english, std::string("スパン：") + name.japanese);
  if (figure) figure->SetText(ShortestText(span));
  const std::string trials = std::to_string(s.trials());
  const std::string rights = std::to_string(s.rights());
  if (!before) {
    SetWording(detail, "Your first span test in this mode.\n" + rights + " of " + trials + " trials right",
               "このモードではじめてのスパンテスト\n" + trials + "回中 " + rights + "回正解");
  } else {
    // Strictly greater: equalling the old best is not announced as a new one.
    const bool better = span > *before;
    const std::string best = ShortestText(*before);
    SetWording(detail,
               std::string(better ? "New best! " : "") + "Previous best " + best + "\n" + rights + " of " + trials +
                   " trials right",
               std::string(better ? "ベスト更新！ " : "") + "これまでのベスト " + best + "\n" + trials + "回中 " + rights +
                   "回正解");
  }
  SetWording(note, "Items you can hold in mind: the mean of the last turns.",
             "おぼえられる数：さいごの折り返しの平均です。");
  Sound(0);
  if (panel) panel->SetActive(true);
}

void DrillResult::Update() {
  // Keys count only while the card is up, so Enter or Escape does nothing here during the play.
  if (!panel || !panel->activeSelf()) return;
  for (SDL_Keycode key : Input::keysDownThisFrame()) {
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) {
      Again();
      // Stops at the first matching key, so two keys pressed in one frame cannot ask for two scene
      // loads.
      return;
    }
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
      Done();
      return;
    }
  }
}

void DrillResult::Again() {
  Sound(15);
  const Drill& drill = Drill::Current();
  if (drill.kind == Drill::Kind::Practice) {
    Drill::StartPractice(drill.setup);
  } else {
    Drill::StartSpan(drill.setup.mode);
  }
}

void DrillResult::Done() {
  Sound(15);
  SceneManager::LoadScene("Title");
}

}  // namespace tv
