// The round controller: creation and start hooks, phase timers, round flow,
// question drawing, the answer phase with its gauge, and judgement.
#include "play/GameManager.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "audio/SESystem.h"
#include "base/Setting.h"
#include "base/StringExtension.h"
#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "platform/anim/Animator.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "play/AccessLooks.h"
#include "play/AnswerImageSetting.h"
#include "play/BackGround.h"
#include "play/ButtonManager.h"
#include "play/GameModes.h"
#include "play/RoundParts.h"
#include "play/ComboEffect.h"
#include "play/LevelConfig.h"
#include "play/RandomButtonSet.h"
#include "play/RoundNotice.h"
#include "play/informationUI.h"
#include "play/shape.h"
#include "playerdata/SaveManager.h"

namespace tv {

using namespace roundparts;

GameManager::GameManager() {
  RegisterHandler("CountDownAnimeStart", &GameManager::CountDownAnimeStart);
  RegisterHandler("GameStart", &GameManager::GameStart);
  RegisterHandler("QuestionSet", &GameManager::QuestionSet);
  RegisterHandler("InstanceNumRoundButton", &GameManager::InstanceNumRoundButton);
  RegisterHandler("CheckAnswerCountDown", &GameManager::CheckAnswerCountDown);
  // The defaults of a level scene built by hand; a row of the table sets them all.
  MaxRound = 10;
  MaxNum = 3;
  // The bound is exclusive, so items are drawn from 0 to 9.
  randomNum = 10;
}

GameManager::~GameManager() = default;

// Builds the mode object on first use and again whenever gameMode has changed. State held in the
// earlier mode object is lost then, so a reference from a previous call must not be kept across
// such a change.
GameManager::Mode& GameManager::mode() {
  if (!mode_ || modeFor_ != gameMode) {
    mode_ = MakeMode(*this, gameMode);
    modeFor_ = gameMode;
  }
  return *mode_;
}

void GameManager::Awake() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  Show(gameUI, true);
  Show(resultUI, false);
  Show(i_Ui, true);
  Show(black, true);
  BackGorundSet();
  ButtonAnimator = AnimatorWithTag("numButton");
  QuestionAnimator = AnimatorWithTag("QuestionButton");
  if (GameObject* o = GameObject::FindWithTag("MainAudio")) _audioManager = o->GetComponent<AudioManager>();
  // The keys are collected before the rotating frame is hidden: the cells
  // inside it would be skipped by the tag look-up once it is inactive.
  randombutton.clear();
  Buttons.clear();
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Buttons")) {
    // Either pointer can be null when a tagged object lacks the component, so loops over these
    // lists test each item. Both lists get one item per object and share their indices.
    randombutton.push_back(o->GetComponent<RandomButtonSet>());
    Buttons.push_back(o->GetComponent<Button>());
  }
  if (PlaceRotate) {
    _placeRotate = GameObject::FindWithTag("PlaceRotate");
    if (_placeRotate) {
      PlaceRotateAnime = _placeRotate->GetComponent<Animator>();
      _placeRotate->SetActive(false);
    }
  }
  if (mode().SlotRow()) AnswerButton2 = AnimatorWithTag("AnswerButtons2");
  // Hiding comes last for the same reason as with the rotating frame: the tag look-ups above have
  // to run while their objects are active.
  Show(AnswerButtons, false);
  Show(Gage, false);
}

// Assigning through the base class replaces the level settings and leaves the running state, such
// as round and corrects, untouched. KPoint is derived from MaxNum in Start, so a row set later
// needs KPointSet to run again.
void GameManager::SetLevel(const LevelConfig& row) { static_cast<LevelConfig&>(*this) = row; }

void GameManager::BackGorundSet() {
  if (challenge) {
    // One draw from 0 to 2 picks both the overlay and the picture, which keeps the two matched.
    int r = Random::Range(0, 3);
    if (const Template* t = Template::Find("prefabs/CHEffect" + std::to_string(r))) GameObject::Instantiate(*t);
    if (bg && assetBundleManager) bg->SetSprite(assetBundleManager->GetSpriteFromAssetBundleCH(std::to_string(r)));
    return;
  }
  const int band = BackGround::LevelBand(level);
  // Level 37 gives band 7. A level outside 1 to 100 gives -1 and falls back to background 0, or to
  // _bgNum while debug is on.
  const int n = band >= 0 ? band : (debug ? _bgNum : 0);
  if (const Template* t = Template::Find("prefabs/BGEffect" + std::to_string(n))) GameObject::Instantiate(*t);
  if (bg && assetBundleManager) bg->SetSprite(assetBundleManager->GetSpriteFromAssetBundle(std::to_string(n)));
}

