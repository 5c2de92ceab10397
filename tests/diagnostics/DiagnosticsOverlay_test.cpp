// The diagnostics overlay: made once, kept across scene loads, off by
// default, toggled with F3, and drawn over the scene with coloured lines.
#include "diagnostics/DiagnosticsOverlay.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/CatchLog.h"
#include "platform/backend/CanvasRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/PixelTools.h"
#include "widgets/Layout.h"

namespace tv {
namespace {

// Each test starts with the plain scene registered but not loaded. The helpers look the overlay up
// afresh under the engine's persistent root, so they still work after a scene load and reveal a
// duplicate or a replaced object.
class DiagnosticsOverlayTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A plain white scene.
    SceneManager::Register("Plain", -1, [](Scene&) {
      GameObject* canvas = layout::Canvas("Background");
      layout::Picture(canvas, "White", "", {0, 0}, {1080, 1920});
    });
  }
  // Looks at direct children of the persistent root only and matches by name, so a second overlay
  // made there would give 2.
  int OverlayCount() {
    int n = 0;
    for (const auto& child : engine->persistentRoot().children()) {
      n += child->name() == DiagnosticsOverlay::kObjectName ? 1 : 0;
    }
    return n;
  }
  // Null when no overlay has been attached; if several shared the name, this would return just
  // one, which is why the tests check the count separately.
  DiagnosticsOverlay* Overlay() {
    GameObject* o = engine->persistentRoot().FindChild(DiagnosticsOverlay::kObjectName);
    return o ? o->GetComponent<DiagnosticsOverlay>() : nullptr;
  }
  // Needs an attached overlay, since the lookup is dereferenced unchecked. Passing true includes
  // inactive children, and the result is null unless there is exactly one console.
  Text* ConsoleText() {
    auto consoles = Overlay()->gameObject()->GetComponentsInChildren<CatchLog>(true);
    return consoles.size() == 1 ? consoles[0]->gameObject()->GetComponent<Text>() : nullptr;
  }
  // Both events are queued before the single frame runs, so one call is one complete press and
  // should toggle once.
  void PressF3() {
    Input::QueueKeyDown(SDLK_F3);
    Input::QueueKeyUp(SDLK_F3);
    Frames(1);
  }
  // The headless screenshot, as RGBA32.
  SDL_Surface* Shot() {
    std::string path = (testing::FreshDir("overlay") / "shot.png").string();
    if (!backend->SaveScreenshot(path)) return nullptr;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
  }
  // Takes canvas units with y growing upwards and maps them to the image's own size, so the sample
  // points don't depend on the screenshot's resolution.
  static SDL_Color At(SDL_Surface* s, float x, float y) {
    Vector2 p = CanvasFit::For(s->w, s->h).CanvasToPixel({x, y});
    return testing::PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

TEST_F(DiagnosticsOverlayTest, MadeOnceKeptAcrossLoadsAndOffByDefault) {
  AttachDiagnosticsOverlay();
  AttachDiagnosticsOverlay();
  EXPECT_EQ(OverlayCount(), 1);
  DiagnosticsOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->visible());
  EXPECT_FALSE(overlay->gameObject()->GetComponent<Canvas>()->enabled());
  EXPECT_FALSE(overlay->fpsObject->activeSelf());
  LoadScene("Plain");
  LoadScene("Plain");
  EXPECT_EQ(OverlayCount(), 1);
  // The same pointer, not merely the same count: an overlay destroyed and rebuilt during a load
  // would fail here.
  EXPECT_EQ(Overlay(), overlay);
  // Hidden, the console still collects what is logged.
  Log::Warning("while hidden");
  ASSERT_NE(ConsoleText(), nullptr);
  EXPECT_NE(ConsoleText()->text().find("<color=yellow>while hidden</color>\n"), std::string::npos);
  // A later call shows or hides the one overlay.
  AttachDiagnosticsOverlay(true);
  EXPECT_EQ(OverlayCount(), 1);
  EXPECT_TRUE(overlay->visible());
  EXPECT_TRUE(overlay->fpsObject->activeSelf());
}

TEST_F(DiagnosticsOverlayTest, F3ShowsAndHides) {
  AttachDiagnosticsOverlay();
  LoadScene("Plain");
  DiagnosticsOverlay* overlay = Overlay();
  PressF3();
  EXPECT_TRUE(overlay->visible());
  EXPECT_TRUE(overlay->gameObject()->GetComponent<Canvas>()->enabled());
  // Gives the frame-rate text time to be filled in before it is read.
  Frames(40);
  EXPECT_FALSE(overlay->fpsObject->GetComponent<Text>()->text().empty());
  PressF3();
  EXPECT_FALSE(overlay->visible());
  // Another key must leave the state alone.
  Input::QueueKeyDown(SDLK_F2);
  Frames(1);
  EXPECT_FALSE(overlay->visible());
}

TEST_F(DiagnosticsOverlayTest, DrawnOverTheSceneWithColouredLines) {
  AttachDiagnosticsOverlay(true);  // before the scene: earlier in hierarchy order
  LoadScene("Plain");
  Log::Warning("Careful: a warning line");
  Log::Error("Broken: an error line");
  Log::Info("A plain line");
  SDL_Surface* shown = Shot();
  ASSERT_NE(shown, nullptr);
  // The panel dims the white scene; outside it the scene is untouched.
  SDL_Color panel = At(shown, 0, -150);
  // Over white, a black panel passes these two bounds with an opacity of roughly 0.45 to 0.92.
  EXPECT_LT(panel.r, 140);
  EXPECT_GT(panel.r, 20);  // dimmed, not covered
  EXPECT_EQ(At(shown, 0, -600).r, 255);
  // The lines are drawn in their colours inside the panel.
  int yellow = 0, red = 0, white = 0;
  // Canvas y falls from 840 to -160 while pixel y rises, so the top-left corner supplies both loop
  // starts.
  Vector2 topLeft = CanvasFit::For(shown->w, shown->h).CanvasToPixel({-492, 840});
  Vector2 bottomRight = CanvasFit::For(shown->w, shown->h).CanvasToPixel({492, -160});
  for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
    for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
      SDL_Color c = testing::PixelAt(shown, x, y);
      // Each comparison adds 0 or 1. The blue and green limits keep the three classes apart, and
      // blended glyph edges that fit none are not counted.
      yellow += c.r > 200 && c.g > 200 && c.b < 80;
      red += c.r > 200 && c.g < 60 && c.b < 60;
      white += c.r > 200 && c.g > 200 && c.b > 200;
    }
  }
  SDL_FreeSurface(shown);
  EXPECT_GT(yellow, 100);
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  // Hidden: nothing of it is drawn.
  PressF3();
  SDL_Surface* hidden = Shot();
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(At(hidden, 0, -150).r, 255);
  SDL_FreeSurface(hidden);
}

}  // namespace
}  // namespace tv
