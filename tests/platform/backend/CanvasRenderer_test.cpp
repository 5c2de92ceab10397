// What the renderer puts on screen, read back from an offscreen surface at
// a tenth of the canvas size (108 x 192 pixels).
#include "platform/backend/CanvasRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PreparedAhead.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "support/PixelTools.h"

namespace tv {
namespace {
using testing::PixelAt;

// The bytes of a solid green PNG written into a fresh folder; empty if it
// could not be written.
std::vector<std::uint8_t> GreenPng(const char* dir, int w = 8, int h = 4) {
  auto file = testing::FreshDir(dir) / "green.png";
  if (!testing::WriteSolidPng(file, w, h, {40, 200, 90, 255})) return {};
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets held decodes go even when an assertion ends the test.
struct ReleaseDecoding {
  ~ReleaseDecoding() { Texture::HoldDecoding(false); }
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(108, 192); }
  void TearDown() override { Close(); }
  // The last frame drew the green picture as its one copy, at 1:1.
  void ExpectOneGreenCopyStretchingNothing() {
    const DrawList& list = canvasRenderer->lastDrawList();
    ASSERT_EQ(list.ops.size(), 1u);
    EXPECT_EQ(list.ops[0].src.w, list.ops[0].dst.w);
    EXPECT_EQ(list.ops[0].src.h, list.ops[0].dst.h);
    EXPECT_EQ(PixelAt(surface, 54, 96).r, 40);
  }
  void Open(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    canvasRenderer = std::make_unique<CanvasRenderer>(renderer, surface->format->format);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void Close() {
    canvasRenderer.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Image* Rect(Color c, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create("Rect", parent ? parent : canvas);
    o->transform().SetSize(size.x, size.y);
    o->transform().SetAnchoredPosition(pos);
    Image* img = o->AddComponent<Image>();
    img->SetColor(c);
    return img;
  }
  // The pixel at canvas point (x, y).
  SDL_Color At(float x, float y) {
    canvasRenderer->Draw();
    CanvasFit fit = CanvasFit::For(surface->w, surface->h);
    Vector2 p = fit.CanvasToPixel({x, y});
    return PixelAt(surface, static_cast<int>(p.x), static_cast<int>(p.y));
  }
  bool Lit(float x, float y) { return At(x, y).r > 128; }

  Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<CanvasRenderer> canvasRenderer;
  GameObject* canvas = nullptr;
};

TEST_F(RenderTest, LaterSiblingsDrawOnTopAndHiddenOnesNot) {
  Rect({1, 0, 0, 1}, {0, 0}, {400, 400});
  Image* blue = Rect({0, 0, 1, 1}, {100, 0}, {400, 400});
  EXPECT_EQ(At(50, 0).b, 255);
  blue->gameObject()->SetActive(false);
  EXPECT_EQ(At(50, 0).r, 255);
  blue->gameObject()->SetActive(true);
  blue->SetEnabled(false);
  EXPECT_EQ(At(50, 0).r, 255);
  // Objects outside any canvas are not part of the picture.
  GameObject* loose = GameObject::Create("Loose");
  loose->transform().SetSize(2000, 2000);
  loose->AddComponent<Image>();
  EXPECT_EQ(At(50, 0).r, 255);
}

TEST_F(RenderTest, CanvasSortingOrderPutsAKeptCanvasOverTheScene) {
  Image* scene = Rect({0, 0, 1, 1}, {0, 0}, {400, 400});
  GameObject* kept = GameObject::Create("Overlay");
  Canvas* overlay = kept->AddComponent<Canvas>();
  GameObject::DontDestroyOnLoad(kept);
  Image* top = Rect({1, 0, 0, 1}, {0, 0}, {400, 400}, kept);
  // Equal orders: hierarchy order, so the kept canvas lies under the scene.
  EXPECT_EQ(At(0, 0).b, 255);
  EXPECT_EQ(Canvas::Raycast({0, 0}), scene->gameObject());
  overlay->SetSortingOrder(1);
  EXPECT_EQ(At(0, 0).r, 255);
  EXPECT_EQ(Canvas::Raycast({0, 0}), top->gameObject());
  // A lower order goes under the scene again, for pointer hits as well.
  overlay->SetSortingOrder(-1);
  EXPECT_EQ(At(0, 0).b, 255);
  EXPECT_EQ(Canvas::Raycast({0, 0}), scene->gameObject());
}

TEST_F(RenderTest, RadialFillSweepsFromItsOrigin) {
  Image* img = Rect({1, 1, 1, 1}, {0, 0}, {1000, 1000});
  img->SetFillMethod(Image::FillMethod::Radial360);
  img->SetFillOrigin(Image::Top);
  struct Case {
    float amount;
    bool clockwise;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  const Case cases[] = {
      {0.25f, true, true, false, false, false},
      {0.6f, true, true, true, false, false},  // the bottom-left quadrant only begins
      {0.25f, false, false, false, false, true},
      {1.0f, true, true, true, true, true},
      {0.0f, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    img->SetFillAmount(c.amount);
    img->SetFillClockwise(c.clockwise);
    EXPECT_EQ(Lit(200, 250), c.topRight) << c.amount << " " << c.clockwise;
    EXPECT_EQ(Lit(200, -250), c.bottomRight) << c.amount << " " << c.clockwise;
    EXPECT_EQ(Lit(-250, -200), c.bottomLeft) << c.amount << " " << c.clockwise;
    EXPECT_EQ(Lit(-200, 250), c.topLeft) << c.amount << " " << c.clockwise;
  }
  // 0.6 from the top, clockwise, sweeps 216 degrees: past the bottom, to
  // about 234 degrees (counter-clockwise from the right).
  img->SetFillAmount(0.6f);
  img->SetFillClockwise(true);
  EXPECT_TRUE(Lit(-100, -400));   // 256 degrees
  EXPECT_FALSE(Lit(-400, -200));  // 207 degrees
}

TEST_F(RenderTest, HorizontalFillKeepsItsOriginSide) {
  Image* img = Rect({1, 1, 1, 1}, {0, 0}, {800, 200});
  img->SetFillMethod(Image::FillMethod::Horizontal);
  img->SetFillAmount(0.5f);
  EXPECT_TRUE(Lit(-300, 0));
  EXPECT_FALSE(Lit(300, 0));
  img->SetFillOrigin(Image::Right);
  EXPECT_FALSE(Lit(-300, 0));
  EXPECT_TRUE(Lit(300, 0));
}

TEST_F(RenderTest, SpriteRectSelectsPartOfItsSheet) {
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(sheet->pixels);
  px[0] = SDL_MapRGBA(sheet->format, 255, 0, 0, 255);
  px[1] = SDL_MapRGBA(sheet->format, 0, 0, 255, 255);
  auto tex = Texture::FromSurface(sheet, "sheet");
  Image* img = Rect(Color::White(), {0, 0}, {600, 600});
  img->SetSprite(Sprite::Create(tex, {1, 0, 1, 1}, {0.5f, 0.5f}, "right"));
  SDL_Color c = At(0, 0);
  EXPECT_EQ(c.b, 255);
  EXPECT_EQ(c.r, 0);
  // Tinted by the colour.
  img->SetColor({1, 1, 1, 0.5f});
  EXPECT_NEAR(At(0, 0).b, 128, 2);
}

TEST_F(RenderTest, AdditiveGlowAddsLight) {
  Rect({1, 0, 0, 1}, {0, 0}, {600, 600});
  Image* glow = Rect({0, 1, 0, 1}, {0, 0}, {600, 600});
  glow->SetMaterial(Material::AdditiveGlow);
  SDL_Color c = At(0, 0);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 255);
}

TEST_F(RenderTest, WideOutputIsLetterboxed) {
  Close();
  Open(400, 192);  // the canvas fits 108 pixels wide in the middle
  Image* bg = Rect(Color::White(), {0, 0}, {0, 0});
  bg->transform().StretchToParent();
  // Even an oversized picture stays inside the canvas area.
  Rect(Color::White(), {0, 0}, {5000, 500});
  canvasRenderer->Draw();
  EXPECT_EQ(PixelAt(surface, 20, 96).r, 0);
  EXPECT_EQ(PixelAt(surface, 380, 96).r, 0);
  EXPECT_EQ(PixelAt(surface, 200, 96).r, 255);
  EXPECT_EQ(PixelAt(surface, 147, 5).r, 255);
}

// A full-canvas background at one unit per pixel, on the window size the game
// opens with: SDL's software triangle filler smeared one half of it.
TEST_F(RenderTest, AWholeScreenBackgroundIsDrawnWhole) {
  Close();
  Open(540, 960);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 40, 200, 90, 255));
  auto sprite = Sprite::Create(Texture::FromSurface(picture, "bg"));
  GameObject* bg = GameObject::Create("Background");
  bg->AddComponent<SpriteRenderer>()->SetSprite(sprite);
  for (Vector2 p : {Vector2{-500, -900}, Vector2{500, 900}, Vector2{500, -900}, Vector2{-500, 900}, Vector2{0, 0}}) {
    SDL_Color c = At(p.x, p.y);
    EXPECT_EQ(c.r, 40) << p.x << ", " << p.y;
    EXPECT_EQ(c.g, 200) << p.x << ", " << p.y;
    EXPECT_EQ(c.b, 90) << p.x << ", " << p.y;
  }
}

// A picture shown at a steady size is scaled once and copied 1:1 after, with
// the same pixels as the stretched copy of its first frame; one whose size
// changes every frame (a scale animation) keeps no copy.
TEST_F(RenderTest, APictureAtASteadySizeIsScaledOnceWithTheSamePixels) {
  // Smooth scaling, as both backends set it (nearest sampling steps differ
  // between SDL's stretch and its scaling blitter).
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(picture->pixels);
  for (int i = 0; i < 64 * 64; ++i) {
    px[i] = SDL_MapRGBA(picture->format, static_cast<Uint8>(i * 7), static_cast<Uint8>(i / 64 * 4), 90,
                        static_cast<Uint8>(128 + i % 128));
  }
  Image* img = Rect(Color::White(), {0, 0}, {500, 300});
  img->SetSprite(Sprite::Create(Texture::FromSurface(picture, "gradient")));
  auto frame = [&] {
    canvasRenderer->Draw();
    return std::vector<Uint32>(static_cast<Uint32*>(surface->pixels),
                               static_cast<Uint32*>(surface->pixels) + surface->w * surface->h);
  };
  std::vector<Uint32> stretched = frame();
  EXPECT_EQ(canvasRenderer->scaledCount(), 0);
  std::vector<Uint32> copied = frame();
  EXPECT_EQ(canvasRenderer->scaledCount(), 1);
  EXPECT_TRUE(stretched == copied);
  frame();
  EXPECT_EQ(canvasRenderer->scaledCount(), 1);

  for (int i = 0; i < 5; ++i) {
    img->transform().SetLocalScale({0.6f + 0.1f * i, 0.6f + 0.1f * i, 1});
    frame();
    EXPECT_EQ(canvasRenderer->scaledCount(), 0) << i;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

// On an output smaller than the canvas a picture is held at the size it is
// shown and copied 1:1, looking as the stretched whole picture did; one shown
// larger than one unit per pixel is held with the detail that needs.
TEST_F(RenderTest, APictureIsHeldAtItsShownSizeAndLooksAsStretched) {
  Close();
  Open(540, 960);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(picture->pixels);
  for (int y = 0; y < 1920; ++y) {
    for (int x = 0; x < 1080; ++x) {
      px[y * 1080 + x] = SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 255 / 1079),
                                     static_cast<Uint8>(y * 255 / 1919), static_cast<Uint8>((x / 40 + y / 40) % 2 * 200), 255);
    }
  }
  // The old way: the whole picture stretched onto the output.
  SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_RenderCopy(renderer, whole, nullptr, nullptr);
  SDL_RenderFlush(renderer);
  std::vector<Uint32> stretched(static_cast<Uint32*>(surface->pixels),
                                static_cast<Uint32*>(surface->pixels) + surface->w * surface->h);
  SDL_DestroyTexture(whole);

  GameObject* bg = GameObject::Create("Background");
  bg->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(Texture::FromSurface(picture, "bg")));
  for (int frame = 0; frame < 2; ++frame) {
    canvasRenderer->Draw();
    const DrawList& list = canvasRenderer->lastDrawList();
    ASSERT_EQ(list.ops.size(), 1u);
    EXPECT_EQ(list.ops[0].src.w, 540);
    EXPECT_EQ(list.ops[0].src.h, 960);
    EXPECT_EQ(list.ops[0].dst.w, 540);
    EXPECT_EQ(canvasRenderer->scaledCount(), 0) << frame;
  }
  int worst = 0;
  const auto* now = static_cast<const Uint32*>(surface->pixels);
  for (size_t i = 0; i < stretched.size(); ++i) {
    for (int c = 0; c < 24; c += 8) {
      worst = std::max(worst, std::abs(static_cast<int>((now[i] >> c) & 0xFF) - static_cast<int>((stretched[i] >> c) & 0xFF)));
    }
  }
  EXPECT_LE(worst, 3);

  // A 200-pixel picture in 400 units: at half a pixel per unit, all 200 are shown.
  bg->SetActive(false);
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 250, 40, 40, 255));
  Rect(Color::White(), {0, 0}, {400, 400})->SetSprite(Sprite::Create(Texture::FromSurface(small, "icon")));
  canvasRenderer->Draw();
  const DrawList& list = canvasRenderer->lastDrawList();
  ASSERT_EQ(list.ops.size(), 1u);
  EXPECT_EQ(list.ops[0].src.w, 200);
  EXPECT_EQ(list.ops[0].dst.w, 200);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

// One picture shown small and then, later in the same frame, large: the
// large one makes a more detailed copy, and the small one, already listed
// with the old copy, is still drawn.
TEST_F(RenderTest, APictureShownSmallThenLargeInOneFrameDrawsBoth) {
  Close();
  Open(540, 960);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 40, 40, 255));
  auto sprite = Sprite::Create(Texture::FromSurface(s, "button"));
  Rect(Color::White(), {-300, 600}, {100, 100})->SetSprite(sprite);
  Rect(Color::White(), {0, -300}, {400, 400})->SetSprite(sprite);
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(At(-300, 600).r, 250) << frame;
    EXPECT_EQ(At(0, -300).r, 250) << frame;
  }
}

