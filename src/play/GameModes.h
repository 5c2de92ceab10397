// One class per game mode: what the round differs in (setting up, drawing and
// showing the question, the answer phase, judging, showing what was asked, the
// next round; how an entry shows and is taken back, what its press effect
// covers), chosen from GameManager::gameMode. The controller keeps the round's
// flow and state and the components keep theirs; a mode only fills in its part.
#pragma once

#include "play/GameManager.h"

namespace tv {

class AnswerImageEF;
class AnswerImageSetting;
class ButtonManager;

class GameManager::Mode {
 public:
  explicit Mode(GameManager& manager) : gm(manager) {}
  virtual ~Mode() = default;
  Mode(const Mode&) = delete;
  Mode& operator=(const Mode&) = delete;

  // The answer goes onto a grid of cells, or into a row of slots.
  bool Grid() const { return GameMode::Grid(gm.gameMode); }
  bool SlotRow() const { return GameMode::Valid(gm.gameMode) && !Grid(); }

  virtual void Prepare() {}          // once, as the level starts
  virtual void DrawQuestion() {}     // after the new question's items are drawn
  virtual void QuestionTick() {}     // every frame of the question phase
  virtual void ShowAnswerPhase() {}  // the keys, slots or grid come up
  virtual bool Judge() { return false; }
  virtual void Reveal() {}           // a wrong answer: what was asked
  virtual void NextRound() {}
  virtual void ResetDisplay() {}     // the answer display back to blank

  // The answer keys have started: they collect what the mode needs of the cells.
  virtual void Attach(ButtonManager& /*keys*/) {}
  // Answer entry. The `k`th entry (from 0) is key or cell `pressed`: show it,
  // with its press effect; take the `k`th entry back.
  virtual void ShowEntry(ButtonManager& /*keys*/, int /*k*/, int /*pressed*/) {}
  virtual void TakeBackEntry(ButtonManager& /*keys*/, int /*k*/) {}
  // Judged and revealed by key numbers (pictures, cells), handed over in
  // `A_number`; digits are judged by the typed text alone.
  virtual bool ByKeyNumber() const { return false; }
  // The keys get new looks each round (turned, tinted, an "add" mark), put
  // straight once they have shown up.
  virtual bool KeyLooks() const { return false; }

  // The press effect over slot or cell `parts`: what it covers until it ends.
  virtual void EffectSetUp(AnswerImageEF& /*effect*/, AnswerImageSetting* /*parts*/) {}
  virtual void EffectEnded(AnswerImageEF& /*effect*/) {}

 protected:
  GameManager& gm;
};

}  // namespace tv
