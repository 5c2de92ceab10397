// The round controller: creation and start hooks, phase timers, round flow,
// question drawing, the answer phase with its gauge, and judgement.
#include "play/GameManager.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "audio/SESystem.h"
#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "menus/Setting.h"
#include "menus/StringExtension.h"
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
#include "play/ComboEffect.h"
#include "play/RandomButtonSet.h"
#include "play/RoundNotice.h"
#include "play/LevelConfig.h"
#include "play/informationUI.h"
#include "play/shape.h"
#include "playerdata/SaveManager.h"
#include "results/ResultPoints.h"

namespace tv {
namespace {

// Frame times summed in float miss exact marks by a few millionths; an answer
// given on the frame of a rating limit keeps that rating.
constexpr float kTimeEps = 1e-4f;
constexpr float kAnswerSeconds = 10;
// A question step (the whole question, or one flash step) ends on the frame
// its time is used up; the tolerance keeps the float sum of frame times from
// adding a frame to a step of whole frames.
constexpr float kStepEps = 1e-5f;
constexpr float kFlashBlank = 0.05f;

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

Animator* AnimatorWithTag(const char* tag) {
  GameObject* o = GameObject::FindWithTag(tag);
  return o ? o->GetComponent<Animator>() : nullptr;
}

void SetBool(Animator* a, const char* name, bool value) {
  if (a) a->SetBool(name, value);
}

void Enable(Component* c, bool on) {
  if (c) c->SetEnabled(on);
}

void SetSprite(Image* image, std::shared_ptr<Sprite> sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

void SetColor(Image* image, Color c) {
  if (image) image->SetColor(c);
}

const Color kGray{0.5f, 0.5f, 0.5f, 1};

// A wrong cell greys; where the scene gave it a cross (patterns), that shows too.
void MarkWrong(Image* cell, bool wrong) {
  if (!cell) return;
  cell->SetColor(wrong ? kGray : Color::White());
  if (GameObject* cross = cell->gameObject()->FindChild("WrongMark")) cross->SetActive(wrong);
}

Image* ImageOf(GameObject* o) { return o ? o->GetComponent<Image>() : nullptr; }

template <class T>
T* At(const std::vector<T*>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : nullptr;
}

bool Contains(const std::vector<std::int32_t>& v, int value) {
  return std::find(v.begin(), v.end(), value) != v.end();
}

const Color kRed{1, 0, 0, 1};

}  // namespace

GameManager::GameManager() {
  RegisterHandler("CountDownAnimeStart", &GameManager::CountDownAnimeStart);
  RegisterHandler("GameStart", &GameManager::GameStart);
  RegisterHandler("QuestionSet", &GameManager::QuestionSet);
  RegisterHandler("InstanceNumRoundButton", &GameManager::InstanceNumRoundButton);
  RegisterHandler("CheckAnswerCountDown", &GameManager::CheckAnswerCountDown);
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
  switch (gameMode) {
    case GameMode::Numbers:
    case GameMode::Geometry:
    case GameMode::Shape:
    case GameMode::Flash: AnswerButton2 = AnimatorWithTag("AnswerButtons2"); break;
    default: break;
  }
  Show(AnswerButtons, false);
  Show(Gage, false);
}

void GameManager::SetLevel(const LevelConfig& row) {
  challenge = row.challenge;
  level = row.level;
  FlashGeo = row.FlashGeo;
  RepeatOk = row.RepeatOk;
  RotateOk = row.RotateOk;
  RotateDegree = row.RotateDegree;
  MirrorOK = row.MirrorOK;
  MirrorMix = row.MirrorMix;
  PlaceRotate = row.PlaceRotate;
  MaxRound = row.MaxRound;
  MaxNum = row.MaxNum;
  randomNum = row.randomNum;
  gameMode = row.gameMode;
  showing = row.showing;
}

void GameManager::BackGorundSet() {
  if (challenge) {
    int r = Random::Range(0, 3);
    if (const Template* t = Template::Find("prefabs/CHEffect" + std::to_string(r))) GameObject::Instantiate(*t);
    if (bg && assetBundleManager) bg->SetSprite(assetBundleManager->GetSpriteFromAssetBundleCH(std::to_string(r)));
    return;
  }
  const int band = BackGround::LevelBand(level);
  const int n = band >= 0 ? band : (debug ? _bgNum : 0);
  if (const Template* t = Template::Find("prefabs/BGEffect" + std::to_string(n))) GameObject::Instantiate(*t);
  if (bg && assetBundleManager) bg->SetSprite(assetBundleManager->GetSpriteFromAssetBundle(std::to_string(n)));
}

void GameManager::Start() {
  if (Gage) {
    GameObject* fill = Gage->FindChild("Fill");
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
    if (ResultPoints* total = ResultPoint ? ResultPoint->GetComponent<ResultPoints>() : nullptr) total->initialNum(saveManager->save.point);
  }

  std::shared_ptr<AssetBundle> ui = assetBundleManager ? assetBundleManager->CacheUI : nullptr;
  if (!ui) Log::Warning("GameManager: the ui bundle is not loaded; keys and effects show no pictures");
  auto sheet = [&](const char* name) {
    return ui ? ui->LoadAllSprites(name) : std::vector<std::shared_ptr<Sprite>>{};
  };
  buttons = sheet("buttons");
  buttons2 = looks::Cells(sheet("buttons2"));
  letter = sheet("letter");
  Numbers = sheet("ComboNumset");
  NumbersAdd = sheet("ComboNumsetEff");

  auto loadGeoSprites = [&] {
    std::string folder = GeoPath;
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    GeoSprites = Resources::LoadAllSprites(folder);
    for (size_t n = 0; n < GeoSprites.size(); ++n) GeoSprites[n] = Resources::LoadSprite(GeoPath + std::to_string(n));
  };
  auto slotBackgrounds = [&] {
    AnswerButton2Image.clear();
    for (GameObject* slot : AnswerImage) AnswerButton2Image.push_back(ImageOf(slot));
  };
  auto cellImages = [&] {
    _answerButtonsImage.clear();
    for (GameObject* cell : AnserButtons) _answerButtonsImage.push_back(ImageOf(cell));
  };
  switch (gameMode) {
    case GameMode::Numbers: break;
    case GameMode::Geometry:
      loadGeoSprites();
      slotBackgrounds();
      break;
    case GameMode::Place:
      sprites = buttons2;
      cellImages();
      PlaceIncorrectNum.clear();
      break;
    case GameMode::Shape:
      sp = gameObject()->GetComponent<shape>();
      if (sp) {
        sp->shapeSet();
      } else {
        Log::Error("GameManager: a shape level without the shape component; its pictures stay empty");
      }
      MaxNum = 1;
      slotBackgrounds();
      break;
    case GameMode::MovementFlash:
      sprites = {looks::DrawnCells() && !buttons2.empty() ? buttons2[0] : GetSprite("buttons2", "0")};
      cellImages();
      FlashNum = 0;
      FlashTime = showing / static_cast<float>(std::max(1, MaxNum));
      break;
    case GameMode::Flash:
      slotBackgrounds();
      FlashNum = 0;
      FlashTime = showing / static_cast<float>(std::max(1, MaxNum));
      PreNum.assign(static_cast<size_t>(std::max(0, MaxNum)), 0);
      loadGeoSprites();
      break;
    default: break;
  }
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
  KPoint = static_cast<float>(MaxNum) * 0.5f + 1.0f;
  RedPoint = KPoint * 1.5f;
}

std::shared_ptr<Sprite> GameManager::GetSprite(const std::string& spriteName, const std::string& spriteNum) {
  return LoadSprite(assetBundleManager ? assetBundleManager->CacheUI.get() : nullptr, spriteName,
                    spriteName + "_" + spriteNum);
}

void GameManager::ShowRoundCounter() {
  if (ifUi && ifUi->round) ifUi->round->SetText(std::to_string(round + 1) + "/" + std::to_string(MaxRound));
}

void GameManager::SEPlay(int number) {
  if (_SESystem) _SESystem->SEPlay(number);
}

void GameManager::Update() {
  if (QusstionCountDownOK) QuestionTimer();
  if (AnswerCountDownOK) AnswerTimer();
}

void GameManager::QuestionTimer() {
  totalTime -= Time::deltaTime;
  switch (gameMode) {
    case GameMode::MovementFlash:
      // The display step runs before the timer test, so every cell is lit for
      // at least one frame however long the frame is.
      MoveMentFlash(FlashNum);
      if (totalTime <= kStepEps) {
        FlashNum += 1;
        totalTime = FlashTime;
        if (FlashNum >= MaxNum) EndSweep();
        TurnFlashPlace();
      }
      return;
    case GameMode::Flash:
      if (FlashIntervalOK) {
        FlashInterval();
      } else {
        Flash(FlashNum);
      }
      if (totalTime <= kStepEps) {
        totalTime = kFlashBlank;
        FlashIntervalOK = true;
      }
      return;
    default: break;
  }
  if (totalTime > kStepEps) return;
  switch (gameMode) {
    case GameMode::Shape:
      if (sp) {
        Enable(sp->q_image, false);
        sp->answerImageSet();
      }
      [[fallthrough]];
    case GameMode::Numbers:
    case GameMode::Geometry:
    case GameMode::Place:
      Show(QuestionImage, false);
      QusstionCountDownOK = false;
      AnswerSet();
      break;
    default: break;
  }
}

void GameManager::EndSweep() {
  Show(QuestionImage, false);
  QusstionCountDownOK = false;
  AnswerSet();
  FlashNum = 0;
}

void GameManager::MoveMentFlash(int _num) {
  auto cellOf = [&](int item) {
    return item >= 0 && static_cast<size_t>(item) < Num.size() ? At(QuestionImagePlace, Num[static_cast<size_t>(item)]) : nullptr;
  };
  if (_num > 0) SetSprite(cellOf(_num - 1), defaultAnswerButton);
  SetSprite(cellOf(_num), sprites.empty() ? nullptr : sprites[0]);
}

void GameManager::Flash(int _num) {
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
  const size_t n = static_cast<size_t>(FlashNum);
  while (k == PreNum[n - 1] && Num[n] == Num[n - 1]) k = Random::Range(0, angles);
  place->transform().SetRotation(static_cast<float>(RotateDegree[static_cast<size_t>(k)]));
  PreNum[n] = k;
}

void GameManager::AnswerTimer() {
  amountReaction += Time::deltaTime;
  totalTime -= Time::deltaTime;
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
  CountDownBack = nullptr;
  CountDown = nullptr;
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

void GameManager::NextRoundStart() {
  auto question = [&] {
    Show(QuestionImage, true);
    SetBool(QuestionAnimator, "showUp", true);
  };
  auto gridToDefault = [&] {
    for (Image* cell : QuestionImagePlace) SetSprite(cell, defaultAnswerButton);
    for (Image* cell : _answerButtonsImage) SetSprite(cell, defaultAnswerButton);
  };
  switch (gameMode) {
    case GameMode::Numbers:
    case GameMode::Geometry:
    case GameMode::Shape:
    case GameMode::Flash:
      question();
      for (Image* slot : AnswerButton2Image) SetSprite(slot, defaultAnswerButton);
      if (gameMode == GameMode::Flash) FlashNum = 0;
      break;
    case GameMode::Place:
      question();
      gridToDefault();
      PlaceIncorrectNum.clear();
      break;
    case GameMode::MovementFlash:
      question();
      gridToDefault();
      FlashNum = 0;
      break;
    default: break;
  }
}

void GameManager::CheckAnswerCountDown() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("correctEffect")) GameObject::Destroy(o);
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
  for (GameObject** o : {&gameUI, &i_Ui, &black}) {
    if (*o) GameObject::Destroy(*o);
    *o = nullptr;
  }
}

int GameManager::DrawItem(int index) {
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
    return Random::Range(0, std::max(1, randomNum));
  }
  int v;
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
    bool mirrored = !MirrorMix || Random::Range(0, 2) == 0;
    place->transform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
  }
}