// A scaled copy belongs to its picture, not to an address: a new picture of
// the same size in the same place shows its own pixels.
TEST_F(RenderTest, ANewPictureOfTheSameSizeIsNotShownWithTheOldCopy) {
  Image* img = Rect(Color::White(), {0, 0}, {540, 960});
  auto solid = [](Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    return Sprite::Create(Texture::FromSurface(s, "solid"));
  };
  img->SetSprite(solid(255, 0, 0));
  At(0, 0);
  EXPECT_EQ(At(0, 0).r, 255);
  ASSERT_EQ(canvasRenderer->scaledCount(), 1);
  img->SetSprite(solid(0, 0, 255));
  SDL_Color c = At(0, 0);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.b, 255);
  EXPECT_EQ(At(0, 0).b, 255);
}

// An opaque picture over the whole canvas is copied without blending and
// hides what lies under it, the clear included; a translucent one does not,
// and letterbox bars stay black either way.
TEST_F(RenderTest, AnOpaqueFullCanvasPictureReplacesTheClear) {
  auto picture = [](Uint8 alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 200, 90, alpha));
    return Sprite::Create(Texture::FromSurface(s, "bg"));
  };
  struct Case {
    const char* name;
    Uint8 alpha;
    bool clears;
  };
  for (const Case& c : {Case{"opaque", 255, false}, Case{"translucent", 128, true}}) {
    SCOPED_TRACE(c.name);
    canvas->SetActive(false);  // the last case's
    Close();
    Open(300, 192);  // the canvas is 108 pixels wide in the middle
    Rect({1, 0, 0, 1}, {0, 0}, {200, 200});  // under the background
    Image* bg = Rect(Color::White(), {0, 0}, {0, 0});
    bg->transform().StretchToParent();
    bg->SetSprite(picture(c.alpha));
    Rect({0, 0, 1, 1}, {0, 600}, {200, 200});  // over it
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    canvasRenderer->Draw();
    const DrawList& list = canvasRenderer->lastDrawList();
    EXPECT_EQ(list.clear, c.clears);
    EXPECT_EQ(list.first, c.clears ? 0 : 1);
    SDL_Color mid = PixelAt(surface, 150, 96);
    if (c.clears) {
      EXPECT_GT(mid.r, 100);  // the red square shows through
    } else {
      EXPECT_EQ(mid.r, 40);
      EXPECT_EQ(mid.g, 200);
    }
    EXPECT_EQ(PixelAt(surface, 150, 32).b, 255);
    for (int x : {5, 290}) {
      SDL_Color bar = PixelAt(surface, x, 96);
      EXPECT_EQ(bar.r + bar.g + bar.b, 0) << x;
    }
  }
}

