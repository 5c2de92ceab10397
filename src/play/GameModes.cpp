// The six game modes of a level, and NoMode for a value outside them (which
// does nothing in any phase).
#include "play/GameModes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/StringExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "play/AccessLooks.h"
#include "play/AnswerImageEF.h"
#include "play/AnswerImageSetting.h"
#include "play/ButtonManager.h"
#include "play/RoundParts.h"
#include "play/shape.h"

namespace tv {

using namespace roundparts;

namespace {

// Gives a null picture for a number with no sprite instead of reading past the list: with 10
// sprites, 9 gives the last one, while 10 and -1 both give null.
std::shared_ptr<Sprite> Picture(const std::vector<std::shared_ptr<Sprite>>& sprites, int n) {
  return n >= 0 && static_cast<size_t>(n) < sprites.size() ? sprites[static_cast<size_t>(n)] : nullptr;
}

// An entry's own text or picture stays hidden under its press effect, which
// shows the same thing until it ends.
void ShowDigitEntry(GameManager& gm, ButtonManager& keys, int k, int pressed) {
  if (Text* t = At(gm.AnswerText2, k)) {
    t->SetText(std::to_string(pressed));
    // The text is written now but switched off; the mode's `EffectEnded` switches it on through
    // `brotherText`. A mode that shows digits this way therefore needs both effect hooks, or the
    // entry stays hidden.
    t->SetEnabled(false);
  }
  if (AnswerImageEF* ef = keys.PressEffect(At(gm.AnswerImage, k))) {
    for (Text* t : ef->_text) {
      if (t) t->SetText(std::to_string(pressed));
    }
  }
}

// The slot's picture is passed in because the modes keep it in different places: `AnswerImage2[k]`
// for a row of slots, `ShapeModeImage` for the single shape slot. A null slot picture skips only
// the first half; the press effect still gets its images.
void ShowPictureEntry(GameManager& gm, ButtonManager& keys, int k, Image* slotPicture,
                      const std::shared_ptr<Sprite>& picture) {
  if (slotPicture) {
    slotPicture->SetSprite(picture);
    slotPicture->SetEnabled(false);
  }
  if (AnswerImageEF* ef = keys.PressEffect(At(gm.AnswerImage, k))) {
    for (Image* image : ef->_image) {
      if (image) image->SetSprite(picture);
    }
  }
}

// The key number is used directly as an index into `GeoSprites`, so keys and sprites must keep the
// same numbering.
void ShowKeyPicture(GameManager& gm, ButtonManager& keys, int k, int pressed) {
  ShowPictureEntry(gm, keys, k, At(gm.AnswerImage2, k), Picture(gm.GeoSprites, pressed));
}

void SlotBack(GameManager& gm, int k) { SetSprite(At(gm.AnswerButton2Image, k), gm.defaultAnswerButton); }

void DigitBack(GameManager& gm, int k) {
  if (Text* t = At(gm.AnswerText2, k)) t->SetText("");
  SlotBack(gm, k);
}

void PictureBack(GameManager& gm, int k) {
  // Only hides the picture. The old sprite stays in place until the next entry in this slot
  // overwrites it.
  Enable(At(gm.AnswerImage2, k), false);
  SlotBack(gm, k);
}

void CellBack(GameManager& gm, ButtonManager& keys, int k) {
  // `InputNumArray` maps the order of entry to a cell, and `k` must be a valid index as it is not
  // checked. If entry 1 holds cell 7, button 7 gets its default look and entry 1 becomes -1,
  // meaning no press. The look has to be reset first, while the cell number is still there.
  int& cell = keys.InputNumArray[static_cast<size_t>(k)];
  SetSprite(ImageOf(At(gm.AnserButtons, cell)), gm.defaultAnswerButton);
  cell = -1;
}

void EffectPictures(AnswerImageEF& ef, bool on) {
  for (Image* image : ef._image) Enable(image, on);
}

void EffectOverText(AnswerImageEF& ef, AnswerImageSetting* parts) {
  ef.brotherText = parts ? parts->_text : nullptr;
  EffectPictures(ef, false);
}

void EffectOverPicture(AnswerImageEF& ef, AnswerImageSetting* parts) {
  ef.brotherImage = parts ? parts->_image : nullptr;
  EffectPictures(ef, true);
}

}  // namespace

// Inherits the empty hooks, so `Judge` stays false and no answer counts as right, and nothing here
// ends a question phase.
class GameManager::NoMode final : public Mode {
 public:
  using Mode::Mode;
};

// Digits shown in a row; the player types them back into the slots.
class GameManager::NumbersMode final : public Mode {
 public:
  using Mode::Mode;
  void DrawQuestion() override {
    // Has to run before the loop, which reads `qNumber[i]` for every `i` below `MaxNum` without
    // checking its size.
    gm.WriteQuestionTexts(true);
    for (int i = 0; i < gm.MaxNum; ++i) {
      Text* place = At(gm.QuestionNumber2, i);
      if (!place) continue;
      place->SetText(gm.qNumber[static_cast<size_t>(i)]);
      // Digits may be mirrored as well as turned; `GeometryMode` passes false here for its
      // pictures.
      gm.TurnAndMirror(place->gameObject(), true);
    }
  }
  void QuestionTick() override {
    // `totalTime` counts down, and a remainder of up to `kStepEps` already counts as run out.
    if (gm.totalTime > kStepEps) return;
    gm.EndQuestion();
  }
  void ShowAnswerPhase() override {
    gm.ShowKeys();
    gm.ClearQuestionDigits();
    gm.ShowSlots();
  }
  // Compares the whole text, so order matters: with "375" shown, "357" is wrong.
  bool Judge() override { return gm.AnsweredAsShown(); }
  void Reveal() override { gm.RevealDigits(); }
  void NextRound() override { SlotsNextRound(gm); }
  void ResetDisplay() override {
    gm.ClearAnswerDigits();
    gm.HideSlots();
    gm.NewKeyLooks();
  }
  void ShowEntry(ButtonManager& keys, int k, int pressed) override { ShowDigitEntry(gm, keys, k, pressed); }
  void TakeBackEntry(ButtonManager&, int k) override { DigitBack(gm, k); }
  bool KeyLooks() const override { return true; }
  void EffectSetUp(AnswerImageEF& ef, AnswerImageSetting* parts) override { EffectOverText(ef, parts); }
  void EffectEnded(AnswerImageEF& ef) override { Enable(ef.brotherText, true); }

