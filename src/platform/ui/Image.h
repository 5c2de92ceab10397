// A sprite drawn in its object's rectangle, tinted by the Graphic colour, with
// an optional horizontal or radial fill and a material effect.
#pragma once

#include <memory>

#include "platform/ui/Graphic.h"

namespace tv {

class Sprite;

// The named effects that scenes use; None is plain alpha blending.
enum class Material { None, AdditiveGlow, Blur };

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Radial360 };
  // Horizontal: Left, Right. Radial360: Bottom, Right, Top, Left.
  enum Origin { Left = 0, Right = 1 };
  enum Origin360 { Bottom = 0, RightSide = 1, Top = 2, LeftSide = 3 };

  // No sprite: a plain rectangle in the colour.
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);

  // Fits the sprite inside the rectangle keeping its proportions.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

  Material material() const { return material_; }
  void SetMaterial(Material m);

  // Takes pointer hits (and so blocks buttons below it).
  bool raycastTarget = true;
  // A card, key, cell or slot: with strong contrast on, it is drawn over a
  // dark edge of its own shape, so that it stands out from whatever it lies on.
  bool edged = false;
  // A picture of a word: with strong contrast it gets a dark rim that follows
  // its letters (a grown copy would miss the letters near its middle).
  bool rimmed = false;
  static void SetStrongContrast(bool on);
  static bool strongContrast();
  // The edge's width in canvas units.
  static constexpr float kEdge = 6;

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::None;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  Material material_ = Material::None;
};

}  // namespace tv
