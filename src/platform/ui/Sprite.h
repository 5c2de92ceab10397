// A named rectangle of a shared Texture with a pivot: what an Image or a
// SpriteRenderer shows. Sprites of one sheet share one texture.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace tv {

class Texture;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, y down from the picture's top
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite {
 public:
  // A rectangle outside the texture is clipped to it; an empty one gives nullptr.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, PixelRect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, std::string name = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const PixelRect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float width() const { return static_cast<float>(rect_.w); }
  float height() const { return static_cast<float>(rect_.h); }

 private:
  Sprite() = default;
  std::string name_;
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace tv
