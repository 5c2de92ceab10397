// A fixed picture from a sheet of the "ui" content bundle, named in the scene.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {

class AssetBundleManager;
class Image;
class Sprite;

class WordImageSet : public Component {
 public:
  Image* _image = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;
  std::string FileName;
  std::string SpriteNum;

  void Start() override;
  std::shared_ptr<Sprite> ImageSet(const std::string& Name, const std::string& _num);
};

}  // namespace tv