void GameManager::QuestionSet() {
  totalTime = showing;
  Num.assign(static_cast<size_t>(std::max(0, MaxNum)), 0);
  qNumber.resize(Num.size());
  for (int i = 0; i < MaxNum; ++i) Num[static_cast<size_t>(i)] = DrawItem(i);

  auto writeTexts = [&](bool fillQNumber) {
    QuestionNumber.clear();
    for (size_t i = 0; i < Num.size(); ++i) {
      std::string t = std::to_string(Num[i]);
      QuestionNumber += t;
      if (fillQNumber) qNumber[i] = t;
    }
  };
  switch (gameMode) {
    case GameMode::Numbers:
      writeTexts(true);
      for (int i = 0; i < MaxNum; ++i) {
        Text* place = At(QuestionNumber2, i);
        if (!place) continue;
        place->SetText(qNumber[static_cast<size_t>(i)]);
        TurnAndMirror(place->gameObject(), true);
      }
      break;
    case GameMode::Geometry:
      writeTexts(true);
      for (int i = 0; i < MaxNum; ++i) {
        Image* place = At(QuestionGeometry2, i);
        if (!place) continue;
        int n = Num[static_cast<size_t>(i)];
        place->SetSprite(n < static_cast<int>(GeoSprites.size()) ? GeoSprites[static_cast<size_t>(n)] : nullptr);
        place->SetEnabled(true);
        TurnAndMirror(place->gameObject(), false);
      }
      break;
    case GameMode::Place:
      writeTexts(true);
      for (int c = 0; c < static_cast<int>(QuestionImagePlace.size()); ++c) {
        for (int v : Num) {
          if (v != c) continue;
          const int look = Random::Range(0, 10);
          SetSprite(QuestionImagePlace[static_cast<size_t>(c)],
                    looks::DrawnCells() && look < static_cast<int>(buttons2.size())
                        ? buttons2[static_cast<size_t>(look)]
                        : GetSprite("buttons2", std::to_string(look)));
        }
      }
      break;
    case GameMode::Shape:
      writeTexts(false);
      if (sp) sp->questionImageSet();
      break;
    case GameMode::MovementFlash:
    case GameMode::Flash: {
      writeTexts(true);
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
          if (!PreNum.empty()) PreNum[0] = k;
        }
      }
      if (MirrorOK && place) place->transform().SetLocalScale({-1, 1, 1});
      if (FlashGeo) Enable(At(QuestionGeometry2, 0), true);
      break;
    }
    default: break;
  }
  QusstionCountDownOK = true;
}

