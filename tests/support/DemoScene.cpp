// The demo scene builder and its two tiny motion components (a press pulse
// and a pop-in), standing in for the animator in this fixture.
#include "support/DemoScene.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#if __has_include("platform/ui/Text.h")
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
// Guards AddText and each call to it, so the scene still builds, without its labels, where the
// Text header is absent.
#define TV_DEMO_TEXT 1
#endif

namespace tv {
namespace {

// Takes 0xRRGGBB and scales each byte to 0..1: 0xFF9F43 gives 255/255 = 1, 159/255 = 0.62 and
// 67/255 = 0.26. Alpha comes separately, and bits above the low 24 are ignored.
Color Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// Coverage of a pixel by a shape given as a signed distance (negative inside).
template <class Distance>
std::shared_ptr<Sprite> Draw(int size, const char* name, Distance dist) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at the pixel's centre with the origin in the middle of the picture: for size 128,
      // x runs from -63.5 to 63.5. The third argument is half the size, 64 here.
      float d = dist(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f, size / 2.0f);
      // Distances are in pixels, so the edge fades over one pixel: -0.5 or less is opaque, 0 gives
      // half coverage, 0.5 or more is clear.
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Rows are stepped by pitch, which counts bytes and may be larger than size * 4.
      Uint8* p = px + y * s->pitch + x * 4;
      // Clear pixels are white too, so smooth scaling doesn't bleed a dark fringe into the edge.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(std::lround(a * 255));
    }
  }
  return Sprite::Create(Texture::FromSurface(s, name), name);
}

// The button's press pulse: a tap sets "Pressed", the pulse clip plays and
// its end event clears the flag again.
class PulseOnPress : public Component {
 public:
  // The name must match the end event that ButtonController puts on the pulse clip.
  PulseOnPress() { RegisterHandler("PulseEnd", &PulseOnPress::PulseEnd); }
  // Needs an Animator on the same object. Clearing the flag opens the way back to "idle"; if it
  // stayed set, a later tap would change nothing and no new pulse would start.
  void PulseEnd() { gameObject()->GetComponent<Animator>()->SetBool("Pressed", false); }
};

std::shared_ptr<const AnimatorController> PanelController() {
  auto c = std::make_shared<AnimatorController>("panel");
  c->AddState("appear", std::make_shared<AnimationClip>(motions::Appear()));
  return c;
}

// Goes round between two states on one flag: a tap sets "Pressed" and leads to "pulse", and the
// clip's end event clears it and leads back to "idle".
std::shared_ptr<const AnimatorController> ButtonController() {
  auto pulse = std::make_shared<AnimationClip>(motions::PressPulse());
  pulse->AddEndEvent("PulseEnd");
  auto c = std::make_shared<AnimatorController>("button");
  c->AddBool("Pressed");
  c->AddState("idle", std::make_shared<AnimationClip>("idle", 0.1f));
  c->AddState("pulse", pulse);
  c->AddTransition("idle", "pulse").When("Pressed");
  c->AddTransition("pulse", "idle").When("Pressed", false);
  return c;
}

// Makes a child of `parent` and returns it for further set-up. The sprite may be null, as for the
// background, which then relies on the colour alone.
GameObject* AddImage(GameObject* parent, const char* name, std::shared_ptr<Sprite> sprite, Color c,
                     Vector2 pos, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetSize(size.x, size.y);
  o->transform().SetAnchoredPosition(pos);
  Image* img = o->AddComponent<Image>();
  img->SetSprite(std::move(sprite));
  img->SetColor(c);
  return o;
}

#ifdef TV_DEMO_TEXT
void AddText(GameObject* parent, const char* name, const char* utf8, std::shared_ptr<Font> font, float size,
             Color c, Vector2 pos, Vector2 box) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetSize(box.x, box.y);
  o->transform().SetAnchoredPosition(pos);
  Text* t = o->AddComponent<Text>();
  t->SetFont(std::move(font));
  t->SetFontSize(size);
  t->SetColor(c);
  t->SetText(utf8);
}
#endif

}  // namespace

std::shared_ptr<Sprite> DemoDisc(int size, float fraction) {
  return Draw(size, "disc", [fraction](float x, float y, float r) {
    // One pixel is kept free for the soft edge: at size 128, fraction 1 gives a radius of 63 and
    // fraction 0.6 gives 64 * 0.6 - 1 = 37.4.
    return std::sqrt(x * x + y * y) - (r * fraction - 1);
  });
}