void GameManager::Start() {
  if (Gage) {
    GameObject* fill = Gage->FindChild("Fill");
    // The gauge image is the "Fill" child when there is one, otherwise the image on Gage itself.
    // Stripes are looked for only under "Fill", so gagePattern may stay null.
    _gage = fill ? fill->GetComponent<Image>() : Gage->GetComponent<Image>();
    GameObject* pattern = fill ? fill->FindChild("Pattern") : nullptr;
    gagePattern = pattern ? pattern->GetComponent<Image>() : nullptr;
  }
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  qNumber.assign(static_cast<size_t>(std::max(0, MaxNum)), std::string());
  if (i_Ui) ifUi = i_Ui->GetComponent<informationUI>();

  if (GameObject* o = GameObject::FindWithTag("Setting")) {
    saveManager = o->GetComponent<SaveManager>();
    setting = o->GetComponent<Setting>();
  }
  if (saveManager) {
    gameMaxLevel = saveManager->save.gameMaxLevel;
    // The result panel's point counter starts from the lifetime total.
    if (Text* t = ResultPoint ? ResultPoint->GetComponent<Text>() : nullptr) {
      t->SetText(std::to_string(saveManager->save.point) + "P");
    }
    if (onStartTotal) onStartTotal(saveManager->save.point);
  }

  std::shared_ptr<AssetBundle> ui = assetBundleManager ? assetBundleManager->CacheUI : nullptr;
  if (!ui) Log::Warning("GameManager: the ui bundle is not loaded; keys and effects show no pictures");
  // Without the bundle each sheet becomes an empty list, and code that picks a sprite must
  // therefore check the size first.
  auto sheet = [&](const char* name) {
    return ui ? ui->LoadAllSprites(name) : std::vector<std::shared_ptr<Sprite>>{};
  };
  buttons = sheet("buttons");
  buttons2 = looks::Cells(sheet("buttons2"));
  letter = sheet("letter");
  Numbers = sheet("ComboNumset");
  NumbersAdd = sheet("ComboNumsetEff");

  // The mode prepares itself after the sheets are loaded and the save and settings have been
  // looked up, so it can rely on those fields.
  mode().Prepare();
  Num.assign(static_cast<size_t>(std::max(0, MaxNum)), 0);
  buttonmanager = gameObject()->GetComponent<ButtonManager>();
  ShowRoundCounter();
  if (ifUi && ifUi->gameMode) {
    if (setting && setting->language == 1) {
      ifUi->gameMode->SetText((challenge ? "チャレンジ " : "レベル ") + std::to_string(level));
      ifUi->gameMode->SetFont(Resources::LoadFont("Fonts/hgp"));
    } else {
      ifUi->gameMode->SetText((challenge ? "Challenge " : "Level ") + std::to_string(level));
    }
  }
  KPointSet();
}

void GameManager::KPointSet() {
  // With MaxNum 3 the limits are 2.5 and 3.75. SpeedRating reads them as seconds since the answer
  // phase began, while gage reads them as tenths of a full gauge.
  KPoint = static_cast<float>(MaxNum) * 0.5f + 1.0f;
  RedPoint = KPoint * 1.5f;
}

std::shared_ptr<Sprite> GameManager::GetSprite(const std::string& spriteName, const std::string& spriteNum) {
  return LoadSprite(assetBundleManager ? assetBundleManager->CacheUI.get() : nullptr, spriteName,
                    spriteName + "_" + spriteNum);
}

void GameManager::ShowRoundCounter() {
  // round counts finished rounds from 0, so the first of ten is shown as 1/10.
  if (ifUi && ifUi->round) ifUi->round->SetText(std::to_string(round + 1) + "/" + std::to_string(MaxRound));
}

void GameManager::SEPlay(int number) {
  if (_SESystem) _SESystem->SEPlay(number);
}

// Both phases count down the same totalTime, and the flags tell which one owns it. When a question
// ends inside QuestionTimer, the answer flag is already set for the second test, so the answer
// clock loses this frame's time too.
void GameManager::Update() {
  if (QusstionCountDownOK) QuestionTimer();
  if (AnswerCountDownOK) AnswerTimer();
}

