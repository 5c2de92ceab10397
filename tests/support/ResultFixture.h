// A level scene brought straight to its result: the round controller's
// counts are set as a played level leaves them, then the panel opens.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "support/PlayFixture.h"
#include "playerdata/SaveManager.h"
#include "results/Result.h"
#include "results/ResultPoints.h"

namespace tv::test {

class ResultFixture : public PlayFixture {
 protected:
  // Loads `row`, lets `prepare` adjust the record, then ends the level with
  // `corrects` right and `reaction` seconds of answer time in all.
  template <class Prepare>
  void Finish(LevelConfig row, int corrects, float reaction, Prepare prepare) {
    Load(row);
    prepare(Save());
    // The displayed total starts where the level's start left the record.
    gm->ResultPoint->GetComponent<ResultPoints>()->initialNum(Save().point);
    EndLevel(corrects, reaction);
  }
  // Ends the level of the scene loaded now.
  void EndLevel(int corrects, float reaction) {
    gm = GameObject::FindWithTag("GameController")->GetComponent<GameManager>();
    // Played levels leave the start panel behind them; here it is skipped.
    if (GameObject* start = GameObject::Find("StartPanel")) start->SetActive(false);
    gm->corrects = corrects;
    gm->amountReaction = reaction;
    gm->Gameover();
    Frames(1);  // the panel's start hook scores the level
    result = GameObject::FindWithTag("Result")->GetComponent<Result>();
  }
  void Finish(LevelConfig row, int corrects, float reaction) {
    Finish(row, corrects, reaction, [](SaveData&) {});
  }
  static LevelConfig Level(int level, int rounds, bool challenge = false) {
    LevelConfig r = Row(GameMode::Numbers, 3, 10, rounds);  // S limit 2.5 s
    r.level = level;
    r.challenge = challenge;
    return r;
  }
  SaveData& Save() { return gm->saveManager->save; }
  std::string RankShown() const {
    auto s = result->rankImage ? result->rankImage->sprite() : nullptr;
    return s ? s->name() : "<none>";
  }
  // Steps until the follow-up buttons are there (the Retry comes last).
  void UntilButtons() {
    StepUntil([] { return GameObject::Find("RetryButton") != nullptr; }, 400);
  }
  static Vector3 At(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->transform().localPosition() : Vector3{-9999, -9999, 0};
  }

  Result* result = nullptr;
};

}  // namespace tv::test
