// Position, size, anchors, pivot, scale and rotation of an object, in the
// parent's units (the canvas is 1080 x 1920 reference units, origin at its
// centre, y up). Every change marks the canvas dirty so a still frame costs
// nothing.
#pragma once

#include "platform/core/Math.h"

namespace tv {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  // Position of the pivot relative to the anchor reference point (for equal
  // anchors: the anchor point in the parent rectangle).
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector2 anchoredPosition() const { return {localPosition_.x, localPosition_.y}; }
  void SetAnchoredPosition(Vector2 p) { SetLocalPosition({p.x, p.y, localPosition_.z}); }

  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // Rotation about the screen's normal, degrees, counter-clockwise.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees);

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchors(Vector2 min, Vector2 max);
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(Vector2 p);
  // Size beyond the anchors' span (equal anchors: the size itself).
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s);
  void SetSize(float w, float h) { SetSizeDelta({w, h}); }
  // Both corner offsets 0: fills the parent.
  void StretchToParent();

  // Size of the rectangle in the parent's units: the anchors' span of the
  // parent's size plus sizeDelta. A top-level object's parent is the
  // 1080 x 1920 reference canvas.
  Vector2 rectSize() const;
  static constexpr Vector2 kCanvasSize{1080, 1920};

 private:
  GameObject* owner_;
  Vector3 localPosition_{};
  Vector3 localScale_{1, 1, 1};
  float rotation_ = 0;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace tv
