// The banner: a real canvas element across the bottom, over the scene through
// new objects and scene loads, absent when its load fails; and a screenshot
// of it under an interstitial.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "support/AdsTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "support/PixelTools.h"

namespace tv {
namespace {

using Banner = test::AdsFixture;

std::shared_ptr<BannerView> RequestBanner() {
  auto banner = std::make_shared<BannerView>("unit-banner", AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd(AdRequest::Builder().Build());
  return banner;
}

// A scene that fills the canvas with one colour.
void RegisterColourScene(const std::string& name, Color color) {
  SceneManager::Register(name, -1, [color](Scene&) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* back = GameObject::Create("Background", canvas);
    back->transform().StretchToParent();
    back->AddComponent<Image>()->SetColor(color);
  });
}

TEST_F(Banner, SpansTheCanvasWidthAtTheBottomOnceLoaded) {
  RequestBanner();  // the SDK keeps it; the handle may go
  Frames(30);
  EXPECT_FALSE(BannerShown());
  Frames(1);
  ASSERT_TRUE(BannerShown());
  auto corners = Canvas::GetWorldCorners(*View()->banner());
  EXPECT_FLOAT_EQ(corners[0].x, -540);
  EXPECT_FLOAT_EQ(corners[0].y, -960);
  EXPECT_FLOAT_EQ(corners[2].x, 540);
  EXPECT_FLOAT_EQ(corners[2].y, -960 + 1080.0f * 50 / 320);  // 320 x 50 scaled to the width
}

TEST_F(Banner, StaysOverTheSceneThroughNewObjectsAndSceneLoads) {
  RegisterColourScene("A", {0, 0, 1, 1});
  RegisterColourScene("B", {0, 1, 0, 1});
  LoadScene("A");
  RequestBanner();
  Frames(31);
  ASSERT_TRUE(BannerShown());
  const Vector2 onBanner{0, -900};
  EXPECT_EQ(Canvas::Raycast(onBanner), View()->banner());
  // A canvas the scene adds later, full of tappable picture, stays below.
  GameObject* later = GameObject::Create("LaterCanvas");
  later->AddComponent<Canvas>();
  later->AddComponent<Image>();
  Frames(1);
  EXPECT_EQ(Canvas::Raycast(onBanner), View()->banner());

  const HouseAdView* before = View();
  LoadScene("B");
  EXPECT_EQ(View(), before);  // kept across the load, as a native view is
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(Canvas::Raycast(onBanner), View()->banner());
}

TEST_F(Banner, AFailedLoadShowsNothingAndDestroyTakesItOff) {
  AdsOptions options;
  options.failLoad = true;
  UseOptions(options);
  RequestBanner();
  Frames(60);
  EXPECT_FALSE(BannerShown());

  UseOptions(AdsOptions{});
  auto banner = RequestBanner();
  Frames(31);
  ASSERT_TRUE(BannerShown());
  banner->Destroy();
  Frames(1);
  EXPECT_FALSE(BannerShown());
}

SDL_Color Pixel(SDL_Surface* s, int x, int y) { return testing::PixelAt(s, x, y); }

bool Near(SDL_Color c, int r, int g, int b) {
  return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

TEST_F(Banner, ScreenshotShowsTheBannerAndAnInterstitialOverTheScene) {
  RegisterColourScene("Sky", {0x48 / 255.f, 0xDB / 255.f, 0xFB / 255.f, 1});
  LoadScene("Sky");
  RequestBanner();
  auto interstitial = std::make_shared<InterstitialAd>("unit-interstitial");
  interstitial->LoadAd(AdRequest::Builder().Build());
  Frames(31);

  const std::filesystem::path dir = std::filesystem::path(TOLVANE_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  const std::string bannerShot = (dir / "ads_banner.png").string();
  const std::string fullShot = (dir / "ads_banner_interstitial.png").string();
  ASSERT_TRUE(backend->SaveScreenshot(bannerShot));
  interstitial->Show();
  Frames(1);
  ASSERT_TRUE(backend->SaveScreenshot(fullShot));

  // The headless window is 540 x 960: half the canvas.
  auto load = [](const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(raw);
    return rgba;
  };
  SDL_Surface* banner = load(bannerShot);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(Near(Pixel(banner, 10, 400), 0x48, 0xDB, 0xFB));  // the scene
  EXPECT_TRUE(Near(Pixel(banner, 10, 940), 0xFF, 0xF6, 0xE5));  // the banner's cream, bottom edge
  EXPECT_TRUE(Near(Pixel(banner, 10, 870), 0x48, 0xDB, 0xFB));  // just above the banner's 84 pixels
  SDL_FreeSurface(banner);

  SDL_Surface* full = load(fullShot);
  ASSERT_NE(full, nullptr);
  SDL_Color shade = Pixel(full, 10, 10);
  EXPECT_LT(shade.r + shade.g + shade.b, 3 * 60);                // the scene darkened behind the advert
  EXPECT_TRUE(Near(Pixel(full, 50, 780), 0xFF, 0xF6, 0xE5));    // the advert's panel
  EXPECT_TRUE(Near(Pixel(full, 440, 60), 0xFF, 0x6F, 0x61));    // the close control's corner
  SDL_FreeSurface(full);
}

}  // namespace
}  // namespace tv