// A frame showing a picture a worker has not decoded yet is given up, leaving
// the last picture up, rather than stalling; a frame that must be drawn (a
// screenshot) waits for it, and so does the next once it is in.
TEST_F(RenderTest, AFrameWithAPictureStillDecodingIsGivenUpUnlessItMustBeDrawn) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-decoding");
  ASSERT_FALSE(bytes.empty());
  ReleaseDecoding release;
  using Make = std::shared_ptr<Texture> (*)(const std::vector<std::uint8_t>&, int, int, std::string);
  for (Make make : {Make(&Texture::DecodeInBackground), Make(&Texture::DecodeWhenShown)}) {
    // One picture is in already: it is uploaded while the frame waits.
    auto decoded = Texture::DecodeInBackground(bytes, 8, 4, "in");
    ASSERT_NE(decoded->surface(), nullptr);
    Rect(Color::White(), {0, 0}, {100, 100})->SetSprite(Sprite::Create(decoded));
    Texture::HoldDecoding(true);
    auto sprite = Sprite::Create(make(bytes, 8, 4, "green"));
    Image* img = Rect(Color::White(), {0, 0}, {1080, 1920});
    img->SetSprite(sprite);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_FALSE(canvasRenderer->Draw(false)) << frame;
      EXPECT_EQ(PixelAt(surface, 54, 96).g, 255) << frame;  // untouched
    }
    EXPECT_FALSE(decoded->holdsPixels());  // the renderer has it
    Texture::HoldDecoding(false);
    EXPECT_TRUE(canvasRenderer->Draw(true));
    EXPECT_EQ(PixelAt(surface, 54, 96).r, 40);
    EXPECT_TRUE(canvasRenderer->Draw(false));
    for (const auto& child : canvas->children()) child->SetActive(false);
  }
}

