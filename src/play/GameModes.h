// One class per game mode: what the round controller does differently in each
// (setting up, drawing and showing the question, the answer phase, judging,
// showing what was asked, the next round), chosen from GameManager::gameMode.
// The controller keeps the round's flow and state; a mode only fills in its part.
#pragma once

#include "play/GameManager.h"

namespace tv {

class GameManager::Mode {
 public:
  explicit Mode(GameManager& manager) : gm(manager) {}
  virtual ~Mode() = default;
  Mode(const Mode&) = delete;
  Mode& operator=(const Mode&) = delete;

  // The answer goes into a row of slots, or onto a grid of cells.
  virtual bool SlotRow() const { return false; }
  virtual bool Grid() const { return false; }

  virtual void Prepare() {}          // once, as the level starts
  virtual void DrawQuestion() {}     // after the new question's items are drawn
  virtual void QuestionTick() {}     // every frame of the question phase
  virtual void ShowAnswerPhase() {}  // the keys, slots or grid come up
  virtual bool Judge() { return false; }
  virtual void Reveal() {}           // a wrong answer: what was asked
  virtual void NextRound() {}
  virtual void ResetDisplay() {}     // the answer display back to blank

 protected:
  GameManager& gm;
};

}  // namespace tv
