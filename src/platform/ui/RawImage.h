// A whole texture (or a part of it, uvRect) drawn in the object's rectangle.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace tv {

class Texture;

struct UvRect {
  float x = 0, y = 0, w = 1, h = 1;  // fractions of the texture, y down
  friend bool operator==(const UvRect&, const UvRect&) = default;
};

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t);
  const UvRect& uvRect() const { return uvRect_; }
  void SetUvRect(UvRect r);
  Material material() const { return material_; }
  void SetMaterial(Material m);

  bool raycastTarget = true;

 private:
  std::shared_ptr<Texture> texture_;
  UvRect uvRect_;
  Material material_ = Material::None;
};

}  // namespace tv