// A frame waiting for its picture has it decoded ahead of pictures asked
// for earlier but not shown, which start only once that frame is drawn; one
// of them waited for meanwhile is decoded at once.
TEST_F(RenderTest, PicturesForLaterWaitWhileFramesWaitForTheirOwn) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-later");
  ASSERT_FALSE(bytes.empty());
  ReleaseDecoding release;
  Texture::HoldDecoding(true);
  auto later = Texture::DecodeInBackground(bytes, 8, 4, "later");
  auto waitedFor = Texture::DecodeInBackground(bytes, 8, 4, "waited for");
  auto shown = Texture::DecodeInBackground(bytes, 8, 4, "shown");
  Rect(Color::White(), {0, 0}, {1080, 1920})->SetSprite(Sprite::Create(shown));
  EXPECT_FALSE(canvasRenderer->Draw(false));
  Texture::HoldDecoding(false);
  EXPECT_TRUE(shown->opaque());  // waits for its decode
  EXPECT_FALSE(later->ready());
  EXPECT_TRUE(waitedFor->opaque());  // not stuck behind the frame
  EXPECT_FALSE(later->ready());
  int given = 0;
  while (!canvasRenderer->Draw(false) && given < 10) ++given;
  EXPECT_LT(given, 10);
  EXPECT_EQ(PixelAt(surface, 54, 96).r, 40);
  EXPECT_TRUE(later->opaque());
}

