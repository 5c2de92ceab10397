// The 3-2-1 countdown before the first question; its end starts play.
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
class Image;
class SESystem;
class Sprite;

// Each updateImage call lowers the count by one; finshAnime hands control to GameManager and
// removes the whole object.
class CountDownAnime : public Component {
 public:
  CountDownAnime();

  Animator* animator = nullptr;
  // The digit on show, which ShowNum also uses as the sprite index.
  std::int32_t num = 3;
  Image* numImage = nullptr;
  Image* numImageShadow = nullptr;
  // Indexed by the digit itself, 0 to 3, and filled in Start.
  std::array<std::shared_ptr<Sprite>, 4> numSprites;
  GameManager* gameManager = nullptr;
  SESystem* _SESystem = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;

  void Start() override;
  std::shared_ptr<Sprite> ImageSet(const std::string& Name, const std::string& _num);
  void updateImage();
  void finshAnime();
  void SE(int _seNum);

 private:
  void ShowNum();
};

}  // namespace tv
