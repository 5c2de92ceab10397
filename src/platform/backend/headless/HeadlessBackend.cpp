// The headless backend: no window and nothing drawn, except a screenshot,
// which renders the tree into an offscreen surface with the software renderer
// (or, on request, every changed frame, as a window would).
#include <SDL.h>

#include <memory>

#include "platform/backend/Backend.h"
#include "platform/backend/CanvasRenderer.h"
#include "platform/backend/FramePacer.h"
#include "platform/backend/ScreenshotSchedule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"

namespace tv {
namespace {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const BackendOptions& o) : options_(o), shots_(o) {}
  ~HeadlessBackend() override {
    Detach();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  void Attach(Engine& engine) override {
    Detach();
    engine_ = &engine;
    Input::Reset();
    inputSystem_ = engine.AddSystem(FramePhase::Input, [] {
      Input::BeginFrame();
      Input::ProcessEvents();
    });
    renderSystem_ = engine.AddSystem(FramePhase::Render, [this] {
      std::string path = shots_.PathFor(Time::frameCount);
      if (options_.headlessDrawing && Engine::canvasDirty() && EnsureRenderer()) {
        // As a window: not drawn while a picture decodes, then drawn once
        // it is in; a screenshot waits for it.
        if (!Draw(!path.empty())) {
          pacer_.GaveUp();
          return;
        }
        if (!path.empty()) canvas_->SavePng(path);
      } else if (!path.empty()) {
        SaveScreenshot(path);
      } else if (options_.headlessDrawing && canvas_) {
        // As a window: a frame with nothing to draw readies what will show.
        canvas_->PrepareAhead(kQuietFramePrepare);
      }
      Engine::ClearCanvasDirty();
    });
  }

  void Detach() override {
    if (!engine_) return;
    engine_->RemoveSystem(inputSystem_);
    engine_->RemoveSystem(renderSystem_);
    engine_ = nullptr;
  }

  bool quitRequested() const override { return false; }

  bool SaveScreenshot(const std::string& pngPath) override {
    if (!EnsureRenderer()) return false;
    Draw();
    return canvas_->SavePng(pngPath);
  }

  void WaitForNextFrame() override {
    if (options_.headlessPaced) pacer_.Wait(FramePacer::Frame());
  }

  Vector2 WindowToCanvas(Vector2 p) const override { return Fit().PixelToCanvas(p); }
  Vector2 CanvasToWindow(Vector2 c) const override { return Fit().CanvasToPixel(c); }

 private:
  CanvasFit Fit() const { return CanvasFit::For(options_.windowWidth, options_.windowHeight); }

  bool Draw(bool waitForPictures = true) {
    if (!canvas_->Draw(waitForPictures)) return false;
    SDL_RenderFlush(renderer_);
    if (options_.onDrawn) options_.onDrawn(canvas_->lastDrawList(), renderer_);
    return true;
  }

  bool EnsureRenderer() {
    if (canvas_) return true;
    // Smooth scaling, as the window has it; set here too so a screenshot does
    // not depend on whether a window was opened earlier in the process.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.windowWidth, options_.windowHeight, 32,
                                              SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
      Log::Error(std::string("Headless: no offscreen renderer: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    canvas_ = std::make_unique<CanvasRenderer>(renderer_, surface_->format->format);
    return true;
  }

  BackendOptions options_;
  ScreenshotSchedule shots_;
  Engine* engine_ = nullptr;
  int inputSystem_ = 0, renderSystem_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<CanvasRenderer> canvas_;
  FramePacer pacer_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
  if (options.windowWidth <= 0 || options.windowHeight <= 0) {
    Log::Error("Headless: bad picture size");
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace tv
