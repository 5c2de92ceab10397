// The demo scene's screenshot at a fixed frame, taken by the headless backend
// the way --screenshot takes it, compared with the committed reference.
// TOLVANE_UPDATE_REFERENCE=1 rewrites the reference (look at it before committing).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Input.h"
#include "support/DemoScene.h"
#include "support/PixelTools.h"

namespace tv {
namespace {

constexpr long kFrame = 30;
const std::filesystem::path kReference =
    std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/platform/ui/reference/demo_frame_30.png";

TEST(DemoScreenshot, MatchesReferenceAtFrame30) {
  auto dir = testing::FreshDir("shots");
  BackendOptions options;
  options.screenshotDir = dir.string();
  options.screenshotFrames = {0, kFrame};
  Engine engine;
  auto backend = CreateHeadlessBackend(options);
  backend->Attach(engine);
  BuildDemoScene();
  engine.Run(static_cast<int>(kFrame) + 5);

  // Exactly the listed frames were written.
  EXPECT_TRUE(std::filesystem::exists(dir / "frame_0.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame_1.png"));
  const auto shot = dir / ("frame_" + std::to_string(kFrame) + ".png");
  ASSERT_TRUE(std::filesystem::exists(shot));
  if (std::getenv("TOLVANE_UPDATE_REFERENCE")) {
    std::filesystem::copy_file(shot, kReference, std::filesystem::copy_options::overwrite_existing);
  }

  SDL_Surface* got = testing::LoadRgba(shot);
  SDL_Surface* want = testing::LoadRgba(kReference);
  ASSERT_NE(got, nullptr);
  ASSERT_NE(want, nullptr) << "missing reference " << kReference;
  ASSERT_EQ(got->w, 540);
  ASSERT_EQ(got->h, 960);
  ASSERT_EQ(want->w, got->w);
  ASSERT_EQ(want->h, got->h);
  // A small per-channel tolerance absorbs rounding in blending and filtering.
  constexpr int kTolerance = 6;
  long off = 0;
  int worst = 0;
  for (int y = 0; y < got->h; ++y) {
    for (int x = 0; x < got->w; ++x) {
      SDL_Color a = testing::PixelAt(got, x, y), b = testing::PixelAt(want, x, y);
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      worst = std::max(worst, d);
      off += d > kTolerance;
    }
  }
  SDL_FreeSurface(got);
  SDL_FreeSurface(want);
  EXPECT_EQ(off, 0) << "pixels beyond tolerance; worst channel difference " << worst << "; see " << shot;
}

TEST(DemoScreenshot, FramesDifferWhileThePanelPopsIn) {
  // Guards the reference against a scene that draws nothing or never moves.
  auto dir = testing::FreshDir("shots");
  BackendOptions options;
  options.screenshotDir = dir.string();
  options.screenshotFrames = {2, kFrame};
  Engine engine;
  auto backend = CreateHeadlessBackend(options);
  backend->Attach(engine);
  DemoScene demo = BuildDemoScene();
  engine.Run(static_cast<int>(kFrame) + 1);
  SDL_Surface* early = testing::LoadRgba(dir / "frame_2.png");
  SDL_Surface* late = testing::LoadRgba(dir / ("frame_" + std::to_string(kFrame) + ".png"));
  ASSERT_TRUE(early && late);
  // The panel's centre: faded in later, so it differs.
  SDL_Color e = testing::PixelAt(early, 270, 480 + 90), l = testing::PixelAt(late, 270, 480 + 90);
  EXPECT_NE(e.r + e.g + e.b, l.r + l.g + l.b);
  // The panel is cream (#FFF6E5) once it has appeared.
  EXPECT_NEAR(l.r, 0xFF, 3);
  EXPECT_NEAR(l.g, 0xF6, 3);
  EXPECT_NEAR(l.b, 0xE5, 3);
  SDL_FreeSurface(early);
  SDL_FreeSurface(late);
}

TEST(DemoScreenshot, ATapReachesTheButtonAndPlaysItsPulse) {
  Engine engine;
  auto backend = CreateHeadlessBackend({});
  backend->Attach(engine);
  DemoScene demo = BuildDemoScene();
  engine.Run(2);
  Input::InjectClick(0, -620);
  Input::InjectClick(0, 0);  // the panel, not the button
  engine.Run(4);
  EXPECT_EQ(*demo.clicks, 1);
  float scale = demo.button->transform().localScale().x;
  EXPECT_LT(scale, 0.97f);  // shrinking towards 0.9
  EXPECT_GE(scale, 0.9f - 1e-4f);
  engine.Run(10);
  EXPECT_FLOAT_EQ(demo.button->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace tv
