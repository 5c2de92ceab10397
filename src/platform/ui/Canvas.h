// The 1080 x 1920 reference canvas (origin at the centre, y up) and the layout
// of every RectTransform on it: where each object's rectangle lies, and which
// object is topmost under a point.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tv {

class GameObject;
class RectTransform;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D operator*(const Affine2D& o) const;  // this after o
  bool Inverse(Affine2D* out) const;
  static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D RotateScale(float degrees, float sx, float sy);
};

// A rectangle relative to its object's pivot, in the object's own units.
struct LocalRect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

struct RectLayout {
  Affine2D toCanvas;  // object units (pivot at 0, 0) to canvas units
  LocalRect rect;
};

class Canvas : public Component {
 public:
  static constexpr float kWidth = 1080, kHeight = 1920;

  // A canvas fills the reference canvas.
  void Awake() override;

  // Top-level canvases are drawn in ascending order, hierarchy order among
  // equals, so an overlay kept across scene loads can still sit over the
  // scene; pointer hits follow the same order. Nested canvases take their
  // outermost canvas's order.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // The reference canvas itself: the parent of every top-level object.
  static RectLayout RootLayout();
  // One step down the tree: anchors within the parent's rectangle, pivot,
  // sizeDelta, local position, scale and rotation.
  static RectLayout ChildLayout(const RectTransform& t, const RectLayout& parent);
  // Walks up to the root; for a tree walk, chain ChildLayout instead.
  static RectLayout LayoutOf(const GameObject& o);
  // Corners in canvas units: lower-left, upper-left, upper-right, lower-right.
  static std::array<Vector2, 4> GetWorldCorners(const GameObject& o);

  // The canvas an object is drawn on (itself or an ancestor), or nullptr.
  static Canvas* Of(const GameObject& o);

  // The topmost object under `canvasPoint` whose graphic takes pointer hits
  // (an enabled Image or RawImage with raycastTarget, on an active object
  // under an active canvas); objects drawn later are on top.
  static GameObject* Raycast(Vector2 canvasPoint);

 private:
  int sortingOrder_ = 0;
};

}  // namespace tv
