// The shape mode's pictures, on the object tagged "GameController": the order
// in which a level uses its families, the question picture, the four answer
// pictures and the pressed one, all from the level's shape bundle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "play/LevelConfig.h"

namespace tv {

class AssetBundle;
class AssetBundleManager;
class GameManager;
class Image;
class Sprite;

class shape : public Component {
 public:
  GameManager* gm = nullptr;
  std::vector<std::int32_t> orderNum;
  Image* q_image = nullptr;                    // scene
  std::vector<Image*> a_image = std::vector<Image*>(GameMode::ShapeVariants, nullptr);  // scene; index = variant
  std::int32_t currentNum = 0;
  std::int32_t gameLevel = 0;                  // scene; shape bundle 0..3
  std::int32_t spriteNum = 0;
  AssetBundleManager* assetBundleManager = nullptr;

  void Start() override;

  void shapeSet();
  void questionImageSet();
  void answerImageSet();
  std::shared_ptr<Sprite> Load(int _pressedNum);

  std::shared_ptr<Sprite> ImageSetShape0(int order, int _num);
  std::shared_ptr<Sprite> ImageSetShape1(int order, int _num);
  std::shared_ptr<Sprite> ImageSetShape2(int order, int _num);
  std::shared_ptr<Sprite> ImageSetShape3(int order, int _num);

 private:
  // The lookup by `gameLevel`; false (and no sprite) outside 0..3.
  bool ImageFor(int order, int variant, std::shared_ptr<Sprite>& out);
  std::shared_ptr<Sprite> FromBundle(const std::shared_ptr<AssetBundle>& bundle, int order, int _num);
  AssetBundleManager* Bundles();
};

}  // namespace tv
