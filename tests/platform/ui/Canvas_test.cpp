// Layout of anchored, stretched, nested, scaled and rotated rectangles.
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tv {
namespace {

// Corner 0 is the lower left and corner 2 the upper right of an unrotated rectangle. These two fix
// it completely, so the others are not checked.
void ExpectCorners(const GameObject& o, Vector2 lowerLeft, Vector2 upperRight) {
  auto c = Canvas::GetWorldCorners(o);
  EXPECT_NEAR(c[0].x, lowerLeft.x, 1e-3) << o.name();
  EXPECT_NEAR(c[0].y, lowerLeft.y, 1e-3) << o.name();
  EXPECT_NEAR(c[2].x, upperRight.x, 1e-3) << o.name();
  EXPECT_NEAR(c[2].y, upperRight.y, 1e-3) << o.name();
}

TEST(CanvasLayout, AnchoredRectangles) {
  Engine e;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 lowerLeft, upperRight;
  };
  // World coordinates have their origin at the centre of the 1080 x 1920 canvas. For "top right"
  // the anchor is (540, 960); adding (-48, -120) puts the pivot, here the upper-right corner, at
  // (492, 840), and taking off 300 x 200 gives (192, 640). For "stretch inset" the size is added
  // to the anchor span: 1080 - 96 = 984 wide, so 492 to each side.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {-100, -50}, {100, 50}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -500}, {100, 100}, {150, -550}, {250, -450}},
      {"pivot corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {0, -100}, {200, 0}},
      {"top right", {1, 1}, {1, 1}, {1, 1}, {-48, -120}, {300, 200}, {192, 640}, {492, 840}},
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960}, {540, 960}},
      {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-96, -240}, {-492, -840}, {492, 840}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 160}, {-540, -950}, {540, -790}},
  };
  for (const Case& c : cases) {
    GameObject* o = GameObject::Create(c.name, canvas);
    o->transform().SetAnchors(c.anchorMin, c.anchorMax);
    o->transform().SetPivot(c.pivot);
    o->transform().SetAnchoredPosition(c.position);
    // The size delta is relative to the distance between the anchors: it is the full size when
    // they coincide, and zero means an exact fit when they span the parent.
    o->transform().SetSizeDelta(c.size);
    ExpectCorners(*o, c.lowerLeft, c.upperRight);
    // The layout's size agrees with RectTransform's own arithmetic.
    RectLayout l = Canvas::LayoutOf(*o);
    EXPECT_NEAR(l.rect.width, o->transform().rectSize().x, 1e-3) << c.name;
    EXPECT_NEAR(l.rect.height, o->transform().rectSize().y, 1e-3) << c.name;
  }
}

TEST(CanvasLayout, ChildOfScaledRotatedParent) {
  Engine e;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("Panel", canvas);
  panel->transform().SetSize(400, 200);
  panel->transform().SetAnchoredPosition({100, 0});
  // Doubled about its centre at (100, 0), the 400 x 200 panel covers 800 x 400, from (-300, -200)
  // to (500, 200).
  panel->transform().SetLocalScale({2, 2, 1});
  GameObject* fill = GameObject::Create("Fill", panel);
  fill->transform().StretchToParent();
  // Stretched: the parent's rectangle, scaled about the parent's pivot.
  ExpectCorners(*fill, {-300, -200}, {500, 200});

  GameObject* corner = GameObject::Create("Corner", panel);
  corner->transform().SetAnchors({1, 1}, {1, 1});
  corner->transform().SetSize(20, 20);
  // The child is centred on the panel's upper-right corner, (500, 200) in the world, and inherits
  // the scale: 20 becomes 40, so 20 to each side.
  ExpectCorners(*corner, {480, 180}, {520, 220});

  // Back to scale 1, so that the rotation is checked on its own.
  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetRotation(90);  // counter-clockwise
  // After a turn, corner 0 is no longer the lower left, so ExpectCorners does not fit. The
  // midpoint of two opposite corners is the centre whatever the angle.
  auto c = Canvas::GetWorldCorners(*corner);
  // The parent's upper-right corner (200, 100) turns to (-100, 200) about (100, 0).
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 0, 1e-3);
  EXPECT_NEAR((c[0].y + c[2].y) / 2, 200, 1e-3);
}

TEST(CanvasLayout, CanvasFillsReferenceCanvas) {
  Engine e;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  // No size was set here: adding the Canvas component alone gives the object the reference size.
  EXPECT_EQ(canvas->transform().rectSize().x, 1080);
  EXPECT_EQ(canvas->transform().rectSize().y, 1920);
  ExpectCorners(*canvas, {-540, -960}, {540, 960});
}

}  // namespace
}  // namespace tv
