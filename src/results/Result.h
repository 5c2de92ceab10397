// The result panel's scoring, on the object tagged "Result": turns the level's
// correct rounds and reaction time into a rank, stars and points, writes the
// player record once, and creates the panel's figures and follow-up buttons.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class AssetBundleManager;
class GameManager;
class GameObject;
class Image;
class SaveManager;
class Setting;
class Sprite;
class Template;
class Text;

class Result : public Component {
 public:
  Result();

  const Template* NextButton = nullptr;
  const Template* RateUsButton = nullptr;
  const Template* RetryButton = nullptr;
  const Template* PointEffect = nullptr;
  std::array<const Template*, 3> ClassBonus{};
  std::int32_t Points = 0;
  std::int32_t BonusPoints = 0;
  const Template* ResultEffectS = nullptr;
  GameObject* BlurTexure = nullptr;
  Text* gameLevel = nullptr;
  Text* correctAnswers = nullptr;
  Text* accuracyRate = nullptr;
  Text* averageReactionTime = nullptr;
  Image* rankImage = nullptr;
  Image* rankImageAdd = nullptr;
  std::string fileName;
  bool SetRetryAlone = false;
  GameManager* gm = nullptr;
  double acRate = 0;
  SaveManager* _saveManager = nullptr;
  Animator* resultAnime = nullptr;
  std::int32_t NextNum = 0;
  std::int32_t _rateUsTimes = 0;
  bool rateUsInstance = false;
  std::string rateUsPath = "prefabs/RateUsButton";
  Setting* setting = nullptr;
  Text* corrects = nullptr;
  Text* accuracy = nullptr;
  Text* reaction = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;

  // The average reaction time as scored: truncated to two decimals.
  double averageTime = 0;

  void Start() override;
  void LanguageSet();
  void ResultSet();
  std::shared_ptr<Sprite> Load(const std::string& sheet, const std::string& spriteName);

  void NextButtonInstantiate();
  void RetryButtonInstantiate();
  void RateUsButtonInstantiate();
  void EffectSInstantiate();
  void PointEffectInstantiate();
  void ClassBonusInstantiate(int classNum);

  // Stored-settings key counting results since the last rate-us prompt.
  static constexpr const char* kRateUsKey = "RateUsTimes";

 private:
  void RateUsCount();
  // Records the rank's stars (and, in a level, the player's progress).
  void RaiseProgress(int stars);
  // Makes `o` a child of the panel at `position`, drawn behind the panel's
  // content but in front of the backdrop.
  void Place(GameObject* o, float x, float y);
};

}  // namespace tv
