// The SDL window backend on the offscreen video driver: screenshots at the
// listed frames, and closing the window quits the loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#include "support/DemoScene.h"
#include "support/PixelTools.h"

namespace tv {
namespace {

TEST(SdlBackend, WritesScreenshotsAndQuitsWhenClosed) {
  auto dir = testing::FreshDir("shots");
  BackendOptions options;
  options.softwareRenderer = true;
  options.screenshotDir = dir.string();
  options.screenshotFrames = {3};
  Engine engine;
  auto backend = CreateSdlBackend(options);
  ASSERT_NE(backend, nullptr);
  backend->Attach(engine);
  DemoScene demo = BuildDemoScene();
  engine.Run(5);
  EXPECT_TRUE(std::filesystem::exists(dir / "frame_3.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "frame_4.png"));
  // Injected taps work the same with a window.
  Input::InjectClick(0, -620);
  engine.Step(1.0f / 60);
  EXPECT_EQ(*demo.clicks, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Run(100);
  EXPECT_TRUE(backend->quitRequested());
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(Time::frameCount, 7);  // the loop stopped after the closing frame
}

TEST(SdlBackend, WindowAndCanvasCoordinatesRoundTrip) {
  auto backend = CreateHeadlessBackend({});
  Vector2 p = backend->CanvasToWindow({-540, 960});
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
  Vector2 c = backend->WindowToCanvas({270, 480});
  EXPECT_NEAR(c.x, 0, 1e-3);
  EXPECT_NEAR(c.y, 0, 1e-3);
}

}  // namespace
}  // namespace tv
