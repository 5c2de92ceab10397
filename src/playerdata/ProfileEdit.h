// The profile editor on the player info page: picture choice from the sheet
// "playerPictures" and name entry; confirmation writes both to the record,
// leaving without it discards them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AssetBundleManager;
class Image;
class InputField;
class SaveManager;
class SESystem;
class Sprite;

// Named so that the field `Sprite` can keep its name inside the class.
using SpriteList = std::vector<std::shared_ptr<Sprite>>;

class ProfileEdit : public Component {
 public:
  ProfileEdit();

  std::int32_t PictureNum = 0;
  Image* PlayerImage = nullptr;
  SpriteList Sprite;
  std::string ImagePath = "playerPictures";
  SESystem* _SESystem = nullptr;
  SaveManager* saveManager = nullptr;
  InputField* inputField = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;

  void Start() override;
  void Set();
  void PictureButtonPressed(int _num);
  void SettingUpdate();

 private:
  void ShowPicture(int index);
};

}  // namespace tv
