// Base of everything drawn on the canvas (Image, RawImage, Text): a colour
// with alpha that the animator can tween.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tv {

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(Color c);
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }

 private:
  Color color_ = Color::White();
};

}  // namespace tv