void GameManager::QuestionTimer() {
  totalTime -= Time::deltaTime;
  mode().QuestionTick();
}

void GameManager::EndQuestion() {
  Show(QuestionImage, false);
  QusstionCountDownOK = false;
  AnswerSet();
}

void GameManager::EndSweep() {
  EndQuestion();
  // The reset follows EndQuestion, and TurnFlashPlace takes the 0 as the sign that no further item
  // is due.
  FlashNum = 0;
}

void GameManager::MoveMentFlash(int _num) {
  auto cellOf = [&](int item) {
    return item >= 0 && static_cast<size_t>(item) < Num.size() ? At(QuestionImagePlace, Num[static_cast<size_t>(item)]) : nullptr;
  };
  // Items are cell indices. The previous cell is restored before the new one is lit, because two
  // items in a row can name the same cell: with Num {4, 4}, the other order would leave cell 4
  // dark at step 1.
  if (_num > 0) SetSprite(cellOf(_num - 1), defaultAnswerButton);
  SetSprite(cellOf(_num), sprites.empty() ? nullptr : sprites[0]);
}

void GameManager::Flash(int _num) {
  // An index outside the question gives -1, which is shown as an empty place.
  const int v = _num >= 0 && static_cast<size_t>(_num) < Num.size() ? Num[static_cast<size_t>(_num)] : -1;
  if (FlashGeo) {
    if (Image* place = At(QuestionGeometry2, 0)) {
      place->SetColor({1, 1, 1, 1});
      place->SetSprite(v >= 0 && v < static_cast<int>(GeoSprites.size()) ? GeoSprites[static_cast<size_t>(v)] : nullptr);
    }
  } else if (Text* place = At(QuestionNumber2, 0)) {
    place->SetText(v >= 0 ? std::to_string(v) : std::string());
  }
}

// Keeps the place blank during the gap between two items and moves on once the gap's time is used
// up.
void GameManager::FlashInterval() {
  if (FlashGeo) {
    if (Image* place = At(QuestionGeometry2, 0)) {
      place->SetColor({1, 1, 1, 0});
      place->SetSprite(nullptr);
    }
  } else if (Text* place = At(QuestionNumber2, 0)) {
    place->SetText("");
  }
  if (totalTime > kStepEps) return;
  FlashIntervalOK = false;
  // The time for the next item must be set before EndSweep can run, since that call starts the
  // answer phase with its own totalTime. With MaxNum 3, the sweep ends when FlashNum reaches 3.
  totalTime = FlashTime;
  FlashNum += 1;
  if (FlashNum >= MaxNum) EndSweep();
  TurnFlashPlace();
}

void GameManager::TurnFlashPlace() {
  Text* digit = At(QuestionNumber2, 0);
  GameObject* place = digit ? digit->gameObject() : nullptr;
  if (!RotateOk || !place || RotateDegree.empty()) return;
  if (RotateDegree.size() == 1) {
    place->transform().SetRotation(static_cast<float>(RotateDegree[0]));
    return;
  }
  const int angles = static_cast<int>(RotateDegree.size());
  int k = Random::Range(0, angles);
  if (FlashNum == 0) return;  // the sweep has just ended
  // Only mode 5 keeps the angle of each item; the level table allows a
  // single angle in mode 4.
  if (static_cast<size_t>(FlashNum) >= PreNum.size() || static_cast<size_t>(FlashNum) >= Num.size()) return;
  // An equal digit at an equal angle would look as if nothing had changed, so the angle is drawn
  // again. With Num {4, 4} and PreNum[0] = 1, a k of 1 is rejected for the second item. At least
  // two angles exist here, so another index can come up.
  const size_t n = static_cast<size_t>(FlashNum);
  while (k == PreNum[n - 1] && Num[n] == Num[n - 1]) k = Random::Range(0, angles);
  place->transform().SetRotation(static_cast<float>(RotateDegree[static_cast<size_t>(k)]));
  PreNum[n] = k;
}

void GameManager::AnswerTimer() {
  amountReaction += Time::deltaTime;
  totalTime -= Time::deltaTime;
  // The gauge is drawn before the time is tested, so its last state shows the used-up time.
  // Judging goes through ButtonManager because it passes the entries on and resets them before
  // calling this class's CheckAnswer.
  gage();
  if (totalTime <= 0 && buttonmanager) buttonmanager->CheckAnswer();
}

