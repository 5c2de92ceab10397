// One entry of the level list or of the challenge list: number, lock or
// unlock condition, up to three stars and a thumbnail; a press records its
// number as the title screen's selected level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AssetBundleManager;
class Button;
class GameObject;
class Image;
class SaveManager;
class Setting;
class Sprite;
class Text;
class TitleUIManger;

class stageButton : public Component {
 public:
  stageButton();

  SaveManager* saveManager = nullptr;
  TitleUIManger* titleUIManger = nullptr;
  Setting* _setting = nullptr;
  Text* Level = nullptr;
  std::vector<Image*> star;
  std::shared_ptr<Sprite> _star;
  GameObject* cover = nullptr;
  Button* button = nullptr;
  std::int32_t buttonLevel = 0;
  bool Challenge = false;
  Text* challengeText = nullptr;
  Text* conditonText = nullptr;
  Image* SamnailImage = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;

  void Start() override;

  void StageSet();
  std::shared_ptr<Sprite> GetSprite(const std::string& spriteName);
  // Redraws the entry from the record, as its start hook draws it; the
  // thumbnail stays.
  void StateReset();

 private:
  // Label, lock and stars from the record, in the current language.
  void Draw();
  void StarsSet(std::int32_t value);
  void SamnailSet(int n);
  // Cover, condition and button from the record; `japanese` picks the wording.
  void ChallengeLockSet(bool japanese);
  void LevelLockSet();
};

}  // namespace tv
