// The player info page: name, level, profile picture, the lifetime total and
// the last, current and best month with their labels, in the game's language.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AssetBundleManager;
class Image;
class SaveManager;
class Setting;
class Sprite;

// Named so that the field `Sprite` can keep its name inside the class.
using SpriteList = std::vector<std::shared_ptr<Sprite>>;
class Text;

class UserInfo : public Component {
 public:
  UserInfo();

  Text* LastMonthPoint = nullptr;
  Text* LastMonthDate = nullptr;
  Text* TotalPoint = nullptr;
  Text* CurrentMonthPoint = nullptr;
  Text* CurrentMonthDate = nullptr;
  Text* BestMonthPoint = nullptr;
  Text* BestMonthDate = nullptr;
  Text* Level = nullptr;
  Text* PlayerName = nullptr;
  Image* ProfileImage = nullptr;
  SpriteList Sprite;
  std::string ImagePath = "playerPictures";
  Setting* setting = nullptr;
  SaveManager* saveManager = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;

  void Start() override;
  void UserInfoUpdate();

 private:
  std::string Month(int _month, int language) const;
  void ShowPicture();
};

// A point figure as "{0:#,0} P": digits grouped in threes with ",", a blank, "P".
std::string PointFigure(std::int64_t points);

}  // namespace tv