void GameManager::AnswerSet() {
  totalTime = kAnswerSeconds;
  AnswerCountDownOK = true;
  auto common = [&] {
    Show(AnswerButtons, true);
    Show(Gage, true);
    SetBool(ButtonAnimator, "showUp", true);
    ButtonActivate(true);
  };
  auto slots = [&] {
    for (GameObject* slot : AnswerImage) Show(slot, true);
    SetBool(AnswerButton2, "restart", true);
  };
  auto clearDigits = [&] {
    for (Text* t : QuestionNumber2) {
      if (t) t->SetText("");
    }
  };
  auto grid = [&] {
    Show(AnswerButtons, true);
    if (PlaceRotate) Show(_placeRotate, true);
    Show(Gage, true);
    SetBool(ButtonAnimator, "showUp", true);
    if (PlaceRotate) SetBool(PlaceRotateAnime, "showUp", true);
  };
  switch (gameMode) {
    case GameMode::Numbers:
      common();
      clearDigits();
      slots();
      break;
    case GameMode::Geometry:
      common();
      for (Image* image : QuestionGeometry2) Enable(image, false);
      slots();
      break;
    case GameMode::Place:
      // The cells take presses once the grid has shown up (ButtonActivate).
      grid();
      break;
    case GameMode::Shape:
      common();
      slots();
      break;
    case GameMode::MovementFlash:
      grid();
      ButtonActivate(true);
      break;
    case GameMode::Flash:
      common();
      clearDigits();
      slots();
      if (FlashGeo) {
        for (Image* image : QuestionGeometry2) {
          SetColor(image, {1, 1, 1, 0});
          Enable(image, false);
        }
      }
      break;
    default: break;
  }
}