  // Every slot mode starts a round the same way.
  static void SlotsNextRound(GameManager& manager) {
    manager.ShowQuestion();
    for (Image* slot : manager.AnswerButton2Image) SetSprite(slot, manager.defaultAnswerButton);
  }
};

// Pictures in a row, picked back from the keys.
class GameManager::GeometryMode final : public Mode {
 public:
  using Mode::Mode;
  void Prepare() override {
    gm.LoadGeoSprites();
    gm.CollectSlotImages();
  }
  void DrawQuestion() override {
    gm.WriteQuestionTexts(true);
    for (int i = 0; i < gm.MaxNum; ++i) {
      Image* place = At(gm.QuestionGeometry2, i);
      if (!place) continue;
      int n = gm.Num[static_cast<size_t>(i)];
      place->SetSprite(n < static_cast<int>(gm.GeoSprites.size()) ? gm.GeoSprites[static_cast<size_t>(n)] : nullptr);
      // Needed every round, since `ShowAnswerPhase` switches these pictures off.
      place->SetEnabled(true);
      gm.TurnAndMirror(place->gameObject(), false);
    }
  }
  void QuestionTick() override {
    if (gm.totalTime > kStepEps) return;
    gm.EndQuestion();
  }
  void ShowAnswerPhase() override {
    gm.ShowKeys();
    for (Image* image : gm.QuestionGeometry2) Enable(image, false);
    gm.ShowSlots();
  }
  bool Judge() override { return gm.AnsweredAsShown(); }
  void Reveal() override { gm.RevealPictures(); }
  void NextRound() override { NumbersMode::SlotsNextRound(gm); }
  void ResetDisplay() override {
    gm.ClearAnswerPictures();
    gm.HideSlots();
    gm.NewKeyLooks();
  }
  void ShowEntry(ButtonManager& keys, int k, int pressed) override { ShowKeyPicture(gm, keys, k, pressed); }
  void TakeBackEntry(ButtonManager&, int k) override { PictureBack(gm, k); }
  bool ByKeyNumber() const override { return true; }
  bool KeyLooks() const override { return true; }
  void EffectSetUp(AnswerImageEF& ef, AnswerImageSetting* parts) override { EffectOverPicture(ef, parts); }
  void EffectEnded(AnswerImageEF& ef) override {
    // Without a covered picture there is nothing to switch on, and the log line below reads from
    // it too.
    if (!ef.brotherImage) return;
    ef.brotherImage->SetEnabled(true);
    Log::Info("effect Anime end!!" + (ef.brotherImage->sprite() ? ef.brotherImage->sprite()->name() : std::string()));
  }
};

// Marked cells of a grid, pressed back in any order.
class GameManager::PlaceMode final : public Mode {
 public:
  using Mode::Mode;
  void Prepare() override {
    // `Reveal` takes the first of these looks for the cells the player missed.
    gm.sprites = gm.buttons2;
    gm.CollectCellImages();
    gm.PlaceIncorrectNum.clear();
  }
  void DrawQuestion() override {
    gm.WriteQuestionTexts(true);
    // Walks the cells and draws a look on those whose index is in `Num`; the others are left as
    // they are.
    for (int c = 0; c < static_cast<int>(gm.QuestionImagePlace.size()); ++c) {
      for (int v : gm.Num) {
        if (v != c) continue;
        const int look = Random::Range(0, 10);
        // The sprites in `buttons2` serve only when drawn cells are on and the list reaches the
        // number; otherwise the look is fetched by name. With five sprites, look 7 comes from
        // `GetSprite("buttons2", "7")`.
        SetSprite(gm.QuestionImagePlace[static_cast<size_t>(c)],
                  looks::DrawnCells() && look < static_cast<int>(gm.buttons2.size())
                      ? gm.buttons2[static_cast<size_t>(look)]
                      : gm.GetSprite("buttons2", std::to_string(look)));
      }
    }
  }
  void QuestionTick() override {
    if (gm.totalTime > kStepEps) return;
    gm.EndQuestion();
  }
  // The cells take presses once the grid has shown up (ButtonActivate).
  void ShowAnswerPhase() override { gm.ShowGrid(); }
  // Counts the entries found among the asked cells, in any order, and collects the wrong ones for
  // `Reveal`, which must therefore run afterwards. With `Num` {2, 5, 7} and entries {7, 2, 4},
  // there are 2 hits, 4 is collected, and 2 is not `MaxNum` 3, so the answer is wrong. The count
  // relies on neither list repeating a cell.
  bool Judge() override {
    int hits = 0;
    for (int e : gm.A_number) {
      for (int v : gm.Num) {
        if (e == v) ++hits;
      }
      // An entry of -1 is an empty place, not a wrong cell.
      if (e != -1 && !Contains(gm.Num, e)) gm.PlaceIncorrectNum.push_back(e);
    }
    return hits == gm.MaxNum;
  }
  void Reveal() override {
    for (int c = 0; c < static_cast<int>(gm._answerButtonsImage.size()); ++c) {
      // Asked for but not pressed. With `Num` {2, 5, 7} and entries {7, 2, 4}, cell 5 gets the
      // look and cell 4 is marked wrong below.
      if (Contains(gm.Num, c) && !Contains(gm.A_number, c)) {
        SetSprite(gm._answerButtonsImage[static_cast<size_t>(c)], gm.sprites.empty() ? nullptr : gm.sprites[0]);
      }
    }
    for (int c : gm.PlaceIncorrectNum) MarkWrong(At(gm._answerButtonsImage, c), true);
  }
  void NextRound() override {
    gm.ShowQuestion();
    gm.GridToDefault();
    // `Judge` only appends, so cells left here would be marked wrong again in a later round.
    gm.PlaceIncorrectNum.clear();
  }
  void ResetDisplay() override { gm.WhiteCells(); }
  void ShowEntry(ButtonManager& keys, int, int pressed) override { keys.PressEffect(At(gm.AnserButtons, pressed)); }
  void TakeBackEntry(ButtonManager& keys, int k) override { CellBack(gm, keys, k); }
  bool ByKeyNumber() const override { return true; }
};

// One shape; the player picks the variant that was shown.
class GameManager::ShapeMode final : public Mode {
 public:
  using Mode::Mode;
  void Prepare() override {
    gm.sp = gm.gameObject()->GetComponent<shape>();
    if (gm.sp) {
      gm.sp->shapeSet();
    } else {
      Log::Error("GameManager: a shape level without the shape component; its pictures stay empty");
    }
    // Replaces the count from the level row with the one the mode works with.
    gm.MaxNum = GameMode::Items(gm);
    gm.CollectSlotImages();
  }
  void DrawQuestion() override {
    // False because this mode never reads `qNumber`; the shape component draws the question.
    gm.WriteQuestionTexts(false);
    if (gm.sp) gm.sp->questionImageSet();
  }
  void QuestionTick() override {
    if (gm.totalTime > kStepEps) return;
    // The question picture goes off and the variants are set up before `EndQuestion` moves the
    // round on.
    if (gm.sp) {
      Enable(gm.sp->q_image, false);
      gm.sp->answerImageSet();
    }
    gm.EndQuestion();
  }
  void ShowAnswerPhase() override {
    gm.ShowKeys();
    gm.ShowSlots();
  }
  bool Judge() override { return gm.AnsweredAsShown(); }
  // Only the variant that was shown stays on the keys.
  void Reveal() override {
    if (!gm.sp) return;
    for (int i = 0; i < static_cast<int>(gm.sp->a_image.size()); ++i) {
      // With `Num` {2} and four variants, 0, 1 and 3 are hidden. An empty `Num` hides them all.
      if (gm.Num.empty() || i != gm.Num[0]) Enable(gm.sp->a_image[static_cast<size_t>(i)], false);
    }
  }
  void NextRound() override { NumbersMode::SlotsNextRound(gm); }
  void ResetDisplay() override {
    Enable(gm.ShapeModeImage, false);
    gm.HideSlots();
    if (gm.sp) {
      // Brings back the variants that `Reveal` hid, which would otherwise be missing in the next
      // round.
      for (Image* picture : gm.sp->a_image) Enable(picture, true);
    }
  }
  // The one slot shows the variant picked.
  void ShowEntry(ButtonManager& keys, int k, int pressed) override {
    ShowPictureEntry(gm, keys, k, gm.ShapeModeImage, gm.sp ? gm.sp->Load(pressed) : nullptr);
  }
  void TakeBackEntry(ButtonManager&, int k) override {
    Enable(gm.ShapeModeImage, false);
    SlotBack(gm, k);
  }
  bool KeyLooks() const override { return true; }
  // There is no `EffectSetUp` in this mode, so the slot picture is switched on directly and not
  // through the effect's `brotherImage`.
  void EffectEnded(AnswerImageEF&) override { Enable(gm.ShapeModeImage, true); }
};

// Cells of a grid lit one after another, pressed back in that order.
class GameManager::MovementFlashMode final : public Mode {
 public:
  using Mode::Mode;
  void Prepare() override {
    gm.sprites = {looks::DrawnCells() && !gm.buttons2.empty() ? gm.buttons2[0] : gm.GetSprite("buttons2", "0")};
    gm.CollectCellImages();
    gm.FlashNum = 0;
    // Shares the showing time equally among the cells: 3 seconds for 4 cells gives 0.75 each. The
    // lower bound of 1 avoids dividing by zero.
    gm.FlashTime = gm.showing / static_cast<float>(std::max(1, gm.MaxNum));
  }
  void DrawQuestion() override { gm.DrawSweepQuestion(); }
  // The display step runs before the timer test, so every cell is lit for at
  // least one frame however long the frame is.
  void QuestionTick() override {
    gm.MoveMentFlash(gm.FlashNum);
    if (gm.totalTime <= kStepEps) {
      // With `MaxNum` 3, items 0, 1 and 2 are lit, and the step to 3 ends the sweep. The timer is
      // refilled before `EndSweep`, so any time set there is kept. `TurnFlashPlace` runs after the
      // last step too, with `FlashNum` already at `MaxNum`.
      gm.FlashNum += 1;
      gm.totalTime = gm.FlashTime;
      if (gm.FlashNum >= gm.MaxNum) gm.EndSweep();
      gm.TurnFlashPlace();
    }
  }
  void ShowAnswerPhase() override {
    gm.ShowGrid();
    // Presses are taken at once here, whereas `PlaceMode` waits until the grid has shown up.
    gm.ButtonActivate(true);
  }
  bool Judge() override { return gm.AnsweredAsShown(); }
  // The cells asked for show their place in the order; wrong presses go red.
  void Reveal() override {
    static const std::vector<Text*> kNone;
    const std::vector<Text*>& moveText = gm.buttonmanager ? gm.buttonmanager->MoveText : kNone;
    for (int c = 0; c < static_cast<int>(gm.AnserButtons.size()); ++c) {
      for (int j = 0; j < gm.MaxNum; ++j) {
        int v = gm.Num[static_cast<size_t>(j)];
        // A missing entry becomes -1, which matches no cell, so only the cell asked for is
        // labelled.
        int e = j < static_cast<int>(gm.A_number.size()) ? gm.A_number[static_cast<size_t>(j)] : -1;
        Text* label = At(moveText, c);
        // With `Num` {4, 7, 2} and entries {4, 9, 2}, cell 7 gets a white "2" as the second in
        // order, and cell 9 goes red. Places answered correctly are left alone. If a cell is both
        // asked for and wrongly pressed, the later `j` decides its label colour.
        if (c == v && e != v) {
          if (label) {
            label->SetText(std::to_string(j + 1));
            label->SetColor(Color::White());
          }
        } else if (c == e && e != v) {
          if (label) label->SetColor(kRed);
          MarkWrong(At(gm._answerButtonsImage, c), true);
        }
      }
    }
  }
  void NextRound() override {
    gm.ShowQuestion();
    gm.GridToDefault();
    // The next sweep has to begin at item 0.
    gm.FlashNum = 0;
  }
  // The order labels go blank in their usual colour for the next round.
  void ResetDisplay() override {
    if (gm.buttonmanager) {
      for (Text* t : gm.buttonmanager->MoveText) {
        if (t) t->SetColor(StringExtension::ToColor("#522100"));
      }
    }
    gm.WhiteCells();
    if (gm.buttonmanager) gm.buttonmanager->MoveTextReset();
  }
  // Each cell has an order label, which shows the place of its press.
  void Attach(ButtonManager& keys) override {
    // Emptied first so that attaching again does not append a second set of labels.
    keys.MoveText.clear();
    for (int i = 0; i < gm.randomNum; ++i) {
      GameObject* cell = At(gm.AnserButtons, i);
      AnswerImageSetting* parts = cell ? cell->GetComponent<AnswerImageSetting>() : nullptr;
      // A cell without a label still adds a null, which keeps `MoveText[i]` belonging to cell `i`.
      keys.MoveText.push_back(parts ? parts->_text : nullptr);
    }
  }
  void ShowEntry(ButtonManager& keys, int k, int pressed) override {
    if (AnswerImageEF* ef = keys.PressEffect(At(gm.AnserButtons, pressed))) {
      for (Text* t : ef->_text) {
        if (t) t->SetText(std::to_string(k + 1));
      }
    }
    // Labels are indexed by cell, while the number shown is the order of entry: the first press,
    // `k` 0, shows "1".
    if (Text* t = At(keys.MoveText, pressed)) {
      t->SetText(std::to_string(k + 1));
      t->SetEnabled(false);
    }
  }
  void TakeBackEntry(ButtonManager& keys, int k) override {
    // Must come before `CellBack`, which overwrites the cell number with -1 and would leave the
    // label unreachable.
    if (Text* t = At(keys.MoveText, keys.InputNumArray[static_cast<size_t>(k)])) t->SetText("");
    CellBack(gm, keys, k);
  }
  bool ByKeyNumber() const override { return true; }
  void EffectSetUp(AnswerImageEF& ef, AnswerImageSetting* parts) override {
    ef.brotherText = parts ? parts->_text : nullptr;
  }
  void EffectEnded(AnswerImageEF& ef) override { Enable(ef.brotherText, true); }
};

// Digits (or pictures) flashed one after another in one place.
class GameManager::FlashMode final : public Mode {
 public:
  using Mode::Mode;
  void Prepare() override {
    gm.CollectSlotImages();
    gm.FlashNum = 0;
    gm.FlashTime = gm.showing / static_cast<float>(std::max(1, gm.MaxNum));
    // Clamped at 0 because a negative count cast to `size_t` would ask for an enormous list.
    gm.PreNum.assign(static_cast<size_t>(std::max(0, gm.MaxNum)), 0);
    gm.LoadGeoSprites();
  }
  void DrawQuestion() override { gm.DrawSweepQuestion(); }
  void QuestionTick() override {
    // Alternates between showing an item and a blank. Unlike `MovementFlashMode`, the step to the
    // next item is not made here.
    if (gm.FlashIntervalOK) {
      gm.FlashInterval();
    } else {
      gm.Flash(gm.FlashNum);
    }
    // Also tested after `FlashInterval`: if the timer is still run out then, the blank starts
    // over, so the interval step has to refill it when it moves on.
    if (gm.totalTime <= kStepEps) {
      gm.totalTime = kFlashBlank;
      gm.FlashIntervalOK = true;
    }
  }
  void ShowAnswerPhase() override {
    gm.ShowKeys();
    gm.ClearQuestionDigits();
    gm.ShowSlots();
    if (gm.FlashGeo) {
      for (Image* image : gm.QuestionGeometry2) {
        // Being transparent as well as off, a picture that is switched on again stays invisible
        // until its colour is set.
        SetColor(image, {1, 1, 1, 0});
        Enable(image, false);
      }
    }
  }
  bool Judge() override { return gm.AnsweredAsShown(); }
  void Reveal() override {
    if (gm.FlashGeo) {
      gm.RevealPictures();
    } else {
      gm.RevealDigits();
    }
  }
  void NextRound() override {
    NumbersMode::SlotsNextRound(gm);
    gm.FlashNum = 0;
  }
  void ResetDisplay() override {
    gm.ClearAnswerDigits();
    gm.HideSlots();
    gm.NewKeyLooks();
    if (gm.FlashGeo) gm.ClearAnswerPictures();
  }  void ShowEntry(ButtonManager& keys, int k, int pressed) override {
    if (gm.FlashGeo) {
      ShowKeyPicture(gm, keys, k, pressed);
    } else {
      ShowDigitEntry(gm, keys, k, pressed);
    }
  }
  void TakeBackEntry(ButtonManager&, int k) override { gm.FlashGeo ? PictureBack(gm, k) : DigitBack(gm, k); }
  bool ByKeyNumber() const override { return gm.FlashGeo; }
  // The effect of a picture entry reveals the slot's text as well as its picture.
  void EffectSetUp(AnswerImageEF& ef, AnswerImageSetting* parts) override {
    EffectOverText(ef, parts);
    // The order matters: `EffectOverText` switches the effect's images off and this call switches
    // them on again. Swapped, a picture entry would have no visible effect images.
    if (gm.FlashGeo) EffectOverPicture(ef, parts);
  }
  void EffectEnded(AnswerImageEF& ef) override {
    Enable(ef.brotherText, true);
    if (gm.FlashGeo) Enable(ef.brotherImage, true);
  }
};

// Never returns null, as an unknown value gets `NoMode`. The mode holds a reference to `gm` and
// must not outlive it; it has no round state of its own, since counters such as `FlashNum` live in
// the manager.
std::unique_ptr<GameManager::Mode> GameManager::MakeMode(GameManager& gm, std::int32_t gameMode) {
  switch (gameMode) {
    case GameMode::Numbers: return std::make_unique<NumbersMode>(gm);
    case GameMode::Geometry: return std::make_unique<GeometryMode>(gm);
    case GameMode::Place: return std::make_unique<PlaceMode>(gm);
    case GameMode::Shape: return std::make_unique<ShapeMode>(gm);
    case GameMode::MovementFlash: return std::make_unique<MovementFlashMode>(gm);
    case GameMode::Flash: return std::make_unique<FlashMode>(gm);
    default: return std::make_unique<NoMode>(gm);
  }
}

}  // namespace tv