void GameManager::CountDownAnimeStart() {
  if (!countDownAnime) return;
  GameObject* o = GameObject::Instantiate(*countDownAnime, gameUI);
  o->transform().StretchToParent();
  o->transform().SetLocalScale({1, 1, 1});
}

void GameManager::GameStart() {
  Show(QuestionImage, true);
  SetBool(QuestionAnimator, "showUp", true);
  if (CountDownBack) GameObject::Destroy(CountDownBack->gameObject());
  if (CountDown) GameObject::Destroy(CountDown->gameObject());
  // The pointers are cleared after the objects are destroyed, so a second call does not touch them
  // again.
  CountDownBack = nullptr;
  CountDown = nullptr;
  // Keys stay locked while the question is on show; ShowKeys unlocks them for the answer.
  ButtonActivate(false);
}

void GameManager::ButtonActivate(bool b) {
  for (Button* button : Buttons) {
    if (button) button->SetInteractable(b);
  }
}

void GameManager::InstanceNumRoundButton() {
  if (!NumRoundButton) return;
  GameObject* o = GameObject::Instantiate(*NumRoundButton, gameUI);
  o->transform().SetLocalPosition({0, -256, 0});
}

void GameManager::NextRoundStart() { mode().NextRound(); }

void GameManager::ShowQuestion() {
  Show(QuestionImage, true);
  SetBool(QuestionAnimator, "showUp", true);
}

void GameManager::GridToDefault() {
  for (Image* cell : QuestionImagePlace) SetSprite(cell, defaultAnswerButton);
  for (Image* cell : _answerButtonsImage) SetSprite(cell, defaultAnswerButton);
}

void GameManager::CheckAnswerCountDown() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("correctEffect")) GameObject::Destroy(o);
  // CheckAnswer has already raised round, so with MaxRound 10 the first nine judgements lead to
  // another round and the tenth to the result.
  if (round < MaxRound) {
    NextRoundStart();
    ShowRoundCounter();
    Show(AnswerButtons, false);
    if (PlaceRotate) Show(_placeRotate, false);
    Show(Gage, false);
  } else {
    Gameover();
  }
  ResetAnswerDisplay();
  if (auto* notice = gameObject()->GetComponent<RoundNotice>()) notice->Clear();
}

void GameManager::Gameover() {
  Show(resultUI, true);
  if (_audioManager) _audioManager->ResultAudioChange();
  // The fields are nulled along with the objects because CoverAndClear tests them when the player
  // leaves from the result panel.
  for (GameObject** o : {&gameUI, &i_Ui, &black}) {
    if (*o) GameObject::Destroy(*o);
    *o = nullptr;
  }
}

// Draws the value for one place by trial. Places before index must already hold this question's
// values, because without RepeatOk they are what a candidate is compared with.
int GameManager::DrawItem(int index) {
  // A turned 6 can be read as a 9, so both are left out when rotation is on. With randomNum 10 and
  // no repeats, that leaves eight values.
  const bool noSixNine = RotateOk;
  auto allowed = [&](int v) {
    if (noSixNine && (v == 6 || v == 9)) return false;
    if (!RepeatOk) {
      for (int j = 0; j < index; ++j) {
        if (Num[static_cast<size_t>(j)] == v) return false;
      }
    }
    return true;
  };
  // The level table is checked at start; a row that slipped through must not
  // freeze the question loop, so an impossible draw is reported and relaxed.
  bool any = false;
  for (int v = 0; v < randomNum && !any; ++v) any = allowed(v);
  if (!any) {
    Log::Error("Level " + std::to_string(level) + ": no allowed value left for item " + std::to_string(index + 1) +
               " (randomNum " + std::to_string(randomNum) + ", MaxNum " + std::to_string(MaxNum) + ")");
    // This fallback ignores the repeat and rotation rules, and the lower bound of 1 keeps the
    // range from being empty when randomNum is 0 or less.
    return Random::Range(0, std::max(1, randomNum));
  }
  int v;
  // The scan above found at least one allowed value, so repeated draws can reach it.
  do {
    v = Random::Range(0, randomNum);
  } while (!allowed(v));
  return v;
}