void GameManager::gage() {
  float fill = totalTime / kAnswerSeconds;
  if (_gage) _gage->SetFillAmount(fill);
  // The last frame may end a hair below zero; the gauge reads 0.0 there.
  int t = std::max(0, static_cast<int>(std::floor(totalTime * 10)));
  if (gageTime) gageTime->SetText(std::to_string(t / 10) + "." + std::to_string(t % 10));
  if (!_gage) return;
  const int stage = fill < 1 - 0.1f * RedPoint ? 2 : fill < 1 - 0.1f * KPoint ? 1 : 0;
  if (stage > 0) _gage->SetColor(looks::Gauge(stage));
  if (gagePattern) {
    // The stage is told by stripes as well as by colour.
    std::shared_ptr<Sprite> stripes = looks::GaugePattern(stage);
    gagePattern->SetEnabled(stripes != nullptr);
    gagePattern->SetSprite(std::move(stripes));
    gagePattern->SetFillAmount(fill);
  }
}

int GameManager::SpeedRating() const {
  if (totalTime + kTimeEps >= kAnswerSeconds - KPoint) return 2;
  if (totalTime + kTimeEps >= kAnswerSeconds - RedPoint) return 1;
  return 0;
}

void GameManager::CheckAnswer() {
  AnswerCountDownOK = false;
  SetColor(_gage, looks::Gauge(0));
  Enable(gagePattern, false);
  Show(Gage, false);
  ButtonActivate(false);
  Enable(ButtonAnimator, true);
  const bool grid = gameMode == GameMode::Place || gameMode == GameMode::MovementFlash;
  const bool slotRow = gameMode == GameMode::Numbers || gameMode == GameMode::Geometry ||
                       gameMode == GameMode::Shape || gameMode == GameMode::Flash;
  if (grid && PlaceRotate) Enable(PlaceRotateAnime, true);
  if (slotRow) SetBool(AnswerButton2, "restart", false);

  bool correct = false;
  switch (gameMode) {
    case GameMode::Numbers:
    case GameMode::Geometry:
    case GameMode::Shape:
    case GameMode::MovementFlash:
    case GameMode::Flash: correct = AnswerText == QuestionNumber; break;
    case GameMode::Place: {
      int hits = 0;
      for (int e : A_number) {
        for (int v : Num) {
          if (e == v) ++hits;
        }
        if (e != -1 && !Contains(Num, e)) PlaceIncorrectNum.push_back(e);
      }
      correct = hits == MaxNum;
      break;
    }
    default: break;
  }

  if (correct) {
    SetBool(ButtonAnimator, "okPressed", true);
    if (grid) SetBool(ButtonAnimator, "showUp", false);
    if (slotRow) SetBool(AnswerButton2, "clear", true);
    if (grid && PlaceRotate) {
      SetBool(PlaceRotateAnime, "okPressed", true);
      SetBool(PlaceRotateAnime, "showUp", false);
    }
    ComboCount += 1;
    correctLetterSet();
    corrects += 1;
    const float answered = kAnswerSeconds - totalTime;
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
  round += 1;
}

void GameManager::correctLetterSet() {
  static constexpr int kSounds[3] = {7, 11, 0};
  int rating = SpeedRating();
  SEPlay(kSounds[rating]);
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

void GameManager::correctNumSet() {
  auto entry = [&](int i) { return i < static_cast<int>(A_number.size()) ? A_number[static_cast<size_t>(i)] : -1; };
  auto pictures = [&] {
    for (int i = 0; i < MaxNum; ++i) {
      int v = Num[static_cast<size_t>(i)];
      if (entry(i) == v) continue;
      if (Image* picture = At(AnswerImage2, i)) {
        picture->SetEnabled(true);
        picture->SetSprite(v < static_cast<int>(GeoSprites.size()) ? GeoSprites[static_cast<size_t>(v)] : nullptr);
      }
      SetColor(ImageOf(At(AnswerImage, i)), kGray);
    }
  };
  switch (gameMode) {
    case GameMode::Numbers:
    case GameMode::Flash:
      if (gameMode == GameMode::Flash && FlashGeo) {
        pictures();
        break;
      }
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
      break;
    case GameMode::Geometry: pictures(); break;
    case GameMode::Place:
      for (int c = 0; c < static_cast<int>(_answerButtonsImage.size()); ++c) {
        if (Contains(Num, c) && !Contains(A_number, c)) {
          SetSprite(_answerButtonsImage[static_cast<size_t>(c)], sprites.empty() ? nullptr : sprites[0]);
        }
      }
      for (int c : PlaceIncorrectNum) MarkWrong(At(_answerButtonsImage, c), true);
      break;
    case GameMode::Shape:
      // Only the variant that was shown stays on the keys.
      if (sp) {
        for (int i = 0; i < static_cast<int>(sp->a_image.size()); ++i) {
          if (Num.empty() || i != Num[0]) Enable(sp->a_image[static_cast<size_t>(i)], false);
        }
      }
      break;
    case GameMode::MovementFlash: {
      const std::vector<Text*>& moveText = buttonmanager ? buttonmanager->MoveText : std::vector<Text*>{};
      for (int c = 0; c < static_cast<int>(AnserButtons.size()); ++c) {
        for (int j = 0; j < MaxNum; ++j) {
          int v = Num[static_cast<size_t>(j)];
          int e = entry(j);
          Text* label = At(moveText, c);
          if (c == v && e != v) {
            if (label) {
              label->SetText(std::to_string(j + 1));
              label->SetColor(Color::White());
            }
          } else if (c == e && e != v) {
            if (label) label->SetColor(kRed);
            MarkWrong(At(_answerButtonsImage, c), true);
          }
        }
      }
      break;
    }
    default: break;
  }
}

void GameManager::ResetAnswerDisplay() {
  auto digits = [&] {
    for (Text* t : AnswerText2) {
      if (!t) continue;
      t->SetText("");
      t->SetColor(StringExtension::ToColor("#522100"));
    }
  };
  auto pictures = [&] {
    for (Image* image : AnswerImage2) Enable(image, false);
    for (GameObject* slot : AnswerImage) SetColor(ImageOf(slot), Color::White());
  };
  auto hideSlots = [&] {
    for (GameObject* slot : AnswerImage) Show(slot, false);
  };
  auto newKeyLooks = [&] {
    for (RandomButtonSet* key : randombutton) {
      if (key) key->ButtonSet();
    }
  };
  auto whiteCells = [&] {
    for (Image* cell : _answerButtonsImage) MarkWrong(cell, false);
  };
  switch (gameMode) {
    case GameMode::Numbers:
      digits();
      hideSlots();
      newKeyLooks();
      break;
    case GameMode::Geometry:
      pictures();
      hideSlots();
      newKeyLooks();
      break;
    case GameMode::Place: whiteCells(); break;
    case GameMode::Shape:
      Enable(ShapeModeImage, false);
      hideSlots();
      if (sp) {
        for (Image* picture : sp->a_image) Enable(picture, true);
      }
      break;
    case GameMode::MovementFlash:
      if (buttonmanager) {
        for (Text* t : buttonmanager->MoveText) {
          if (t) t->SetColor(StringExtension::ToColor("#522100"));
        }
      }
      whiteCells();
      break;
    case GameMode::Flash:
      digits();
      hideSlots();
      newKeyLooks();
      if (FlashGeo) pictures();
      break;
    default: break;
  }
}

}  // namespace tv