// Once the pictures are in, the frames given up for them go on until their
// uploads are done, a share of them each, so the first whole frame does not
// do them all at once. (A budget of nothing leaves one upload a frame.)
TEST_F(RenderTest, UploadsOfPicturesJustInAreSpreadOverFramesGivenUp) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-spread");
  ASSERT_FALSE(bytes.empty());
  struct Release {
    CanvasRenderer* renderer;
    ~Release() {
      Texture::HoldDecoding(false);
      renderer->SetPrepareBudget(std::chrono::milliseconds(8));
    }
  } release{canvasRenderer.get()};
  canvasRenderer->SetPrepareBudget(std::chrono::steady_clock::duration::zero());
  Texture::HoldDecoding(true);
  std::vector<std::shared_ptr<Texture>> pictures;
  for (int i = 0; i < 3; ++i) {
    pictures.push_back(Texture::DecodeInBackground(bytes, 8, 4, "green" + std::to_string(i)));
    Rect(Color::White(), {0, 0}, {1080.0f - 200.0f * static_cast<float>(i), 1920})
        ->SetSprite(Sprite::Create(pictures.back()));
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
  EXPECT_FALSE(canvasRenderer->Draw(false));
  Texture::HoldDecoding(false);
  for (auto& p : pictures) ASSERT_NE(p->surface(), nullptr);  // every one is in

  int given = 0;
  while (!canvasRenderer->Draw(false) && given < 10) {
    ++given;
    EXPECT_EQ(PixelAt(surface, 54, 96).g, 255) << given;  // untouched
  }
  // At least one frame more than the decode needed, and no more than there
  // are uploads.
  EXPECT_GE(given, 1);
  EXPECT_LE(given, 3);
  EXPECT_EQ(PixelAt(surface, 54, 96).r, 40);
  for (auto& p : pictures) EXPECT_FALSE(p->holdsPixels());
  // Nothing to wait for: frames are drawn straight away again.
  EXPECT_TRUE(canvasRenderer->Draw(false));
}

// The frames given up for a picture also make its scaled copy, which a
// drawing makes only once it has seen the picture at that size twice: the
// first frame drawn stretches nothing.
TEST_F(RenderTest, TheFirstFrameDrawnAfterWaitingForItsPicturesStretchesNothing) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-rehearse");
  ASSERT_FALSE(bytes.empty());
  ReleaseDecoding release;
  Texture::HoldDecoding(true);
  // Out of the picture's proportions: held whole, shown through a copy.
  auto picture = Texture::DecodeInBackground(bytes, 8, 4, "g");
  Rect(Color::White(), {0, 0}, {300, 500})->SetSprite(Sprite::Create(picture));
  EXPECT_FALSE(canvasRenderer->Draw(false));
  Texture::HoldDecoding(false);
  ASSERT_NE(picture->surface(), nullptr);  // in
  int given = 0;
  while (!canvasRenderer->Draw(false) && given < 10) ++given;
  EXPECT_GE(given, 1);
  ExpectOneGreenCopyStretchingNothing();
}

// The same when the scene's first frame shows none of it: its page is put up
// by a Start hook, in the frame after the one that built the scene.
TEST_F(RenderTest, APageAScenesStartHookShowsIsRehearsedBeforeItsFirstDrawnFrame) {
  struct ShowOnStart : Component {
    GameObject* page = nullptr;
    void Start() override { page->SetActive(true); }
  };
  static std::shared_ptr<Texture> picture;
  const std::vector<std::uint8_t> bytes = GreenPng("render-rehearse-start");
  ASSERT_FALSE(bytes.empty());
  picture = Texture::DecodeInBackground(bytes, 8, 4, "g");
  picture->opaque();  // in
  SceneManager::Register("PageOnStart", 92, [](tv::Scene&) {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    GameObject* page = GameObject::Create("Page", c);
    GameObject* o = GameObject::Create("Stretched", page);
    o->transform().SetSize(300, 500);  // out of the picture's proportions: shown through a copy
    o->AddComponent<Image>()->SetSprite(Sprite::Create(picture));
    page->SetActive(false);
    c->AddComponent<ShowOnStart>()->page = page;
  });
  SceneManager::LoadScene("PageOnStart");
  Engine::Current().Step(1.0f / 60);
  EXPECT_FALSE(canvasRenderer->Draw(false));  // built this frame
  int given = 0;
  do {
    Engine::Current().Step(1.0f / 60);
  } while (!canvasRenderer->Draw(false) && ++given < 10);
  EXPECT_LT(given, 10);
  ExpectOneGreenCopyStretchingNothing();
  picture.reset();
}