std::shared_ptr<Sprite> DemoRoundedSquare(int size) {
  return Draw(size, "rounded", [](float x, float y, float r) {
    float radius = r * 0.36f;
    // Measures from an inner box shrunk by the corner radius. At size 128 the radius is 23.04 and
    // the box reaches 64 - 1 - 23.04 = 39.96 from the centre.
    float qx = std::fabs(x) - (r - 1 - radius), qy = std::fabs(y) - (r - 1 - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root covers points beyond the inner box and the min term those within it. At (63, 0) the
    // result is 23.04 - 23.04 = 0, on the edge; at the centre it is -39.96 - 23.04 = -63.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  });
}

DemoScene BuildDemoScene() {
  DemoScene demo;
  // Shared, because the click handler keeps its own reference and goes on counting after this
  // function returns.
  demo.clicks = std::make_shared<int>(0);
  auto disc = DemoDisc();
  auto rounded = DemoRoundedSquare();
  // Room around the blobs so that their blur fades out inside the picture.
  auto blob = DemoDisc(128, 0.6f);

  demo.canvas = GameObject::Create("Canvas");
  demo.canvas->AddComponent<Canvas>();

  // The zero size is only a start value; stretching to the parent sets the real extent.
  GameObject* bg = AddImage(demo.canvas, "Background", nullptr, Hex(0xDDF3FF), {0, 0}, {0, 0});
  bg->transform().StretchToParent();
  bg->GetComponent<Image>()->raycastTarget = false;
  // Large soft shapes behind everything, low contrast.
  AddImage(bg, "Blob1", blob, Hex(0x48DBFB, 0.35f), {-380, 620}, {1100, 1100})->GetComponent<Image>()->SetMaterial(Material::Blur);
  AddImage(bg, "Blob2", blob, Hex(0xA29BFE, 0.3f), {420, -640}, {1000, 1000})->GetComponent<Image>()->SetMaterial(Material::Blur);

  // A row of candy-coloured cells.
  const unsigned candy[5] = {0xFF6F61, 0xFF9F43, 0xFECA57, 0xA3CB38, 0x1DD1A1};
  for (int i = 0; i < 5; ++i) {
    // Centres run from -400 to 400 in steps of 200, so cells 170 wide leave gaps of 30.
    AddImage(demo.canvas, "Cell", rounded, Hex(candy[i]), {-400.0f + i * 200, 720}, {170, 170});
  }

  // The answer gauge: a radial fill over a dim track, with a glow.
  AddImage(demo.canvas, "GaugeTrack", disc, Hex(0x522100, 0.2f), {-260, 300}, {360, 360});
  // Smaller than the 360 track with the same centre, so a rim 10 wide stays visible round it.
  GameObject* gauge = AddImage(demo.canvas, "Gauge", disc, Hex(0x6AEA2B), {-260, 300}, {340, 340});
  demo.gauge = gauge->GetComponent<Image>();
  demo.gauge->SetFillMethod(Image::FillMethod::Radial360);
  demo.gauge->SetFillOrigin(Image::Top);
  // 0.65 of a full turn is 234 degrees, counted from the top.
  demo.gauge->SetFillAmount(0.65f);
  AddImage(demo.canvas, "Glow", disc, Hex(0xFECA57, 0.3f), {260, 300}, {300, 300})->GetComponent<Image>()->SetMaterial(Material::AdditiveGlow);
  GameObject* bar = AddImage(demo.canvas, "Bar", rounded, Hex(0x5F7CFF), {260, 300}, {240, 80});
  bar->GetComponent<Image>()->SetFillMethod(Image::FillMethod::Horizontal);
  bar->GetComponent<Image>()->SetFillAmount(0.5f);
  bar->transform().SetRotation(20);

  // The panel that pops in, with text.
  demo.panel = AddImage(demo.canvas, "Panel", rounded, Hex(0xFFF6E5), {0, -180}, {900, 420});
  demo.panel->AddComponent<Animator>()->SetController(PanelController());
#ifdef TV_DEMO_TEXT
  AddText(demo.panel, "English", "Remember the digits!", Font::Default(), 64, Hex(0x522100), {0, 80}, {840, 100});
  AddText(demo.panel, "Japanese", "数字をおぼえてね", Font::Load("Fonts/hgp"), 64, Hex(0x522100), {0, -60}, {840, 100});
#endif

  // The button with its pulse.
  GameObject* button = AddImage(demo.canvas, "StartButton", rounded, Hex(0xFF6F61), {0, -620}, {520, 200});
  demo.button = button->AddComponent<Button>();
  // May come before the Animator, since PulseEnd looks that up only when it runs.
  button->AddComponent<PulseOnPress>();
  Animator* pulse = button->AddComponent<Animator>();
  pulse->SetController(ButtonController());
  auto clicks = demo.clicks;
  // Captures the counter and the Animator, not `demo`, which is a local returned by value. A tap
  // during a pulse still counts, though the flag is already set.
  demo.button->onClick.push_back([clicks, pulse] {
    ++*clicks;
    pulse->SetBool("Pressed", true);
  });
  GameObject* icon = AddImage(button, "Icon", disc, Color::White(), {-170, 0}, {110, 110});
  // Measured from the button's middle, the icon spans -225 to -115, inside the left edge at -260.
  icon->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
#ifdef TV_DEMO_TEXT
  AddText(button, "Label", "Start", Font::Default(), 64, Color::White(), {40, 0}, {320, 120});
#endif
  return demo;
}

}  // namespace tv
