#include "drill/DrillPlay.h"

#include <string>

#include "base/Localizer.h"
#include "drill/Drill.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "play/informationUI.h"

namespace tv {

void DrillPlay::Start() {
  gm_ = gameObject()->GetComponent<GameManager>();
  const Drill& drill = Drill::Current();
  informationUI* bar = gm_ ? gm_->ifUi : nullptr;
  if (drill.kind == Drill::Kind::Practice) {
    if (bar) SetWording(bar->gameMode, "Practice", "れんしゅう");
    return;
  }
  trial_ = drill.staircase.trials();
  if (drill.KeepsPartialSpan()) {
    SetWording(leaveNote, "Leaving now keeps this test in your history as unfinished, never as a best.",
               "いまやめると、このテストはとちゅうまでの記録になります。ベストにはなりません。");
  } else {
    SetWording(leaveNote, "Leaving now keeps nothing of this test: it has not turned yet.",
               "いまやめると、このテストは記録にのこりません。まだ折り返していないためです。");
  }
  const int trial = trial_ + 1;
  const std::string items = std::to_string(drill.staircase.items());
  // The bar counts the test's right trials; the round controller adds this one.
  if (gm_) gm_->corrects = drill.staircase.rights();
  if (bar) {
    SetWording(bar->gameMode, "Span · " + items + " items", "スパン・" + items + "こ");
    if (bar->gameMode) bar->gameMode->SetFontSize(48);
    if (bar->round) bar->round->SetText("#" + std::to_string(trial));
    if (bar->correct) bar->correct->SetText(std::to_string(drill.staircase.rights()));
  }
  if (trial > 1) {
    if (GameObject* panel = GameObject::Find("StartPanel")) panel->SetActive(false);
    startNow_ = true;
  }
}

void DrillPlay::Update() {
  // A frame after every start hook of the scene, as the countdown's end would.
  if (!startNow_ || !gm_) return;
  startNow_ = false;
  gm_->GameStart();
}

void DrillPlay::OnDestroy() {
  // A judged trial has moved the staircase on: that is the next trial or the
  // end, not leaving.
  Drill& drill = Drill::Current();
  if (trial_ < 0 || !gm_ || drill.kind != Drill::Kind::Span || drill.staircase.trials() != trial_) return;
  drill.LeaveSpan(*gm_);
}

}  // namespace tv