// The given-up frames' trial run keeps scaled copies of what stays put, so
// the first drawn frame copies it 1:1; one growing frame by frame (a dialog's
// entrance) will be stretched at another size when drawn, so no copy of it
// is made at the size it had in the trial run.
TEST_F(RenderTest, TheTrialRunKeepsNoScaledCopyOfAPictureThatMovesBetweenGivenUpFrames) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-rehearse-moving");
  ASSERT_FALSE(bytes.empty());
  ReleaseDecoding release;
  auto still = Texture::DecodeInBackground(bytes, 8, 4, "still");
  still->opaque();  // in
  Texture::HoldDecoding(true);
  auto held = Texture::DecodeInBackground(bytes, 8, 4, "held");
  // Both out of the picture's proportions: shown through a copy when still.
  Rect(Color::White(), {-300, 0}, {300, 500})->SetSprite(Sprite::Create(still));
  Image* growing = Rect(Color::White(), {300, 0}, {200, 500});
  growing->SetSprite(Sprite::Create(held));
  int steps = 0;
  auto grow = [&] { growing->transform().SetSize(200 + 40 * static_cast<float>(++steps), 500); };
  EXPECT_FALSE(canvasRenderer->Draw(false));  // the held picture
  grow();
  EXPECT_FALSE(canvasRenderer->Draw(false));
  Texture::HoldDecoding(false);
  ASSERT_TRUE(held->opaque());
  int given = 0, mostCopies = 0;
  do {
    grow();
    mostCopies = std::max(mostCopies, canvasRenderer->scaledCount());
  } while (!canvasRenderer->Draw(false) && ++given < 10);
  EXPECT_LT(given, 10);
  EXPECT_EQ(mostCopies, 1);  // the still one's, from the trial run
  const DrawList& list = canvasRenderer->lastDrawList();
  ASSERT_EQ(list.ops.size(), 2u);
  for (const DrawList::Op& op : list.ops) {
    const bool isStill = op.dst.x < surface->w / 2;
    EXPECT_EQ(op.src.w == op.dst.w, isStill) << op.dst.x;  // still: its copy, 1:1; growing: stretched
  }
  EXPECT_EQ(PixelAt(surface, 24, 96).r, 40);
  EXPECT_EQ(PixelAt(surface, 84, 96).r, 40);
}

// A large picture already in at the output's scale but first drawn at more
// detail (stretched out of its proportions here, so needing all of it) is
// decoded again on a worker while frames are given up, not in the frame.
TEST_F(RenderTest, APictureNeededAtMoreDetailThanDecodedIsDecodedAgainOnAWorker) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-more-detail", 600, 300);
  ASSERT_FALSE(bytes.empty());
  struct Release {
    ~Release() {
      Texture::HoldDecoding(false);
      Texture::SetOutputScale(1);
    }
  } release;
  Texture::SetOutputScale(CanvasFit::For(surface->w, surface->h).scale);
  static std::shared_ptr<Texture> picture;
  picture = Texture::DecodeInBackground(bytes, 600, 300, "green");
  picture->opaque();  // in, at the output's scale
  SceneManager::Register("MoreDetail", 91, [](tv::Scene&) {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Stretched", c);
    o->transform().SetSize(1080, 1920);
    o->AddComponent<Image>()->SetSprite(Sprite::Create(picture));
  });
  SceneManager::LoadScene("MoreDetail");
  Engine::Current().Step(1.0f / 60);
  Texture::HoldDecoding(true);
  EXPECT_FALSE(canvasRenderer->Draw(false));
  EXPECT_FALSE(picture->ready());  // gone to a worker
  Texture::HoldDecoding(false);
  picture->opaque();  // in again, whole
  Engine::Current().Step(1.0f / 60);
  int given = 0;
  while (!canvasRenderer->Draw(false) && given < 10) ++given;
  EXPECT_LT(given, 10);
  EXPECT_EQ(PixelAt(surface, 54, 96).g, 200);
  EXPECT_FALSE(picture->holdsPixels());
  const DrawList& list = canvasRenderer->lastDrawList();
  ASSERT_EQ(list.ops.size(), 1u);
  EXPECT_EQ(list.ops[0].src.w, list.ops[0].dst.w);  // its scaled copy was made ahead too
  picture.reset();
}

// A window would otherwise show a scene for a frame before its Start hooks
// have set it up; a screenshot still draws it.
TEST_F(RenderTest, AScenesFirstFrameWaitsForItsStartHooks) {
  SceneManager::Register("JustBuilt", 90, [](tv::Scene&) {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Red", c);
    o->transform().SetSize(1080, 1920);
    o->AddComponent<Image>()->SetColor(Color{1, 0, 0, 1});
  });
  SceneManager::LoadScene("JustBuilt");
  Engine::Current().Step(1.0f / 60);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
  EXPECT_FALSE(canvasRenderer->Draw(false));
  EXPECT_EQ(PixelAt(surface, 54, 96).g, 255);  // untouched
  Engine::Current().Step(1.0f / 60);
  EXPECT_TRUE(canvasRenderer->Draw(false));  // all it needed was prepared while it waited
  EXPECT_EQ(PixelAt(surface, 54, 96).g, 0);
  SceneManager::LoadScene("JustBuilt");
  Engine::Current().Step(1.0f / 60);
  EXPECT_TRUE(canvasRenderer->Draw(true));
}

