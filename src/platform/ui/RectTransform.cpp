/*
 * Holds the placement values of an object and marks the canvas dirty when they are set. No
 * computed size is stored: rectSize works it out on request from the anchors, the size delta and
 * the chain of parents.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tv {
namespace {
void Dirty() { Engine::MarkCanvasDirty(); }
}  // namespace

void RectTransform::SetLocalPosition(Vector3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  Dirty();
}

void RectTransform::SetLocalScale(Vector3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  Dirty();
}

void RectTransform::SetRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  Dirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Dirty();
}

void RectTransform::SetPivot(Vector2 p) {
  pivot_ = p;
  Dirty();
}

void RectTransform::SetSizeDelta(Vector2 s) {
  if (s == sizeDelta_) return;
  sizeDelta_ = s;
  Dirty();
}

void RectTransform::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  localPosition_ = {0, 0, localPosition_.z};
  Dirty();
}

// Recurses up to the topmost object, so a resized ancestor shows in the next call with no cache to
// clear. With a parent 1080 wide, anchors 0 to 1 and a delta of -40 give 1040.
Vector2 RectTransform::rectSize() const {
  GameObject* parent = owner_ ? owner_->parent() : nullptr;
  Vector2 parentSize = parent ? parent->transform().rectSize() : kCanvasSize;
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

}  // namespace tv