void GameManager::TurnAndMirror(GameObject* place, bool mirrorAllowed) {
  if (!place) return;
  if (RotateOk && !RotateDegree.empty()) {
    size_t k = RotateDegree.size() == 1 ? 0 : static_cast<size_t>(Random::Range(0, static_cast<int>(RotateDegree.size())));
    place->transform().SetRotation(static_cast<float>(RotateDegree[k]));
  }
  if (mirrorAllowed && MirrorOK) {
    // Without MirrorMix the place is mirrored every time; with it, about half the time. An
    // unmirrored draw still writes scale 1, which removes a flip left from an earlier round.
    bool mirrored = !MirrorMix || Random::Range(0, 2) == 0;
    place->transform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
  }
}

void GameManager::QuestionSet() {
  // This is set before DrawQuestion because a mode may replace it, as DrawSweepQuestion does with
  // FlashTime.
  totalTime = showing;
  Num.assign(static_cast<size_t>(std::max(0, MaxNum)), 0);
  qNumber.resize(Num.size());
  // Places are filled from left to right, as DrawItem compares only with those before its index.
  for (int i = 0; i < MaxNum; ++i) Num[static_cast<size_t>(i)] = DrawItem(i);

  mode().DrawQuestion();
  QusstionCountDownOK = true;
}

// Items {3, 0, 7} give the text "307". With fillQNumber each item is also stored separately for
// RevealDigits; qNumber must then be at least as long as Num, which QuestionSet ensures by
// resizing it.
void GameManager::WriteQuestionTexts(bool fillQNumber) {
  QuestionNumber.clear();
  for (size_t i = 0; i < Num.size(); ++i) {
    std::string t = std::to_string(Num[i]);
    QuestionNumber += t;
    if (fillQNumber) qNumber[i] = t;
  }
}

// Both flash modes show their items one after another in the first place.
void GameManager::DrawSweepQuestion() {
  WriteQuestionTexts(true);
  totalTime = FlashTime;
  FlashNum = 0;
  FlashIntervalOK = false;
  Text* first = At(QuestionNumber2, 0);
  GameObject* place = first ? first->gameObject() : nullptr;
  if (RotateOk && place && !RotateDegree.empty()) {
    if (RotateDegree.size() == 1) {
      place->transform().SetRotation(static_cast<float>(RotateDegree[0]));
    } else {
      int k = Random::Range(0, static_cast<int>(RotateDegree.size()));
      place->transform().SetRotation(static_cast<float>(RotateDegree[static_cast<size_t>(k)]));
      // The angle index of the first item is kept so that TurnFlashPlace can compare the second
      // item with it.
      if (!PreNum.empty()) PreNum[0] = k;
    }
  }
  if (MirrorOK && place) place->transform().SetLocalScale({-1, 1, 1});
  if (FlashGeo) Enable(At(QuestionGeometry2, 0), true);
}

void GameManager::AnswerSet() {
  // The clock shared with the question phase starts again here with the full answer time.
  totalTime = kAnswerSeconds;
  AnswerCountDownOK = true;
  mode().ShowAnswerPhase();
}

void GameManager::ShowKeys() {
  Show(AnswerButtons, true);
  Show(Gage, true);
  SetBool(ButtonAnimator, "showUp", true);
  ButtonActivate(true);
}

void GameManager::ShowSlots() {
  for (GameObject* slot : AnswerImage) Show(slot, true);
  // CheckAnswer sets "restart" back to false, so it can be raised again in the next round.
  SetBool(AnswerButton2, "restart", true);
}

void GameManager::ClearQuestionDigits() {
  for (Text* t : QuestionNumber2) {
    if (t) t->SetText("");
  }
}

void GameManager::ShowGrid() {
  Show(AnswerButtons, true);
  if (PlaceRotate) Show(_placeRotate, true);
  Show(Gage, true);
  SetBool(ButtonAnimator, "showUp", true);
  if (PlaceRotate) SetBool(PlaceRotateAnime, "showUp", true);
}