// Keys that come up all at once when a question ends: marked, their hidden
// pictures are uploaded and their texts made into textures on a frame with
// time to spare, so the frame that shows them does neither. A hidden
// subtree that is not marked is left alone.
TEST_F(RenderTest, AHiddenMarkedSubtreeIsPreparedBeforeItShows) {
  const std::vector<std::uint8_t> bytes = GreenPng("render-ahead");
  ASSERT_FALSE(bytes.empty());
  auto keysPicture = Texture::DecodeInBackground(bytes, 8, 4, "keys");
  auto otherPicture = Texture::DecodeInBackground(bytes, 8, 4, "other");
  GameObject* keys = GameObject::Create("Keys", canvas);
  keys->AddComponent<PreparedAhead>();
  Rect(Color::White(), {0, 0}, {1080, 1920}, keys)->SetSprite(Sprite::Create(keysPicture));
  GameObject* label = GameObject::Create("Label", keys);
  label->transform().SetSize(600, 200);
  label->transform().SetAnchoredPosition({0, 600});
  label->AddComponent<Text>()->SetText("OK");
  keys->SetActive(false);
  GameObject* other = GameObject::Create("Other", canvas);
  Rect(Color::White(), {0, 0}, {1080, 1920}, other)->SetSprite(Sprite::Create(otherPicture));
  other->SetActive(false);
  // Decoded and held until uploaded.
  ASSERT_NE(keysPicture->surface(), nullptr);
  ASSERT_NE(otherPicture->surface(), nullptr);

  canvasRenderer->PrepareAhead(std::chrono::seconds(1));
  EXPECT_FALSE(keysPicture->holdsPixels());  // the renderer has them
  EXPECT_TRUE(otherPicture->holdsPixels());
  EXPECT_EQ(canvasRenderer->aheadTextCount(), 1);

  keys->SetActive(true);
  EXPECT_EQ(At(0, -600).g, 200);
  EXPECT_EQ(canvasRenderer->lastDrawList().ops.size(), 2u);  // the picture and its label
  EXPECT_EQ(canvasRenderer->aheadTextCount(), 0);  // taken by the drawing
  EXPECT_FALSE(keysPicture->holdsPixels());          // not decoded again
}

// A picture whose size overshoots as it comes up is stretched from the copy
// it has instead of being made again in the middle of the motion; one that
// comes to rest larger gets the detail it needs.
TEST_F(RenderTest, AnOvershootInAnAnimationMakesNoNewCopy) {
  Close();
  Open(540, 960);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 250, 40, 40, 255));
  Image* img = Rect(Color::White(), {0, 0}, {400, 400});
  img->SetSprite(Sprite::Create(Texture::FromSurface(s, "key")));
  // The upload's width shows in the copy's source: at half a pixel per unit
  // 200 of the 400 pixels, made again with room to grow when more are needed.
  const struct {
    float scale;
    int width;
  } steps[] = {{1.0f, 200}, {1.04f, 200}, {1.0f, 200}, {1.0f, 200}, {1.2f, 200}, {1.2f, 300}};
  for (const auto& step : steps) {
    img->transform().SetLocalScale({step.scale, step.scale, 1});
    canvasRenderer->Draw();
    const DrawList& list = canvasRenderer->lastDrawList();
    ASSERT_EQ(list.ops.size(), 1u);
    EXPECT_EQ(list.ops[0].src.w, step.width) << "at scale " << step.scale;
  }
}

