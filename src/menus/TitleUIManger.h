// The title screen's controller: shows the player's totals, moves between the
// menu pages through the title animator, and starts a level or a challenge.
// On the object tagged "TitleManager".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class AssetBundleManager;
class GameObject;
class Image;
class SaveManager;
class SESystem;
class Setting;
class Sprite;
class Text;

class TitleUIManger : public Component {
 public:
  TitleUIManger();

  Text* pointText = nullptr;
  Text* starCount = nullptr;
  Text* ChallengeStarCount = nullptr;
  GameObject* mainUI = nullptr;
  GameObject* gameSetting = nullptr;
  GameObject* stageSelect = nullptr;
  GameObject* challenge = nullptr;
  GameObject* userInfo = nullptr;
  GameObject* UnlockBlack = nullptr;
  Animator* UnlockBlackAnime = nullptr;
  SESystem* _SESystem = nullptr;
  SaveManager* saveManager = nullptr;
  std::int32_t selectedLevel = 0;
  Animator* _animator = nullptr;
  Setting* _setting = nullptr;
  std::int32_t gameLevel = 0;
  AssetBundleManager* assetBundleManager = nullptr;
  std::vector<std::shared_ptr<Sprite>> Sumnail;
  std::vector<Image*> _sumnail;
  // The start button's caption under "PLAY": the level it plays.
  Text* startLevelText = nullptr;

  void Awake() override;
  void Start() override;

  void UISet();

  void StartPressed();
  void StageSelect();
  void Stagetomain();
  void StageToLevel();
  void LevelToStage();
  void StagePressed();
  void ChallengePressed();
  void MainToChallenge();
  void ChallengeToMain();
  void MainToUser();
  void UserToMain();
  void UserToEdit();
  void EditToUser();
  void SelectSetting();
  void SettingToMain();

  void PlayStart();
  void StageToPlay();
  void ChallengeToPlay();
  void StageSet(int level);
  void SE(int num);
  void BonusClaim();

  void Rate();
  void Twitter();
  void OpenStoreMardle();

  void challengeUnlock();
  void BackChallengeSelect();
  void UnlockStage();
  void OpenChallengeStage(int num);

 private:
  // Switches the title animator on and raises one transition's flag.
  void Begin(const char* parameter);
  void SetFlag(const char* parameter, bool value);
};

// Stars won (entries 1 to the end; entry 0 is no level) and stars possible,
// as "won/possible".
std::string StarFigure(const std::vector<std::int32_t>& stars);

}  // namespace tv