void GameManager::gage() {
  float fill = totalTime / kAnswerSeconds;
  if (_gage) _gage->SetFillAmount(fill);
  // The last frame may end a hair below zero; the gauge reads 0.0 there.
  int t = std::max(0, static_cast<int>(std::floor(totalTime * 10)));
  // The time is cut to whole tenths, not rounded: 7.38 seconds becomes 73 tenths and reads 7.3.
  if (gageTime) gageTime->SetText(std::to_string(t / 10) + "." + std::to_string(t % 10));
  if (!_gage) return;
  // With MaxNum 3, stage 1 starts below a fill of 0.75 and stage 2 below 0.625. The later stage is
  // tested first, since a fill under its limit is under the other limit as well.
  const int stage = fill < 1 - 0.1f * RedPoint ? 2 : fill < 1 - 0.1f * KPoint ? 1 : 0;
  // Stage 0 sets no colour here; CheckAnswer restores that colour when the round is judged.
  if (stage > 0) _gage->SetColor(looks::Gauge(stage));
  if (gagePattern) {
    // The stage is told by stripes as well as by colour.
    std::shared_ptr<Sprite> stripes = looks::GaugePattern(stage);
    // The null test has to come before the next statement, which moves the pointer away and leaves
    // stripes empty.
    gagePattern->SetEnabled(stripes != nullptr);
    gagePattern->SetSprite(std::move(stripes));
    gagePattern->SetFillAmount(fill);
  }
}

// Rates a correct answer from the time left. With MaxNum 3, an answer within 2.5 seconds gives 2,
// one within 3.75 gives 1 and a slower one 0. The small tolerance absorbs rounding from the summed
// frame times at the limits.
int GameManager::SpeedRating() const {
  if (totalTime + kTimeEps >= kAnswerSeconds - KPoint) return 2;
  if (totalTime + kTimeEps >= kAnswerSeconds - RedPoint) return 1;
  return 0;
}

void GameManager::CheckAnswer() {
  // Stopping the timer freezes totalTime, which the speed rating, the reaction time and the
  // time-up notice below all read.
  AnswerCountDownOK = false;
  SetColor(_gage, looks::Gauge(0));
  Enable(gagePattern, false);
  Show(Gage, false);
  ButtonActivate(false);
  Enable(ButtonAnimator, true);
  const bool grid = mode().Grid();
  const bool slotRow = mode().SlotRow();
  if (grid && PlaceRotate) Enable(PlaceRotateAnime, true);
  if (slotRow) SetBool(AnswerButton2, "restart", false);

  // Judging must come before AnswerText is cleared further down, because a mode may compare that
  // text.
  const bool correct = mode().Judge();

  if (correct) {
    SetBool(ButtonAnimator, "okPressed", true);
    if (grid) SetBool(ButtonAnimator, "showUp", false);
    if (slotRow) SetBool(AnswerButton2, "clear", true);
    if (grid && PlaceRotate) {
      SetBool(PlaceRotateAnime, "okPressed", true);
      SetBool(PlaceRotateAnime, "showUp", false);
    }
    // The count is raised before correctLetterSet reads it, so the second correct answer in a row
    // shows a combo of 2.
    ComboCount += 1;
    correctLetterSet();
    corrects += 1;
    const float answered = kAnswerSeconds - totalTime;
    // A value of 0 or less means that no correct answer has been timed yet, so the first one is
    // always taken.
    if (fastestReaction <= 0 || answered < fastestReaction) fastestReaction = answered;
  } else {
    SEPlay(13);
    SetBool(ButtonAnimator, "not_cleared", true);
    if (slotRow) SetBool(AnswerButton2, "not_clear", true);
    if (grid && PlaceRotate) SetBool(PlaceRotateAnime, "not_cleared", true);
    correctNumSet();
    ComboCount = 0;
  }
  // The answer timer judges once the time is used up, as a confirmation would.
  if (auto* notice = gameObject()->GetComponent<RoundNotice>()) notice->Judged(correct, totalTime <= 0);
  AnswerText.clear();
  InstanceNumRoundButton();
  if (ifUi && ifUi->correct) ifUi->correct->SetText(std::to_string(corrects));
  // round is raised here, not when the next round begins, and CheckAnswerCountDown depends on that
  // to detect the last one.
  round += 1;
}