// A veil over the screen is copied from a strip of its colour, which the
// software renderer does in half the filler's time, with the same pixels;
// one fading in too, from its first frame, through one strip.
TEST_F(RenderTest, ALargeFillIsCopiedFromAStripWithTheFillersPixels) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(picture->pixels);
  for (int i = 0; i < 108 * 192; ++i) {
    px[i] = SDL_MapRGBA(picture->format, static_cast<Uint8>(i * 7), static_cast<Uint8>(i / 108), 90, 255);
  }
  Rect(Color::White(), {0, 0}, {1080, 1920})->SetSprite(Sprite::Create(Texture::FromSurface(picture, "bg")));
  Image* veil = Rect({0.1f, 0.2f, 0.4f, 0.6f}, {0, 0}, {1080, 1920});
  auto pixels = [&] {
    return std::vector<Uint32>(static_cast<Uint32*>(surface->pixels),
                               static_cast<Uint32*>(surface->pixels) + surface->w * surface->h);
  };
  // The background alone, then the veil through the triangle filler, as
  // an unturned fill was drawn before strips.
  auto filled = [&](SDL_Color c) {
    veil->gameObject()->SetActive(false);
    canvasRenderer->Draw();
    veil->gameObject()->SetActive(true);
    const auto w = static_cast<float>(surface->w), h = static_cast<float>(surface->h);
    const SDL_Vertex v[4] = {{{0, h}, c, {0, 1}}, {{0, 0}, c, {0, 0}}, {{w, 0}, c, {1, 0}}, {{w, h}, c, {1, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
    SDL_RenderFlush(renderer);
    return pixels();
  };
  for (float a : {0.6f, 0.05f, 0.35f, 0.7f, 1.0f}) {
    veil->SetColor({0.1f, 0.2f, 0.4f, a});
    const std::vector<Uint32> reference = filled({26, 51, 102, static_cast<Uint8>(std::lround(a * 255))});
    canvasRenderer->Draw();
    const DrawList& list = canvasRenderer->lastDrawList();
    EXPECT_TRUE(std::none_of(list.ops.begin(), list.ops.end(), [](const DrawList::Op& op) { return op.geometry; }))
        << "alpha " << a;
    EXPECT_GT(list.ops.size(), 2u);
    EXPECT_TRUE(pixels() == reference) << "alpha " << a;
  }
}

// Any unturned fill, the keys' additive highlights among them, is copied
// from strips over exactly the pixels the triangle filler covers: edges
// between pixels, off the canvas, added or blended, on the output formats
// the game draws into. At 540 x 960 every edge below is exact in floats.
TEST_F(RenderTest, AnUnturnedFillIsCopiedFromStripsOverTheFillersPixels) {
  const struct {
    float x, y, w, h;  // canvas units, half a pixel each
    Color color;
    bool added;
  } fills[] = {
      {-101.5f, 40.5f, 221.5f, 187, {1, 1, 1, 0.35f}, true},     // a key's glow mid-growth
      {0.5f, -0.5f, 1.5f, 3.5f, {0.9f, 0.5f, 0.2f, 0.6f}, true},  // less than a pixel across
      {-540, 300, 1080, 500.5f, {0.1f, 0.2f, 0.4f, 0.6f}, false},
      {-700.25f, -980.75f, 500.5f, 400.25f, {0.3f, 0.9f, 0.6f, 1}, false},  // over the canvas's edge
      {200.75f, 10.25f, 300.5f, 130.75f, {0.2f, 0.6f, 1, 1}, true},
  };
  for (SDL_PixelFormatEnum format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
    Close();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, format);
    renderer = SDL_CreateSoftwareRenderer(surface);
    canvasRenderer = std::make_unique<CanvasRenderer>(renderer, surface->format->format);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(picture->pixels);
    for (int i = 0; i < 540 * 960; ++i) {
      px[i] = SDL_MapRGBA(picture->format, static_cast<Uint8>(i * 7), static_cast<Uint8>(i / 540), 90, 255);
    }
    GameObject* scene = GameObject::Create("Fills", canvas);
    Rect(Color::White(), {0, 0}, {1080, 1920}, scene)->SetSprite(Sprite::Create(Texture::FromSurface(picture, "bg")));
    Image* fill = Rect(Color::White(), {0, 0}, {1, 1}, scene);
    // Without alpha, the fourth byte is not shown (and differs between SDL's blits).
    const SDL_PixelFormat* pf = surface->format;
    const Uint32 shown = pf->Amask ? ~Uint32{0} : pf->Rmask | pf->Gmask | pf->Bmask;
    auto pixels = [&] {
      std::vector<Uint32> v(static_cast<Uint32*>(surface->pixels),
                            static_cast<Uint32*>(surface->pixels) + surface->w * surface->h);
      for (Uint32& p : v) p &= shown;
      return v;
    };
    for (const auto& f : fills) {
      const std::string what = std::string(SDL_GetPixelFormatName(format)) + " fill at " + std::to_string(f.x) +
                               ", " + std::to_string(f.y);
      fill->transform().SetSize(f.w, f.h);
      fill->transform().SetAnchoredPosition({f.x + f.w / 2, f.y + f.h / 2});
      fill->SetColor(f.color);
      fill->SetMaterial(f.added ? Material::AdditiveGlow : Material::None);
      // The background alone, then the fill through the triangle filler.
      fill->gameObject()->SetActive(false);
      canvasRenderer->Draw();
      fill->gameObject()->SetActive(true);
      const SDL_Color c{static_cast<Uint8>(std::lround(f.color.r * 255)), static_cast<Uint8>(std::lround(f.color.g * 255)),
                        static_cast<Uint8>(std::lround(f.color.b * 255)), static_cast<Uint8>(std::lround(f.color.a * 255))};
      const float x0 = f.x / 2 + 270, x1 = (f.x + f.w) / 2 + 270, y0 = 480 - (f.y + f.h) / 2, y1 = 480 - f.y / 2;
      const SDL_Vertex v[4] = {{{x0, y1}, c, {0, 1}}, {{x0, y0}, c, {0, 0}}, {{x1, y0}, c, {1, 0}}, {{x1, y1}, c, {1, 1}}};
      const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_SetRenderDrawBlendMode(renderer, f.added ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, nullptr, v, 4, indices, 6);
      SDL_RenderFlush(renderer);
      const std::vector<Uint32> reference = pixels();
      canvasRenderer->Draw();
      const DrawList& list = canvasRenderer->lastDrawList();
      EXPECT_TRUE(std::none_of(list.ops.begin(), list.ops.end(), [](const DrawList::Op& op) { return op.geometry; }))
          << what;
      const std::vector<Uint32> drawn = pixels();
      EXPECT_TRUE(drawn == reference) << what;
    }
    GameObject::Destroy(scene);
    engine.Step(0);
  }
}

}  // namespace
}  // namespace tv
