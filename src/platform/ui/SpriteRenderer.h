// A world-space picture behind every canvas (the level backgrounds): the
// sprite at one canvas unit per pixel, placed by the object's pivot point and
// scaled by its transform. Lower sortingOrder is drawn first.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace tv {

class Sprite;

class SpriteRenderer : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

 private:
  std::shared_ptr<Sprite> sprite_;
  int sortingOrder_ = 0;
};

}  // namespace tv
