// The round controller of a level scene, on the object tagged "GameController":
// holds the level configuration, drives start panel, countdown, question and
// answer phases and the round end, judges answers and hands over to the result.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "play/LevelConfig.h"

namespace tv {

class Animator;
class AssetBundleManager;
class AudioManager;
class Button;
class ButtonManager;
class GameObject;
class Image;
class RandomButtonSet;
class SaveManager;
class SESystem;
class Setting;
class Sprite;
class SpriteRenderer;
class Template;
class Text;
class informationUI;
class shape;

// The level configuration (challenge, level, gameMode, MaxRound, MaxNum,
// randomNum, RepeatOk, RotateOk, RotateDegree, MirrorOK, MirrorMix,
// PlaceRotate, FlashGeo) is the row of the level table it plays: LevelConfig.
// What differs between the modes is one internal class per mode (Mode and its
// subclasses, in GameModes.cpp), chosen from `gameMode`.
class GameManager : public Component, public LevelConfig {
 public:
  GameManager();
  ~GameManager() override;

  // Takes the level configuration from a row of the level table.
  void SetLevel(const LevelConfig& row);

  bool debug = false;
  std::int32_t _bgNum = 0;

  // Scene objects and templates (scene).
  GameObject* black = nullptr;
  const Template* countDownAnime = nullptr;
  GameObject* i_Ui = nullptr;
  std::vector<Image*> QuestionGeometry2;
  std::vector<Image*> AnswerImage2;
  std::vector<Image*> QuestionImagePlace;
  std::vector<GameObject*> AnserButtons;
  GameObject* gameUI = nullptr;
  GameObject* AnswerButtons = nullptr;
  GameObject* Gage = nullptr;
  Text* gageTime = nullptr;
  std::vector<GameObject*> AnswerImage;
  GameObject* QuestionImage = nullptr;
  const Template* NumRoundButton = nullptr;
  std::vector<const Template*> CorrectParticle;
  Image* ShapeModeImage = nullptr;
  Text* CountDown = nullptr;
  Image* CountDownBack = nullptr;
  std::vector<Text*> QuestionNumber2;
  std::vector<Text*> AnswerText2;
  GameObject* resultUI = nullptr;
  GameObject* ResultPoint = nullptr;
  // Told the lifetime total as the level starts: the result panel's counter
  // counts up from it. The scene wires it, as play cannot see the results.
  std::function<void(std::int64_t)> onStartTotal;
  std::vector<Image*> AnswerButton2Image;
  std::shared_ptr<Sprite> defaultAnswerButton;
  SpriteRenderer* bg = nullptr;
  std::vector<const Template*> correctEffect;
  const Template* Combo = nullptr;

  // Play state.
  std::int32_t gameMaxLevel = 0;
  std::vector<std::int32_t> A_number;
  std::vector<std::int32_t> PlaceIncorrectNum;
  float FlashTime = 0;
  std::int32_t FlashNum = 0;
  bool FlashIntervalOK = false;
  std::vector<std::int32_t> PreNum;
  std::int32_t round = 0;
  std::int32_t corrects = 0;
  float totalTime = 0;
  std::string QuestionNumber;
  std::vector<std::string> qNumber;
  bool QusstionCountDownOK = false;
  std::vector<std::int32_t> Num;
  bool AnswerCountDownOK = false;
  std::string AnswerText;
  float amountReaction = 0;
  // The quickest right answer of the level, in seconds; 0 before one.
  float fastestReaction = 0;
  std::int32_t ComboCount = 0;
  float KPoint = 0;
  float RedPoint = 0;

  // References found at run time.
  informationUI* ifUi = nullptr;
  std::string GeoPath = "texture/Geometry/";
  std::vector<std::shared_ptr<Sprite>> GeoSprites;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<Image*> _answerButtonsImage;
  Image* _gage = nullptr;
  Image* gagePattern = nullptr;  // stripes over the fill, where patterns are on
  Animator* PlaceRotateAnime = nullptr;
  GameObject* _placeRotate = nullptr;
  SaveManager* saveManager = nullptr;
  ButtonManager* buttonmanager = nullptr;
  Animator* ButtonAnimator = nullptr;
  Animator* QuestionAnimator = nullptr;
  Animator* AnswerButton2 = nullptr;
  std::vector<Button*> Buttons;
  std::vector<RandomButtonSet*> randombutton;
  SESystem* _SESystem = nullptr;
  AudioManager* _audioManager = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;
  Setting* setting = nullptr;
  shape* sp = nullptr;
  std::vector<std::shared_ptr<Sprite>> buttons, buttons2, letter, Numbers, NumbersAdd;

  void Awake() override;
  void Start() override;
  void Update() override;

  void BackGorundSet();
  void CountDownAnimeStart();
  void GameStart();
  void NextRoundStart();
  void CheckAnswerCountDown();
  void Gameover();
  void ButtonActivate(bool b);
  void InstanceNumRoundButton();
  std::shared_ptr<Sprite> GetSprite(const std::string& spriteName, const std::string& spriteNum);
  void KPointSet();

  void QuestionSet();
  // The flash steps, run by the question timer every frame of a sweep.
  void MoveMentFlash(int _num);
  void Flash(int _num);
  void FlashInterval();
  void AnswerSet();
  void gage();
  void CheckAnswer();
  void correctLetterSet();
  void correctNumSet();

  // The speed rating (0 slow .. 2 fast) of a correct answer with `totalTime` left.
  int SpeedRating() const;

  // The current mode's class (GameModes.h): the answer keys, their press
  // effect and the key animation ask it what their mode does.
  class Mode;
  Mode& mode();

 private:
  class NoMode;
  class NumbersMode;
  class GeometryMode;
  class PlaceMode;
  class ShapeMode;
  class MovementFlashMode;
  class FlashMode;
  // The class of the current `gameMode`, made again only when it changes.
  static std::unique_ptr<Mode> MakeMode(GameManager& gm, std::int32_t gameMode);
  std::unique_ptr<Mode> mode_;
  std::int32_t modeFor_ = 0;

  // Pieces the modes share.
  void LoadGeoSprites();
  void CollectSlotImages();
  void CollectCellImages();
  void WriteQuestionTexts(bool fillQNumber);
  void DrawSweepQuestion();
  void EndQuestion();
  void ShowQuestion();
  void ShowKeys();
  void ShowSlots();
  void ShowGrid();
  void ClearQuestionDigits();
  void GridToDefault();
  void RevealDigits();
  void RevealPictures();
  void ClearAnswerDigits();
  void ClearAnswerPictures();
  void HideSlots();
  void NewKeyLooks();
  void WhiteCells();
  bool AnsweredAsShown() const { return AnswerText == QuestionNumber; }

  void QuestionTimer();
  void AnswerTimer();
  void ResetAnswerDisplay();
  void SEPlay(int number);
  void ShowRoundCounter();
  int DrawItem(int index);
  void TurnAndMirror(GameObject* place, bool mirrorAllowed);
  // The question phase of a flash mode is over: on to the answer phase.
  void EndSweep();
  // Turns the flash place for the item `FlashNum` that comes next.
  void TurnFlashPlace();
};

}  // namespace tv
