// Layout arithmetic and pointer hit-testing over the canvases.
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace tv {

Affine2D Affine2D::operator*(const Affine2D& o) const {
  // The right operand acts first: Translate(10, 0) * RotateScale(0, 2, 2) sends (1, 0) to (12, 0),
  // the reverse product to (22, 0).
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2D::Inverse(Affine2D* out) const {
  float det = a * d - b * c;
  // A zero scale on either axis makes det 0; `out` is then left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  float id = 1.0f / det;
  // `out` must not be this object, since a to d are still read while its fields are written. The
  // translation comes last because it uses the new out values.
  out->a = d * id;
  out->b = -b * id;
  out->c = -c * id;
  out->d = a * id;
  out->tx = -(out->a * tx + out->c * ty);
  out->ty = -(out->b * tx + out->d * ty);
  return true;
}

Affine2D Affine2D::RotateScale(float degrees, float sx, float sy) {
  float r = degrees * 3.14159265358979f / 180.0f;
  float cs = std::cos(r), sn = std::sin(r);
  // Scale acts before the turn, which is counterclockwise with y up: 90 degrees and sx = 2 send
  // (1, 0) to (0, 2).
  return {cs * sx, sn * sx, -sn * sy, cs * sy, 0, 0};
}

void Canvas::Awake() { transform().StretchToParent(); }

void Canvas::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  Engine::MarkCanvasDirty();
}

RectLayout Canvas::RootLayout() {
  return {Affine2D{}, LocalRect{-kWidth / 2, -kHeight / 2, kWidth, kHeight}};
}

RectLayout Canvas::ChildLayout(const RectTransform& t, const RectLayout& parent) {
  const LocalRect& pr = parent.rect;
  const Vector2 amin = t.anchorMin(), amax = t.anchorMax(), pivot = t.pivot();
  const float minX = pr.x + pr.width * amin.x, minY = pr.y + pr.height * amin.y;
  const float maxX = pr.x + pr.width * amax.x, maxY = pr.y + pr.height * amax.y;
  // sizeDelta is added to the anchor span. Under the root, x anchors 0 and 1 span 1080, so -80
  // gives a width of 1000; with equal anchors the span is 0 and sizeDelta is the whole width.
  const float w = maxX - minX + t.sizeDelta().x;
  const float h = maxY - minY + t.sizeDelta().y;
  // The anchored position is measured from the point of the anchor span that
  // lines up with the pivot.
  const float px = minX + (maxX - minX) * pivot.x + t.localPosition().x;
  const float py = minY + (maxY - minY) * pivot.y + t.localPosition().y;
  const Vector3& s = t.localScale();
  RectLayout out;
  out.toCanvas = parent.toCanvas * Affine2D::Translate(px, py) *
                 Affine2D::RotateScale(t.rotation(), s.x, s.y);
  // Offset so that the pivot lies at (0, 0): a width of 1000 with pivot 0.5 starts at x = -500.
  // Scale stays out of the rectangle, as toCanvas already carries it.
  out.rect = {-pivot.x * w, -pivot.y * h, w, h};
  return out;
}

RectLayout Canvas::LayoutOf(const GameObject& o) {
  const GameObject* chain[64];
  int n = 0;
  for (const GameObject* p = &o; p && n < 64; p = p->parent()) chain[n++] = p;
  RectLayout layout = RootLayout();
  // The chain runs from the object upwards, so it is read backwards: each layout needs its
  // parent's first.
  for (int i = n - 1; i >= 0; --i) layout = ChildLayout(chain[i]->transform(), layout);
  return layout;
}

std::array<Vector2, 4> Canvas::GetWorldCorners(const GameObject& o) {
  RectLayout l = LayoutOf(o);
  const LocalRect& r = l.rect;
  return {l.toCanvas.Apply({r.x, r.y}), l.toCanvas.Apply({r.x, r.y + r.height}),
          l.toCanvas.Apply({r.x + r.width, r.y + r.height}), l.toCanvas.Apply({r.x + r.width, r.y})};
}

// Gives the nearest canvas, whereas HitWalk sorts by the outermost one, so under nested canvases
// the two can differ.
Canvas* Canvas::Of(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (auto* c = p->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

namespace {
bool TakesHits(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
    if (auto* raw = dynamic_cast<const RawImage*>(c.get()); raw && raw->raycastTarget) return true;
  }
  return false;
}

struct Hit {
  const GameObject* object = nullptr;
  int order = 0;
};

// `canvas`: the outermost canvas above `o`, or nullptr off canvas. Later
// objects win among equal canvas orders, as they are drawn later.
void HitWalk(const GameObject& o, const RectLayout& parent, const Canvas* canvas, Vector2 point, Hit& hit) {
  // Returning here skips the whole subtree, so children of an inactive or destroyed object take no
  // hits either.
  if (!o.activeSelf() || o.destroyed()) return;
  RectLayout layout = Canvas::ChildLayout(o.transform(), parent);
  if (!canvas) canvas = o.GetComponent<Canvas>();
  // `!hit.object` lets a canvas of negative order score the first hit, as hit.order starts at 0.
  if (canvas && TakesHits(o) && (!hit.object || canvas->sortingOrder() >= hit.order)) {
    Affine2D inv;
    // Testing the point in the object's own units keeps the test exact for rotated rectangles.
    if (layout.toCanvas.Inverse(&inv) && layout.rect.Contains(inv.Apply(point))) hit = {&o, canvas->sortingOrder()};
  }
  // Children are tried even when the parent was missed, since they may reach outside its
  // rectangle.
  for (const auto& child : o.children()) HitWalk(*child, layout, canvas, point, hit);
}
}  // namespace

GameObject* Canvas::Raycast(Vector2 canvasPoint) {
  Hit hit;
  Engine& e = Engine::Current();
  RectLayout root = RootLayout();
  // Both walks share one hit, persistent objects first, so at equal orders a scene object wins.
  for (const auto& child : e.persistentRoot().children()) HitWalk(*child, root, nullptr, canvasPoint, hit);
  if (e.activeScene()) {
    for (const auto& child : e.activeScene()->root().children()) HitWalk(*child, root, nullptr, canvasPoint, hit);
  }
  return const_cast<GameObject*>(hit.object);
}

}  // namespace tv