void GameManager::correctLetterSet() {
  // Indexed by rating from slowest to fastest, so the fastest answer plays sound 0.
  static constexpr int kSounds[3] = {7, 11, 0};
  int rating = SpeedRating();
  SEPlay(kSounds[rating]);
  // A list shorter than the rating, or an empty place in it, means no banner rather than a
  // failure. The burst below follows the same rule.
  if (const Template* banner = static_cast<size_t>(rating) < correctEffect.size() ? correctEffect[static_cast<size_t>(rating)] : nullptr) {
    GameObject* o = GameObject::Instantiate(*banner, gameUI);
    o->transform().SetLocalScale({1, 1, 1});
    o->transform().SetLocalPosition({0, 0, 0});
  }
  // Reduced motion shows no burst of pieces.
  const bool bursts = !Animator::reducedMotion();
  if (const Template* burst = bursts && static_cast<size_t>(rating) < CorrectParticle.size() ? CorrectParticle[static_cast<size_t>(rating)] : nullptr) {
    GameObject* o = GameObject::Instantiate(*burst);
    o->transform().SetLocalPosition({0, 0, 2});
  }
  if (ComboCount > 1 && Combo) {
    GameObject* o = GameObject::Instantiate(*Combo, gameUI);
    o->transform().SetLocalScale({1, 1, 1});
    if (ComboEffect* effect = o->GetComponent<ComboEffect>()) effect->ComboSet(ComboCount);
    o->transform().SetLocalPosition({0, 200, 0});
  }
}

void GameManager::correctNumSet() { mode().Reveal(); }

// Corrects only the slots that differ, so right entries keep their look. If 307 was wanted and 31
// entered, the first slot stays, the second becomes 0 and the empty third becomes 7. qNumber must
// hold MaxNum texts.
void GameManager::RevealDigits() {
  for (int i = 0; i < MaxNum; ++i) {
    Text* slot = At(AnswerText2, i);
    const std::string& want = qNumber[static_cast<size_t>(i)];
    if (slot && slot->text() != want) {
      slot->SetText(want);
      slot->SetColor(looks::Corrected());
      // An entry confirmed before its press effect ended is still hidden.
      slot->SetEnabled(true);
    }
  }
}

void GameManager::RevealPictures() {
  for (int i = 0; i < MaxNum; ++i) {
    int v = Num[static_cast<size_t>(i)];
    // A missing entry counts as -1, which matches no drawn value, so an unanswered place is
    // revealed like a wrong one.
    const int entry = i < static_cast<int>(A_number.size()) ? A_number[static_cast<size_t>(i)] : -1;
    if (entry == v) continue;
    if (Image* picture = At(AnswerImage2, i)) {
      picture->SetEnabled(true);
      picture->SetSprite(v < static_cast<int>(GeoSprites.size()) ? GeoSprites[static_cast<size_t>(v)] : nullptr);
    }
    SetColor(ImageOf(At(AnswerImage, i)), kGray);
  }
}

void GameManager::ResetAnswerDisplay() { mode().ResetDisplay(); }

void GameManager::ClearAnswerDigits() {
  for (Text* t : AnswerText2) {
    if (!t) continue;
    t->SetText("");
    // The colour is reset along with the text, since RevealDigits may have left the slot in the
    // corrected colour.
    t->SetColor(StringExtension::ToColor("#522100"));
  }
}

void GameManager::ClearAnswerPictures() {
  // Undoes RevealPictures as well as ordinary entries: the pictures are hidden and the greyed
  // slots turn white again.
  for (Image* image : AnswerImage2) Enable(image, false);
  for (GameObject* slot : AnswerImage) SetColor(ImageOf(slot), Color::White());
}

void GameManager::HideSlots() {
  for (GameObject* slot : AnswerImage) Show(slot, false);
}

void GameManager::NewKeyLooks() {
  for (RandomButtonSet* key : randombutton) {
    if (key) key->ButtonSet();
  }
}

void GameManager::WhiteCells() {
  for (Image* cell : _answerButtonsImage) MarkWrong(cell, false);
}

void GameManager::LoadGeoSprites() {
  std::string folder = GeoPath;
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  // This first load only supplies the number of pictures. Each is then loaded again by its number,
  // so that index n holds picture n whatever order the folder gives. The names must run from 0
  // without gaps for the indices to match.
  GeoSprites = Resources::LoadAllSprites(folder);
  for (size_t n = 0; n < GeoSprites.size(); ++n) GeoSprites[n] = Resources::LoadSprite(GeoPath + std::to_string(n));
}

void GameManager::CollectSlotImages() {
  AnswerButton2Image.clear();
  // One image is stored per slot, so AnswerButton2Image shares its indices with AnswerImage.
  for (GameObject* slot : AnswerImage) AnswerButton2Image.push_back(ImageOf(slot));
}

void GameManager::CollectCellImages() {
  _answerButtonsImage.clear();
  for (GameObject* cell : AnserButtons) _answerButtonsImage.push_back(ImageOf(cell));
}

}  // namespace tv
